// The stage runner and its managers on a small test battle with stage rows of the tests' own: the runner's
// timelines, the fight decisions, the boss requests, operations held to the step's end, and the managers'
// edge cases. Everything draws from the battle's seeded generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CampaignFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "fixmath/ZRandom.h"
#include "levels/campaign/TrackManager.h"
#include "levels/campaign/WaveText.h"
#include "platform/core/Debug.h"

namespace {

using GameDll::TrackState;
using namespace BattleDll;

// Returns the first four lines of a content table, line ends included, so that a test can put its
// own rows under the real column header. Each pass moves `at` to the start of the next line. The
// table must have at least four line ends.
std::string Header(const std::string& table) {
    const std::string text = UnitsTest::ContentTable(table);
    std::size_t at = 0;
    for (int line = 0; line < 4; ++line) at = text.find('\n', at) + 1;
    return text.substr(0, at);
}

/// Stage 1: two melee monsters, a boss, 200 ms waves. Stage 2: waves at once. Stage 3: nothing makeable.
std::vector<std::pair<std::string, std::string>> StageTables() {
    // A wave entry reads id+level+count, with "|" between entries, so 3001+1+2 is two monsters of
    // level 1. Stage 3 fails in four ways: a count of 0, an id without a row, an id that is no
    // number, and an entry with a part missing. Its boss has no row either.
    return {
        {"t_passLevelBean", Header("t_passLevelBean") +
                                "1,1,3001+1+2,5002+1+1,,0,,0,,0,4001+1,\n"
                                "2,2,3001+1+1,5002+1+1,,0,,0,,0,,\n"
                                "3,1,3001+1+0|9999+1+2|x+1+1|3001+1,9999+1+1,,0,,0,,0,,\n"},
        {"t_passMapBean", Header("t_passMapBean") + "1,m,1,1,s,c,200\n2,m,2,2,s,c,0\n"},
        {"t_buildingBean",
         UnitsTest::ContentTable("t_buildingBean") +
             "7099,building_name_7099,5,0,0,building_name_7099,model/wall,0+-1+5,0+180+0,1000,"
             "head/building,1500,1500,2000,200,0,6\n"},
    };
}

// Runs the stage runner on a 40 x 40 test battle. The listeners and the log sink set up here turn
// what the runner reports into plain strings, which the tests compare as lists or search with
// Logged.
class CampaignRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seats, positions and levels are drawn at random, so a fixed seed makes each run draw the
        // same ones.
        ZRandom::Seed(3u);
        // Only errors are gathered. The text arrives as a view, so the list keeps its own copy.
        m_Sink = Engine::Debug::AddSink([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error)
                errors.emplace_back(text);
        });
        m_Fail = b.events->OnPassStageFail.AddFunction([this] { reports.push_back("fail"); });
        m_Success = b.events->OnPassStageSuccess.AddFunction([this](int32_t stage, bool boss) {
            reports.push_back("success " + std::to_string(stage) + (boss ? " boss" : ""));
        });
        m_Tip = b.events->OnShowTipLanId.AddFunction([this](const std::string& id) { tips.push_back(id); });
        // The runner reads the records through this pointer, so a test may add to datas after this
        // point, as long as it does so before the record is needed.
        runner.SetPassDatas(&datas);
    }
    void TearDown() override {
        // The runner is shut down while the records and the battle still exist: datas is declared
        // after runner and would otherwise be gone first.
        runner.Destroy();
        Engine::Debug::RemoveSink(m_Sink);
    }

    // One hero anchor, two spawn points, three tower seats and three building markers. The limits
    // matter: a fourth tower finds no seat, and buildings 7005 and 123 have no marker.
    GameDll::StageLayout Layout() const {
        GameDll::StageLayout layout;
        layout.m_ActorSpawer = b.Cell(5, 5);
        layout.m_MonsterSpawers = {b.Cell(30, 30), b.Cell(32, 30)};
        layout.m_TowerSeats = {b.Cell(8, 5), b.Cell(10, 5), b.Cell(12, 5)};
        layout.m_Buildings = {{1, 7008, b.Cell(5, 8), VInt3::forward, {}},
                              {2, 7007, b.Cell(8, 8), VInt3::forward, {}},
                              {3, 7099, b.Cell(10, 8), VInt3::forward, {}}};
        return layout;
    }
    /// Init and map load of a stage, then the line-up.
    void Start(int32_t stage, const std::vector<GameDll::PassBuildingData>& buildings = {},
               const std::vector<GameDll::PassTowerData>& towers = {}) {
        // The stage row comes first and the markers second, as the units placed afterwards stand
        // on them. A failed assertion here leaves only Start and not the calling test, which would
        // then run on with a stage that is half set up.
        ASSERT_TRUE(runner.Init(stage));
        ASSERT_TRUE(runner.OnLoadMap(Layout()));
        runner.LoadBuildings(buildings);
        runner.LoadHeroes(datas.GetActorDatas());
        runner.InitWildMonsters(stage);
        runner.LoadTowers(towers);
    }
    // One step is 40 ms. The battle moves first and the runner judges the outcome after it, so
    // five steps make up stage 1's wave time of 200 ms.
    void Tick() {
        b.Tick();
        runner.Update(40);
    }
    /// The runner's state after each of `n` ticks.
    std::vector<TrackState> Timeline(int n) {
        std::vector<TrackState> states;
        for (int i = 0; i < n; ++i) {
            Tick();
            states.push_back(runner.GetState());
        }
        return states;
    }
    bool Logged(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }

    CampaignTest::CampaignBattle b{40, 40, {}, StageTables()};
    GameDll::TrackManager runner;
    GameDll::PassDatas datas;
    std::vector<std::string> reports;
    std::vector<std::string> tips;
    std::vector<std::string> errors;

