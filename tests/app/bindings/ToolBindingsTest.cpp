// The module reaches GameDll::Tool's utilities in each of their forms.
#include <gtest/gtest.h>

#include "app/bindings/ToolBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/Debug.h"

namespace {

// Runs one Lua chunk per table entry against the GameDll.Tool bindings and compares the answer as
// text, also requiring that no error is logged. It builds on the scene fixture because some calls
// create or look at scene objects.
class ToolBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ToolBindings::Register(domain);
    }
    Script::LuaDomain domain;
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct ToolCase {
    const char* name;
    const char* chunk;
    const char* answer;
};

class ToolCalls : public ToolBindingsTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolCalls, Answer) {
    // Has to exist before the chunk runs, or an error logged by it would go uncounted.
    Engine::LogCapture log;
    EXPECT_EQ(TestSupport::EvaluateLua(domain, GetParam().chunk), GetParam().answer);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);
}

// A gap of 0.0005 counts as equal and one of 0.1 does not. Convert2VInt3 multiplies by 1000 and
// cuts toward zero, so -0.0019 becomes -1.9 and then -1. Convert2Float divides by 1000 unless told
// otherwise. AddChild(nil) makes an object with no parent.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolCalls,
    ::testing::Values(
        ToolCase{"IsEqualFloats", "return GameDll.Tool.IsEqual(1.0, 1.0005)", "true"},
        ToolCase{"IsEqualVectors", "return GameDll.Tool.IsEqual({1, 2, 3}, {1, 2, 3.1})", "false"},
        ToolCase{"ParseLongs", "return table.concat(GameDll.Tool.ParseLongs('1;9000000000'), ',')",
                 "1,9000000000"},
        ToolCase{"ParseLongsSeparator", "return #GameDll.Tool.ParseLongs('1+2+3', '+')", "3"},
        ToolCase{"Convert2VInt3", "return table.concat(GameDll.Tool.Convert2VInt3({1.5, -0.0019, 2}), ',')",
                 "1500,-1,2000"},
        ToolCase{"Convert2FloatDefault", "return GameDll.Tool.Convert2Float(2000)", "2.0"},
        ToolCase{"PointerOverNothing", "return GameDll.Tool.IsPointerOverGameObject()", "false"},
        ToolCase{"AddChildUnderParent",
                 "local parent = GameDll.Tool.AddChild(nil) return GameDll.Tool.IsParent(nil, parent)",
                 "false"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
