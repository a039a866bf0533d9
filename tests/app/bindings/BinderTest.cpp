// The one argument rule of every bound operation: a refused argument is logged with the operation and its
// position, and the operation answers its neutral value without running.
#include <gtest/gtest.h>

#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/shell/HotFixManager.h"
#include "platform/core/Debug.h"

namespace {
using Engine::LogCapture;
using Engine::LogLevel;

// Registers the bindings through HotFixManager rather than through one binding group, so the
// argument rule is checked on operations as the module gets them.
class BinderTest : public ::testing::Test {
protected:
    void SetUp() override { HotFixManager::RegisterBindings(domain); }
    Script::LuaDomain domain;
};

// One row of the table: the test's name suffix, the Lua expression to run, the text of its neutral
// answer and the error it must log.
struct RefusedCall {
    const char* name;
    const char* call;
    const char* answer;
    const char* message;
};

class RefusedArguments : public BinderTest, public ::testing::WithParamInterface<RefusedCall> {};

// The call is prefixed with return so that its neutral value comes back as text. Exactly one error
// may be logged, so a refusal that was reported twice, or an operation that ran anyway and logged
// its own failure, would fail here.
TEST_P(RefusedArguments, AreLoggedAndAnswerNeutrally) {
    LogCapture log;
    EXPECT_EQ(TestSupport::EvaluateLua(domain, std::string("return ") + GetParam().call), GetParam().answer);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message)) << log.Texts(LogLevel::Error).front();
}

// The neutral answer follows the operation's result: 0 for a count or timer id, false for a test,
// nil where there is no value. Positions in the messages start at 1. In Lua 2^70 is a float, and
// though it is whole it does not fit in 64 bits, so it is refused as a number. The lambda turns
// each row's name into the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedArguments,
    ::testing::Values(
        RefusedCall{"NilText", "RenderAPI.GetTextByLanId(nil)", "",
                    "RenderAPI.GetTextByLanId: argument 1 must be System.String, not nil"},
        RefusedCall{"TextForNumber", "RenderAPI.GetListItem({1}, 'first')", "nil",
                    "RenderAPI.GetListItem: argument 2 must be System.Int32, not a string"},
        RefusedCall{"NotAList", "RenderAPI.GetListCount(5)", "0",
                    "RenderAPI.GetListCount: argument 1 must be System.Object[], not an integer"},
        RefusedCall{"NotAListToAdd", "RenderAPI.AddListItem('x', 1)", "nil",
                    "RenderAPI.AddListItem: argument 1 must be System.Object[], not a string"},
        RefusedCall{"IntegerOutOfRange", "RenderAPI.RemoveCounter(2^70)", "nil",
                    "RenderAPI.RemoveCounter: argument 1 must be System.Int64, not a number"},
        RefusedCall{"WrongObject", "RenderAPI.IsNull(VariantDictionary.New())", "false",
                    "RenderAPI.IsNull: argument 1 must be Engine.Component, not a VariantDictionary"},
        RefusedCall{"NilTimerAction", "RenderAPI.AddCounter(100, 1, nil)", "0",
                    "RenderAPI.AddCounter: argument 3 must be function(), not nil"}),
    [](const auto& info) { return std::string(info.param.name); });

// Division in Lua always gives a float, so 2.0 / 2 is 1.0. It has no fraction and is taken as
// index 1, which counts from zero and picks 8 out of {7, 8}.
TEST_F(BinderTest, WholeFloatsPassAsIntegers) {
    LogCapture log;
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetListItem({7, 8}, 2.0 / 2)"), "8");
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

}  // namespace