private:
    int m_Sink = 0;
    GameDll::RenderEvent::Callback<void()>::Handler m_Fail;
    GameDll::RenderEvent::Callback<void(int32_t, bool)>::Handler m_Success;
    GameDll::RenderEvent::Callback<void(const std::string&)>::Handler m_Tip;
};

TEST(WaveTextTest, WellFormedEntriesInTextOrderAndTheRestLoggedAndSkipped) {
    struct Case {
        const char* text;
        std::vector<std::tuple<int64_t, int32_t, int32_t>> entries;
    };
    // An entry is kept if it has exactly three whole numbers that fit their types. A count of 0
    // and a negative level pass here, as judging them is left to the wave. A bad entry drops out
    // alone: in "a+1+1|1002+5+1" the second one survives, and a trailing "|" costs nothing.
    const Case cases[] = {
        {"3004+1+4|3003+2+2|3001+1+0", {{3004, 1, 4}, {3003, 2, 2}, {3001, 1, 0}}},
        {"", {}},
        {"1001+2", {}},
        {"1001+2+3+4", {}},
        {"a+1+1|1002+5+1", {{1002, 5, 1}}},
        {"1001+2+3|", {{1001, 2, 3}}},
        {"1001+2+3x", {}},
        {"99999999999999999999+1+1", {}},
        {"7+-1+2", {{7, -1, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<int64_t, int32_t, int32_t>> got;
        for (const GameDll::WaveEntry& e : GameDll::ParseWaveText(c.text))
            got.emplace_back(e.m_MonsterCfgId, e.m_Level, e.m_Num);
        EXPECT_EQ(got, c.entries) << c.text;
    }
}

TEST_F(CampaignRunnerTest, MissingStageRowOrMarkersAreRefused) {
    EXPECT_FALSE(runner.Init(42));
    EXPECT_TRUE(Logged("stage 42"));
    // The same runner is used on after each refusal, so a refused Init or map load must not keep a
    // later good one from working.
    ASSERT_TRUE(runner.Init(1));
    GameDll::StageLayout noAnchor = Layout();
    noAnchor.m_ActorSpawer.reset();
    EXPECT_FALSE(runner.OnLoadMap(noAnchor));
    GameDll::StageLayout noSpawn = Layout();
    noSpawn.m_MonsterSpawers.clear();
    EXPECT_FALSE(runner.OnLoadMap(noSpawn));
    EXPECT_TRUE(runner.OnLoadMap(Layout()));
}

TEST_F(CampaignRunnerTest, WithoutBuildingsAndTowersEveryFightIsLostInItsFirstTick) {
    Start(1);
    using S = TrackState;
    // Loaded at once (nothing to load), the run starts, five ticks of 40 ms reach the 200 ms wave, the
    // fight is decided in its first tick and reported in the next.
    EXPECT_EQ(Timeline(10), (std::vector<S>{S::StartRun, S::Running, S::Running, S::Running, S::Running,
                                            S::Running, S::Fight, S::Result, S::ResultWait, S::ResultWait}));
    EXPECT_EQ(reports, std::vector<std::string>{"fail"});
    // Losing does not clear the field: both monsters stay listed until the fight is reset.
    EXPECT_EQ(runner.GetBlockMonsters().GetMonsters().size(), 2u);
    EXPECT_EQ(runner.m_DropConfigs.size(), 1u);
}

TEST_F(CampaignRunnerTest, HeroesDoNotCountButAStandingTowerKeepsTheFightGoing) {
    datas.AddActorData({1, 1, {}, {}, {}});
    Start(1, {}, {{6001, 1, {}, {}}});
    // Seven ticks lead into the first wave: one for StartRun, five in Running, and the seventh
    // enters Fight.
    for (int i = 0; i < 7; ++i) Tick();
    ASSERT_EQ(runner.GetState(), TrackState::Fight);
    // With the only hero at 0 HP the tower alone has to keep the fight open.
    for (MoveableCreature* hero : runner.GetPassActors().GetActors()) hero->SetHpRuntime(0);
    Tick();
    EXPECT_EQ(runner.GetState(), TrackState::Fight);
    // The last monster and the last tower fall in the same tick: a defeat.
    runner.GetBlockMonsters().KillAll();
    for (PropertyEntity* tower : runner.GetPassTowers().GetTowers()) tower->SetHpRuntime(0);
    // The first tick decides the fight and the second reports it. The lost defence is weighed
    // before the cleared wave, so the report is a defeat although no monster is left.
    Tick();
    Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"fail"});
}

TEST_F(CampaignRunnerTest, BossFightReportsItsFlagAndRefusesWhileRunningOrWaitingForTheResult) {
    Start(1, {}, {{6001, 1, {}, {}}});
    // One tick brings the runner to StartRun, from where a boss can be called without waiting for
    // a wave.
    Tick();
    EXPECT_TRUE(runner.FightBoss());
    EXPECT_TRUE(runner.IsFightBoss());
    EXPECT_EQ(runner.GetState(), TrackState::Fight);
    // The boss wave of stage 1 is a single unit, of its own entity type and not that of a common
    // wave monster.
    ASSERT_EQ(runner.GetBlockMonsters().GetMonsters().size(), 1u);
    EXPECT_EQ(runner.GetBlockMonsters().GetMonsters()[0]->GetObjectType(), em_EntityType_PassMonsterHero);
    // Refused because the boss fight is already running. The request below, in ResultWait, is
    // refused for another reason, and each refusal shows its own tip.
    EXPECT_FALSE(runner.FightBoss());
    runner.GM_FightSuccess();
    Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"success 1 boss"});
    // The listener was still told that this was the boss; the flag is cleared only after the
    // report.
    EXPECT_FALSE(runner.IsFightBoss());
    EXPECT_EQ(runner.GetState(), TrackState::ResultWait);
    EXPECT_FALSE(runner.FightBoss());
    EXPECT_EQ(tips, (std::vector<std::string>{"fighting_boss", "waiting_for_result"}));
}

