/*
 * Runs Lua chunks against the registered facade operations and compares their answers as text,
 * covering number and text formatting, file reading, ads and debug aids. Every test starts from a
 * new domain with the bindings registered; one also enters a whole module and starts it from
 * native code. Failures reach the script in different ways: a missing text file is logged and
 * gives nil, an ad that is not ready reports through the callback, and a failed hash raises a Lua
 * error. The ad networks and debug aids keep state outside the domain, so they are reset
 * separately.
 */
#include <gtest/gtest.h>
#include <lauxlib.h>

#include "app/bindings/FacadeBindings.h"
#include "app/debug/DebugHelper.h"
#include "app/script/IGameHotFixInterfaceAdapter.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/timer/CounterManager.h"
#include "platform/core/Debug.h"
#include "platform/sdk/PlacementAds.h"
#include "platform/sdk/RewardedAds.h"
#include "support/TempDir.h"

namespace {

// The ad networks are reset after every test because their state is global and would otherwise
// carry over; the domain goes away with the fixture.
class FacadeBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { FacadeBindings::Register(domain); }
    void TearDown() override {
        Engine::Sdk::PlacementAdNetwork::Reset();
        Engine::Sdk::RewardedAdNetwork::Reset();
    }
    Script::LuaDomain domain;
};

TEST_F(FacadeBindingsTest, ModuleCallsFacadeOperations) {
    // From a million up the value is scaled and gets a suffix: 1234567 gives 1.2M. The suffix is
    // chosen before rounding, so 999.99 with one decimal becomes 1000.0 and not 1.0K.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return ZEL.NumberExtension.ToLargeNum(1234567)"), "1.2M");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return ZEL.NumberExtension.ToLargeNum(999.99, 1)"), "1000.0");
    // A text id with no entry comes back as the id itself followed by a dot, which keeps missing
    // texts visible on screen.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetTextByLanId('no_such_text')"),
              "no_such_text.");
    // Two levels of escaping apply: the C++ literal gives Lua two backslashes, and Lua makes them
    // one. The operation thus receives a backslash followed by n and turns the pair into a real
    // line break.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.ConvertMultiLineText('a\\\\nb')"), "a\nb");
    // Parts that are not integers are left out rather than read as 0, so 1+2+x yields two numbers.
    EXPECT_EQ(
        TestSupport::EvaluateLua(domain, "return table.concat(GameDll.Tool.ParseInts('1+2+x', '+'), ',')"),
        "1,2");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return GameDll.Tool.GetAssetName('ui/hero_01.jpg')"),
              "hero_01");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetEnumString('GameDll.GameLayer', 11)"),
              "ClickAble");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.IsAndroid() and not RenderAPI.IsEditor()"),
              "true");
}

TEST_F(FacadeBindingsTest, EntryOfAModuleCallsTheFacade) {
    // The module publishes its entry table as GameDll.HotFixLoop, where the host finds it. Start
    // stores its result in a global, so a later chunk in the same domain can read it.
    constexpr const char* kModule = R"(
GameDll = GameDll or {}
local HotFixLoop = {}
GameDll.HotFixLoop = HotFixLoop
function HotFixLoop:Start()
  shown = ZEL.NumberExtension.ToLargeNum(45678) .. "|" .. RenderAPI.GetTextByLanId("hero_{0}", {7})
end
)";
    auto entry = TestSupport::EnterModule(domain, kModule);
    ASSERT_NE(entry, nullptr);
    entry->Start();
    // 45678 is 45.678 thousand and is cut to 45.6K, where rounding would give 45.7K. The {0} in
    // the text id is filled from the argument list even though the text itself is missing.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return shown"), "45.6K|hero_7.");
}

TEST_F(FacadeBindingsTest, ModuleReadsAFileAndGetsNilForAMissingOne) {
    TestSupport::TempDir dir;
    // The two line endings differ on purpose: the carriage return must be stripped, and the final
    // line break must not add an empty third line.
    const auto path = dir.Write("lines.txt", "one\r\ntwo\n");
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "return table.concat(RenderAPI.ReadTxtFile('" + path.string() + "'), '|')"),
              "one|two");
    Engine::LogCapture capture;
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "return RenderAPI.ReadTxtFile('" + (dir.Path() / "none").string() + "')"),
              "nil");
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Error).size(), 1u);
}

TEST_F(FacadeBindingsTest, ModuleCallbackReceivesTheAdResult) {
    Engine::LogCapture capture;
    // The result is read in the same chunk that asks for the ad, so the callback must run before
    // ShowRewardedAds returns. With no ad ready it still runs, with the caller's place and id 7
    // passed back and -1 as the code.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, R"(
        result = nil
        RenderAPI.ShowRewardedAds('place', 'unit', 7, function(tag, adId, id, code)
          result = tag .. ':' .. adId .. ':' .. id .. ':' .. code
        end)
        return result)"),
              "adsb:place:7:-1");
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "ShowRewardedAds ads not ready"));
}

TEST_F(FacadeBindingsTest, FailureOfAnOperationIsALuaError) {
    const std::string answer =
        TestSupport::EvaluateLua(domain, "return PluginsTool.GetMD5HashFromFile('/no/such/file')");
    EXPECT_EQ(answer.rfind("error: ", 0), 0u);
    EXPECT_NE(answer.find("GetMD5HashFromFile() fail,error:"), std::string::npos);
}

TEST_F(FacadeBindingsTest, ModuleDrivesTheDebugAids) {
    // The debug aids keep static state, so they are reset before use and again at the end, for
    // this test and those after it.
    GameDll::DebugHelper::Reset();
    // A frame of 16 milliseconds gives 1000 / 16 = 62.5, and the fraction is dropped.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return GameDll.DebugHelper.GetFps(16)"), "62");
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "GameDll.DebugHelper.StartStopwatch() "
                                       "return GameDll.DebugHelper.StopStopwatch() >= 0"),
              "true");
    Engine::LogCapture log;
    TestSupport::EvaluateLua(domain, "GameDll.DebugHelper.Check(false, 'broken')");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "broken"));
    GameDll::DebugHelper::Reset();
}

}  // namespace
