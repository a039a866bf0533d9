// The module listens to and raises the callback table's fields.
#include <gtest/gtest.h>

#include "app/bindings/RenderEventBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "battle/host/BattleData.h"
#include "platform/core/Debug.h"

namespace {

// The callback table is a global shared pointer, so listeners added by one test would still be
// called in the next. TearDown swaps in a new table while the domain is alive, so listeners that
// refer to Lua functions do not stay behind in it.
class RenderEventBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderEventBindings::Register(domain);
        // Both are globals: seen records the calls in order, and onDead has to be the same
        // function value in Add and in Remove to be recognised.
        TestSupport::EvaluateLua(domain, "seen = {} function onDead(id) seen[#seen + 1] = id end");
    }
    void TearDown() override { RenderAPI::GRenderEvent = std::make_shared<GameDll::RenderEvent>(); }
    std::string Seen() { return TestSupport::EvaluateLua(domain, "return table.concat(seen, ',')"); }
    Script::LuaDomain domain;
};

// Listeners form a list, not a set. Raise(7) with onDead added twice records 7 twice; after one
// Remove, Raise(8) records 8 once. Removing a function that was not added changes nothing.
TEST_F(RenderEventBindingsTest, AddedTwiceRunsTwiceAndRemovingTakesOneOut) {
    TestSupport::EvaluateLua(domain,
                             "RenderAPI.GRenderEvent.OnHeroDead.Add(onDead) "
                             "RenderAPI.GRenderEvent.OnHeroDead.Add(onDead)");
    RenderAPI::GRenderEvent->OnHeroDead.Raise(7);
    EXPECT_EQ(Seen(), "7,7");
    TestSupport::EvaluateLua(domain,
                             "RenderAPI.GRenderEvent.OnHeroDead.Remove(onDead) "
                             "RenderAPI.GRenderEvent.OnHeroDead.Remove(function() end)");
    RenderAPI::GRenderEvent->OnHeroDead.Raise(8);
    EXPECT_EQ(Seen(), "7,7,8");
}

// Set replaces the whole list, including listeners added from C++, so coreCalls stays 0. Set(nil)
// empties the field, and the 4 raised after it is recorded nowhere.
TEST_F(RenderEventBindingsTest, SettingAFieldDropsTheCoreListeners) {
    int coreCalls = 0;
    RenderAPI::GRenderEvent->OnHeroDead.AddFunction([&coreCalls](int32_t) { ++coreCalls; });
    TestSupport::EvaluateLua(domain, "RenderAPI.GRenderEvent.OnHeroDead.Set(onDead)");
    RenderAPI::GRenderEvent->OnHeroDead.Raise(3);
    TestSupport::EvaluateLua(domain, "RenderAPI.GRenderEvent.OnHeroDead.Set(nil)");
    RenderAPI::GRenderEvent->OnHeroDead.Raise(4);
    EXPECT_EQ(coreCalls, 0);
    EXPECT_EQ(Seen(), "3");
}

TEST_F(RenderEventBindingsTest, TheModuleRaisesAFieldAndGetsTheLastAnswer) {
    RenderAPI::GRenderEvent->OnCallFunction.AddFunction(
        [](const std::string& func, const std::string& param) { return func + ":" + param; });
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "return RenderAPI.GRenderEvent.OnCallFunction.Raise('a', 'b')"),
        "a:b");
    // Nothing listens to this field. Reaching the return shows that raising it is not an error.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "RenderAPI.GRenderEvent.OnGameResult.Raise() return 1"), "1");
}

TEST_F(RenderEventBindingsTest, AHandlerMustBeAFunction) {
    Engine::LogCapture log;
    TestSupport::EvaluateLua(domain, "RenderAPI.GRenderEvent.OnHeroDead.Add(5)");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "RenderAPI.GRenderEvent.OnHeroDead.Add: argument 1 must be function(System.Int32)"));
    // The event is still raised, to prove that the refused value was not stored as a listener.
    RenderAPI::GRenderEvent->OnHeroDead.Raise(1);
    EXPECT_EQ(Seen(), "");
}

// The record crosses as a list in the order fight id, local flag, stage, give-up flag, winning
// group. The Lua listener wraps the flags in tostring because joining a boolean to a text is an
// error in Lua.
TEST_F(RenderEventBindingsTest, TheBattleResultCrossesAsItsFieldsBothWays) {
    TestSupport::EvaluateLua(domain,
                             "RenderAPI.GRenderEvent.OnBattleResult.Add(function(r) "
                             "seen[#seen + 1] = r[1] .. ' ' .. tostring(r[2]) .. ' ' .. r[3] .. ' ' .. "
                             "tostring(r[4]) .. ' ' .. r[5] end)");
    BattleDll::BattleResultData result;
    // Larger than a 32-bit integer can hold, so a narrowed id would show up in the text.
    result.m_FightId = 9000000001;
    result.m_IsLocal = true;
    result.m_Stage = 3;
    result.m_WinGroup = 1;
    RenderAPI::GRenderEvent->OnBattleResult.Raise(result);
    EXPECT_EQ(Seen(), "9000000001 true 3 false 1");

    BattleDll::BattleResultData raised;
    RenderAPI::GRenderEvent->OnBattleResult.AddFunction(
        [&raised](const BattleDll::BattleResultData& r) { raised = r; });
    // Now the list travels the other way: 7 becomes the fight id, 2 the stage and the fourth value
    // the give-up flag.
    TestSupport::EvaluateLua(domain, "RenderAPI.GRenderEvent.OnBattleResult.Raise({7, false, 2, true, 0})");
    EXPECT_EQ(raised.m_FightId, 7);
    EXPECT_EQ(raised.m_Stage, 2);
    EXPECT_TRUE(raised.m_GiveUp);

    Engine::LogCapture log;
    // A text stands where a boolean belongs, so the argument as a whole is refused and the error
    // names its position.
    TestSupport::EvaluateLua(domain, "RenderAPI.GRenderEvent.OnBattleResult.Raise({7, 'no', 2})");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "RenderAPI.GRenderEvent.OnBattleResult.Raise: argument 1"));
    EXPECT_EQ(raised.m_FightId, 7);
}

}  // namespace