TEST_F(CampaignRunnerTest, AResetMadeByAResultListenerIsHeldToTheStepsEndAndKept) {
    Start(1, {}, {{6001, 1, {}, {}}});
    // The listener calls back into the runner in the middle of its step. A reset carried out on
    // the spot would be overwritten when the step goes on to ResultWait, so the state must read
    // StartRun afterwards.
    auto handler = b.events->OnPassStageSuccess.AddFunction([this](int32_t, bool) { runner.ResetFight(); });
    Tick();
    ASSERT_TRUE(runner.FightBoss());
    runner.GM_FightSuccess();
    Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"success 1 boss"});
    EXPECT_EQ(runner.GetState(), TrackState::StartRun);
    EXPECT_FALSE(runner.IsFightBoss());
    b.events->OnPassStageSuccess.Remove(handler);
}

TEST_F(CampaignRunnerTest, ABossRequestMadeDuringTheStepAnswersTrueAndStartsAtItsEnd) {
    Start(1, {}, {{6001, 1, {}, {}}});
    std::vector<bool> answers;
    auto handler = b.events->OnPassStageSuccess.AddFunction([&](int32_t, bool) {
        // Both calls come during the step and are held in their order: the reset first, then the
        // boss. The other way round the reset would end the boss fight again. FightBoss has to
        // answer before it has started anything.
        runner.ResetFight();
        answers.push_back(runner.FightBoss());
    });
    // An ordinary wave is won here, so the boss flag seen at the end can only come from the
    // listener's request.
    for (int i = 0; i < 7; ++i) Tick();
    ASSERT_EQ(runner.GetState(), TrackState::Fight);
    runner.GM_FightSuccess();
    Tick();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(runner.GetState(), TrackState::Fight);
    EXPECT_TRUE(runner.IsFightBoss());
    // The handler refers to the local list of answers, so it must be gone before the test returns.
    b.events->OnPassStageSuccess.Remove(handler);
}

