// The module reads the launcher's battle job, hands in start records as lists and reaches the level holder.
#include <gtest/gtest.h>

#include "app/bindings/LevelBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "levels/BattleJob.h"
#include "levels/CBattleLogic.h"
#include "platform/core/Debug.h"

namespace {

// The domain is new for each test, but the current job and the battle logic instance are shared by
// the whole process, so TearDown has to put both back.
class LevelBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { LevelBindings::Register(domain); }
    void TearDown() override {
        GameDll::BattleJob::Current() = {};
        GameDll::CBattleLogic::GetInstance()->SetLoginPlayerId(0);
    }
    std::string Lua(const std::string& chunk) { return TestSupport::EvaluateLua(domain, chunk); }
    Script::LuaDomain domain;
};

// Lua reads the lists by position, so the order of fields is a contract with the module. In the
// job, 1 is the kind, 2 the seed and 8 the replay; in the replay, 2 holds the players, 6 the fight
// id and 8 the battle type.
TEST_F(LevelBindingsTest, TheJobCrossesAsAListWithItsReplayData) {
    GameDll::BattleJob& job = GameDll::BattleJob::Current();
    job.m_Kind = "replay";
    job.m_Seed = 9;
    job.m_Replay = std::make_shared<BattleDll::FC_BattleData>();
    job.m_Replay->m_FightId = 44;
    job.m_Replay->m_BattleType = 2;
    job.m_Replay->m_Players.push_back({"甲", 1001, 1, 3, 1, 5});
    EXPECT_EQ(
        Lua("local j = GameDll.BattleJob.Get() local d = j[8] "
            "return j[1] .. ':' .. j[2] .. ':' .. d[6] .. ':' .. d[8] .. ':' .. d[2][1][1] .. d[2][1][2]"),
        "replay:9:44:2:甲1001");
}

// The record is checked before anything is built: the scene stays null and the status reads -1.
TEST_F(LevelBindingsTest, AFaultyStartRecordIsRefusedAndMakesNoLevel) {
    Engine::LogCapture log;
    // The players' list holds a record of five fields instead of six.
    Lua("GameDll.CBattleLogic.CreateBattle({1, false, false, false, true, "
        "{1, {{'a', 1001, 0, 1, 1}}, 1, 0, 0, 1, 0, 1}})");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameDll.CBattleLogic.CreateBattle: argument 1"));
    EXPECT_EQ(GameDll::CBattleLogic::GetInstance()->GetScene(), nullptr);
    EXPECT_EQ(Lua("return GameDll.CBattleLogic.GetSceneStatus()"), "-1");
}

// Writes from Lua, then reads from both sides, which shows that the binding keeps no copy of its
// own.
TEST_F(LevelBindingsTest, TheLoginPlayerIsTheHolders) {
    Lua("GameDll.CBattleLogic.SetLoginPlayerId(1006)");
    EXPECT_EQ(GameDll::CBattleLogic::GetInstance()->GetLoginPlayerId(), 1006);
    EXPECT_EQ(Lua("return GameDll.CBattleLogic.GetLoginPlayerId()"), "1006");
}

}  // namespace