TEST_F(CampaignRunnerTest, AWaveThatMakesNoMonsterIsNoFightAndTheBossIsRefusedBeforeTheFightIsTouched) {
    Start(3, {}, {{6001, 1, {}, {}}});
    // Ticks 3 to 12 count towards the wave, 400 ms in all, so the 200 ms are reached twice. Since
    // no monster is made, the runner stays in Running and its timer starts over.
    for (int i = 0; i < 12; ++i) Tick();
    EXPECT_EQ(runner.GetState(), TrackState::Running);
    EXPECT_LT(runner.GetWaitNextWaveTime(), runner.GetBlockTime());
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(Logged("刷怪数据格式错误"));
    EXPECT_TRUE(Logged("made no monster"));
    // The boss of this stage has no row, so the request fails and must leave the running state as
    // it was.
    EXPECT_FALSE(runner.FightBoss());
    EXPECT_TRUE(Logged("boss wave of stage 3"));
    EXPECT_EQ(runner.GetState(), TrackState::Running);
}

TEST_F(CampaignRunnerTest, ABlockTimeOfZeroStartsTheFirstWaveInTheFirstRunningTick) {
    Start(2, {}, {{6001, 1, {}, {}}});
    // The second tick enters Running and the third is the first to compare the timer, which is
    // enough when the wave time is 0.
    EXPECT_EQ(Timeline(3),
              (std::vector<TrackState>{TrackState::StartRun, TrackState::Running, TrackState::Fight}));
}

TEST_F(CampaignRunnerTest, PauseStopsTheWaveTimerAndResumingContinuesFromTheGatheredTime) {
    Start(1, {}, {{6001, 1, {}, {}}});
    for (int i = 0; i < 4; ++i) Tick();
    // The first two ticks go to StartRun and to entering Running; the third and fourth add 40 ms
    // each, which gives 80.
    EXPECT_EQ(runner.GetWaitNextWaveTime(), 80);
    runner.SetPause(true);
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(runner.GetWaitNextWaveTime(), 80);
    runner.SetPause(false);
    // The pause neither counts nor resets: 80 ms from before it and 40 ms from this tick give 120.
    Tick();
    EXPECT_EQ(runner.GetWaitNextWaveTime(), 120);
}

TEST_F(CampaignRunnerTest, TowersTakeDrawnFreeSeatsAndAMissingRowGivesItsSeatBack) {
    Start(1, {},
          {{6001, 1, {}, {}}, {9999, 1, {}, {}}, {6002, 1, {}, {}}, {6003, 1, {}, {}}, {6001, 1, {}, {}}});
    GameDll::PassTowers& towers = runner.GetPassTowers();
    EXPECT_TRUE(Logged("防御塔配置表没有找到：9999"));
    EXPECT_TRUE(Logged("没有空闲塔座"));
    // Five records meet three seats. The first 6001, 6002 and 6003 get one each, and the last 6001
    // finds none left. Had the unknown row 9999 kept the seat drawn for it, only two towers would
    // stand.
    ASSERT_EQ(towers.GetTowers().size(), 3u);
    EXPECT_TRUE(towers.GetIdleSpawDatas().empty());
    for (const GameDll::PassTowerSpawData& seat : towers.GetTowerSpawers())
        EXPECT_EQ(seat.m_Tower->GetPosition(), seat.m_Point);
    // Taking out the second tower frees its seat; the others keep theirs.
    const GameDll::PassTowerSpawData second = towers.GetTowerSpawers()[1];
    // The seat was copied beforehand, because the list loses its entry once the tower is taken
    // out.
    runner.SetTowerFightState(second.m_Tower->GetBeanId(), false);
    ASSERT_EQ(towers.GetIdleSpawDatas().size(), 1u);
    EXPECT_EQ(towers.GetIdleSpawDatas()[0].m_Point, second.m_Point);
    EXPECT_EQ(towers.GetTowers().size(), 2u);
    // A re-deal moves every tower onto the seat it is listed on.
    runner.RefreshTowerPosition();
    ASSERT_EQ(towers.GetTowerSpawers().size(), 2u);
    for (const GameDll::PassTowerSpawData& seat : towers.GetTowerSpawers())
        EXPECT_EQ(seat.m_Tower->GetPosition(), seat.m_Point);
    // Two towers on three seats leave one free after the re-deal as well, though it need not be
    // the same one.
    EXPECT_EQ(towers.GetIdleSpawDatas().size(), 1u);
    // Sending a tower in looks for its record, taking one out looks among the towers in the fight,
    // so an unknown row gives a different message each way.
    runner.SetTowerFightState(12345, true);
    EXPECT_TRUE(Logged("no tower record 12345"));
    runner.SetTowerFightState(12345, false);
    EXPECT_TRUE(Logged("no tower of row 12345 in the fight"));
}

/// Each registered skill as (slot, id), by slot.
std::vector<std::pair<int32_t, int64_t>> SlotsOf(const Entity& unit) {
    std::vector<std::pair<int32_t, int64_t>> slots;
    for (const auto& skill : unit.GetSkillManager()->GetSkills())
        slots.emplace_back(skill->GetSlot(), skill->GetSkillCfgId());
    // Skills are registered in no promised order, so sorting the pairs makes the lists comparable.
    std::sort(slots.begin(), slots.end());
    return slots;
}

// A record's skill replaces the row's of its slot; a slot handed a skill again drops the slot's own skill,
// not another slot's skill of the same id.
TEST_F(CampaignRunnerTest, EachSkillSlotHoldsOneSkillTheRecordsWhereGivenElseTheRows) {
    // The record fills slot 0 with 10003, which the row also has in slot 2. The same id thus sits
    // in two slots, as 40001 does for the tower below, and that is the case that tells removal by
    // slot from removal by id.
    datas.AddActorData({1, 1, {10003}, {1}, {}});
    Start(1, {}, {{6002, 1, {40001}, {1}}});
    MoveableCreature* hero = runner.GetPassActors().GetActors().at(0);
    PropertyEntity* tower = runner.GetPassTowers().GetTowers().at(0);
    using Slots = std::vector<std::pair<int32_t, int64_t>>;
    EXPECT_EQ(SlotsOf(*hero), (Slots{{0, 10003}, {1, 10002}, {2, 10003}}));
    EXPECT_EQ(SlotsOf(*tower), (Slots{{0, 40001}, {1, 40001}}));
    // Slot 0 changes from 10003 to 10001 while the 10003 in slot 2 stays. Removing the old skill
    // by its id could take out the wrong one of the two.
    hero->RegisterSkill(10001, 1, 0);
    tower->RegisterSkill(40003, 1, 0);
    EXPECT_EQ(SlotsOf(*hero), (Slots{{0, 10001}, {1, 10002}, {2, 10003}}));
    EXPECT_EQ(SlotsOf(*tower), (Slots{{0, 40003}, {1, 40001}}));
}

TEST_F(CampaignRunnerTest, DeadTowersAndBuildingsStandAgainAtFullHpWhenTheFightIsReset) {
    Start(1, {{7008, 1}}, {{6001, 1, {}, {}}});
    for (int i = 0; i < 7; ++i) Tick();
    PropertyEntity* tower = runner.GetPassTowers().GetTowers().at(0);
    PropertyEntity* building = runner.GetPassBuildings().GetBuildings().at(0);
    tower->SetHpRuntime(0);
    building->SetHpRuntime(0);
    // One tick to decide the defeat and one to report it.
    Tick();
    Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"fail"});
    runner.ResetFight();
    EXPECT_EQ(runner.GetState(), TrackState::StartRun);
    // The pointers taken before the deaths are still used here: the reset revives the same tower
    // and building and makes no new ones. The wave monsters, in contrast, are removed.
    EXPECT_EQ(tower->GetHP(), tower->GetMaxHP());
    EXPECT_EQ(building->GetHP(), building->GetMaxHP());
    EXPECT_TRUE(runner.GetBlockMonsters().GetMonsters().empty());
}

TEST_F(CampaignRunnerTest, BuildingsStandOnTheMarkerOfTheirIdAndBadRecordsAreLogged) {
    // Six records give three buildings. Both 7008 records and 7007 are built, 7005 and 123 have no
    // marker, and 7099 has a marker but a type that is not supported.
    Start(1, {{7008, 2}, {7008, 1}, {7007, 1}, {7005, 1}, {7099, 1}, {123, 1}});
    const auto& buildings = runner.GetPassBuildings().GetBuildings();
    ASSERT_EQ(buildings.size(), 3u);
    // Two records of one row share the row's marker, so they stand on the same spot.
    EXPECT_EQ(buildings[0]->GetPosition(), buildings[1]->GetPosition());
    EXPECT_EQ(buildings[0]->GetLevel(), 2);
    EXPECT_NE(runner.GetPassBuildings().GetHeroBuilding(2), nullptr);
    EXPECT_TRUE(Logged("建筑没有出生点：7005"));
    EXPECT_TRUE(Logged("建筑类型不支持：5"));
    EXPECT_TRUE(Logged("建筑没有出生点：123"));
}

TEST_F(CampaignRunnerTest, HeroesStandNearTheAnchorAndOneSentInLaterStandsOnIt) {
    // The record gives two skills but only one skill level, and equipment for slot 0 and for slot
    // 99, which does not exist. The bad slot is logged and the hero is made all the same.
    GameDll::PassActorData hero{1, 3, {10001, 10002}, {2}, {{0, {4001, 1}}, {99, {4001, 1}}}};
    datas.AddActorData(hero);
    datas.AddActorData({1, 1, {}, {}, {}});
    Start(1);
    const VInt3 anchor = runner.GetActorSpawerPosition();
    // A reference to the runner's own list, so its size follows the heroes taken out and sent in
    // below.
    const auto& heroes = runner.GetPassActors().GetActors();
    ASSERT_EQ(heroes.size(), 2u);
    for (const MoveableCreature* made : heroes) {
        // Positions are in thousandths of a unit, so at the start of a stage the heroes scatter by
        // one unit at most along each axis.
        EXPECT_LE(std::abs(made->GetPosition().x - anchor.x), 1000);
        EXPECT_LE(std::abs(made->GetPosition().z - anchor.z), 1000);
    }
    EXPECT_EQ(heroes[0]->GetLevel(), 3);
    const Skill* slot0 = heroes[0]->GetSkillManager()->GetSkillBySlot(0);
    const Skill* slot1 = heroes[0]->GetSkillManager()->GetSkillBySlot(1);
    ASSERT_NE(slot0, nullptr);
    ASSERT_NE(slot1, nullptr);
    EXPECT_EQ(slot0->GetSkillCfgId(), 10001);
    EXPECT_EQ(slot0->GetLevel(), 2);
    EXPECT_EQ(slot1->GetSkillCfgId(), 10002);
    EXPECT_EQ(slot1->GetLevel(), 1);  // no level given: level 1
    EXPECT_TRUE(Logged("装备格子不对：99"));
    // Both heroes have row 1, yet only one of them is taken out. The one sent in again is added at
    // the end of the list and stands exactly on the anchor, without scatter.
    runner.SetActorFightState(1, false);
    ASSERT_EQ(heroes.size(), 1u);
    runner.SetActorFightState(1, true);
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[1]->GetPosition(), anchor);
    runner.SetActorFightState(777, true);
    EXPECT_TRUE(Logged("no hero record 777"));
    runner.SetActorFightState(777, false);
    EXPECT_TRUE(Logged("no hero of row 777 in the fight"));
}

TEST_F(CampaignRunnerTest, WaveMonstersStandWithinTwoUnitsBelowAndOneAboveTheirSpawnPosition) {
    Start(1);
    GameDll::PassMonsters& wave = runner.GetBlockMonsters();
    std::vector<int32_t> offsets;
    for (int round = 0; round < 30; ++round) {
        // Clears the wave of the round before, so each round adds the offsets of just its own two
        // monsters.
        wave.FinishFight();
        // Spawning at the origin makes each position equal to its offset. The count of 2 comes
        // from the stage row, although only one spawn position is given.
        ASSERT_EQ(wave.CreateMonsters({VInt3(0, 0, 0)}, 1, false, {}), 2);
        for (const MoveableCreature* monster : wave.GetMonsters()) {
            offsets.push_back(monster->GetPosition().x / 1000);
            offsets.push_back(monster->GetPosition().z / 1000);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    // After sorting, unique leaves one of each value. 30 rounds with two monsters and two axes
    // give 120 draws, enough for all four offsets to turn up.
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    EXPECT_EQ(offsets, (std::vector<int32_t>{-2, -1, 0, 1}));
}

TEST_F(CampaignRunnerTest, TheDebugCapStopsAWaveEarly) {
    Start(1);
    // Stage 1 asks for two monsters and the cap of 1 stops after the first. The cap is static, so
    // it is set back below instead of reaching into later tests.
    GameDll::PassMonsters::m_MonsterCount = 1;
    EXPECT_EQ(runner.GetBlockMonsters().CreateMonsters(runner.GetMonsterSpawers(), 1, false, {}), 1);
    GameDll::PassMonsters::m_MonsterCount = -1;
}

TEST_F(CampaignRunnerTest, WildGroupsComeEvery2000MsAndAReversedLevelRangeGivesItsMinimum) {
    GameDll::StageLayout layout = Layout();
    // The last two numbers of a group are its level range, added to the 10 given to
    // InitWildMonsters. The range 2 to 1 is reversed and gives its minimum, so level 12; the range
    // 1 to 3 gives levels 11 to 13.
    layout.m_WildGroups = {{b.Cell(20, 20), {{3003, {}}}, 2, 1},
                           {b.Cell(22, 20), {}, 1, 3},
                           {b.Cell(24, 20), {{3003, {}}, {3001, {}}}, 1, 3}};
    ASSERT_TRUE(runner.Init(1));
    ASSERT_TRUE(runner.OnLoadMap(layout));
    runner.InitWildMonsters(10);
    GameDll::PassWildMonsters& wild = runner.GetPassWildMonsters();
    std::vector<std::pair<int32_t, int32_t>> spawns;  // battle time, group index after it
    // 200 ticks are 8000 ms, time enough for a fourth group, so the list below also shows that the
    // index stops after the third.
    for (int i = 0; i < 200; ++i) {
        const int32_t before = wild.GetSpawGroupIndex();
        Tick();
        if (wild.GetSpawGroupIndex() != before)
            spawns.emplace_back(b.battle.battleTime, wild.GetSpawGroupIndex());
    }
    EXPECT_EQ(spawns, (std::vector<std::pair<int32_t, int32_t>>{{2000, 1}, {4000, 2}, {6000, 3}}));
    // The groups hold one, none and two monsters. The empty one makes nothing but still takes up
    // its turn at 4000 ms.
    ASSERT_EQ(wild.GetMonsters().size(), 3u);
    EXPECT_EQ(wild.GetMonsters()[0]->GetLevel(), 12);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_GE(wild.GetMonsters()[i]->GetLevel(), 11);
        EXPECT_LE(wild.GetMonsters()[i]->GetLevel(), 13);
    }
}

TEST_F(CampaignRunnerTest, AUnitItsOwnDeathAlreadyDestroyedIsNotRemovedAgain) {
    Start(1, {}, {{6001, 1, {}, {}}});
    for (int i = 0; i < 7; ++i) Tick();
    ASSERT_EQ(runner.GetState(), TrackState::Fight);
    MoveableCreature* monster = runner.GetBlockMonsters().GetMonsters().at(0);
    // Takes the monster out of the battle the way its own death would, while the wave still
    // counted it among its monsters.
    b.battle.registry.RemovePropertyEntity(monster, true);
    // Only what the reset logs is of interest, so earlier errors are dropped first.
    errors.clear();
    runner.ResetFight();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

namespace {

TEST_F(CampaignRunnerTest, AddHpHealsOnlyTheLivingWounded) {
    datas.AddActorData({1, 1, {}, {}, {}});
    datas.AddActorData({1, 1, {}, {}, {}});
    datas.AddActorData({1, 1, {}, {}, {}});
    Start(1);
    const auto& heroes = runner.GetPassActors().GetActors();
    ASSERT_EQ(heroes.size(), 3u);
    // One hero is left with 1 HP, one is dead and the third is unhurt. Healing must fill the
    // first, must not revive the second and must leave the third at its maximum.
    heroes[0]->SetHpRuntime(1);
    heroes[1]->SetHpRuntime(0);
    runner.AddHp();
    EXPECT_EQ(heroes[0]->GetHP(), heroes[0]->GetMaxHP());
    EXPECT_EQ(heroes[1]->GetHP(), 0);
    EXPECT_EQ(heroes[2]->GetHP(), heroes[2]->GetMaxHP());
}

}  // namespace

namespace {

// A hero ordered at a monster beyond its warning distance walks up to it and attacks, instead of being sent
// back to Idle by the next frame's target choice before it has taken a step.
TEST_F(CampaignRunnerTest, AHeroWalksUpToAFarTargetAndAttacksIt) {
    datas.AddActorData({1, 1, {}, {}, {}});
    Start(1);
    const auto& heroes = runner.GetPassActors().GetActors();
    ASSERT_EQ(heroes.size(), 1u);
    MoveableCreature* hero = heroes.front();
    // The monster is made directly in the battle and belongs to no wave of the runner; the heroes
    // learn of it through the list passed to UpdateFight.
    PassMonster* monster = b.Wave(b.Cell(20, 5));
    const std::vector<MoveableCreature*> monsters{monster};
    const int32_t start = VInt3::Distance2D(hero->GetPosition(), monster->GetPosition()).i;
    // The test means something only if the monster starts beyond the warning distance, so this is
    // checked first.
    ASSERT_GT(start, hero->GetWarningDist());
    bool walked = false;
    bool attacked = false;
    for (int tick = 0; tick < 250 && !attacked; ++tick) {
        // Only the battle is ticked here, not the runner, so the target choice comes solely from
        // the UpdateFight call below. 250 ticks of 40 ms allow ten seconds for the walk.
        b.Tick();
        runner.GetPassActors().UpdateFight(monsters);
        // Remembered over the loop, because the hero has left the walking state by the time it
        // attacks.
        walked = walked || hero->GetCurrentStateType() == em_EntityState_WaypointMove;
        attacked = hero->GetCurrentStateType() == em_EntityState_Attack;
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(attacked) << "distance " << VInt3::Distance2D(hero->GetPosition(), monster->GetPosition()).i
                          << " of " << start;
    EXPECT_EQ(hero->GetDefender(), monster);
    EXPECT_LT(VInt3::Distance2D(hero->GetPosition(), monster->GetPosition()).i, hero->GetWarningDist());
}

}  // namespace
