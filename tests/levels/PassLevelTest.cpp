// The campaign level on a small stage bundle the test writes: its states with both named calls, the wait for
// a hero record, the fixed tick's accumulator, the teardown order, and its refusals ("PassLevelError").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleModes.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/WireForms.h"
#include "fixmath/ZRandom.h"
#include "framework/res/Res.h"
#include "levels/CBattleLogic.h"
#include "levels/LevelLink.h"
#include "levels/PassLevel.h"
#include "levels/campaign/PassRecording.h"
#include "platform/core/Debug.h"

namespace {

using GameDll::ESceneState;
using GameDll::PassLevel;

/// A flat painted grid of 24 x 24 cells of 1 m.
nlohmann::json Grid() {
    // The outer loop runs over x, so each entry of the list is one column holding its 24 cells by
    // rising Y. The loop bounds have to agree with m_XCount and m_YCount below.
    nlohmann::json cols = nlohmann::json::array();
    for (int x = 0; x < 24; ++x) {
        nlohmann::json col = nlohmann::json::array();
        for (int y = 0; y < 24; ++y)
            col.push_back({{"X", x}, {"Y", y}, {"LBY", 0}, {"LTY", 0}, {"RBY", 0}, {"RTY", 0}, {"Attr", 0}});
        cols.push_back({{"m_Col", col}});
    }
    // A cell is 1000 units wide and 1000 units are a metre (an anchor at 4.5 reads back as 4500),
    // so the grid covers 0 to 24 m on both axes. The markers placed by WriteStage stay inside that
    // range.
    return {{"name", "BattleGrid"},
            {"components",
             {{{"type", "BrushGrid"},
               {"fields",
                {{"m_XCount", 24},
                 {"m_YCount", 24},
                 {"m_SizeFactor", 100},
                 {"m_GridSize", 1000},
                 {"m_GridXStart", 0},
                 {"m_GridYStart", 0},
                 {"m_GridColDatas", cols}}}}}}};
}

nlohmann::json Marker(const std::string& name, const std::string& type, double x, double z,
                      nlohmann::json fields) {
    // In a nlohmann brace list, elements that are all pairs starting with a string make an object,
    // and anything else makes an array. The extra pair of braces round "type" and "fields" is what
    // turns "components" into an array of one object.
    return {{"name", name},
            {"transform", {{"position", {x, 0, z}}}},
            {"components", {{{"type", type}, {"fields", fields}}}}};
}

class PassLevelTest : public LevelTest::LevelFixture {
protected:
    /// The stage bundle of the shipped stage row 1: the scene, and a map configuration with or without
    /// anchor.
    void WriteStage(bool anchor = true) {
        nlohmann::json scene = {{"objects", {Grid()}}};
        nlohmann::json children = {
            Marker("spawn_1", "ZEL.PassSpawPoint", 18.5, 18.5, {{"m_MapConfigId", 1}}),
            Marker("seat_1", "ZEL.PassTowerSpawPoint", 6.5, 4.5, {{"m_MapConfigId", 1}}),
            Marker("seat_2", "ZEL.PassTowerSpawPoint", 8.5, 4.5, {{"m_MapConfigId", 2}}),
            Marker("house", "ZEL.PassBuildingSpawPoint", 4.5, 7.5,
                   {{"m_MapConfigId", 1}, {"m_BuildingCfgId", 7008}})};
        // The anchor is the level's hero position: 4.5, 4.5 here is read back as VInt3(4500, 0,
        // 4500). Without it the level starts loading and then ends in Error, which the refusal
        // test relies on.
        if (anchor)
            children.push_back(Marker("anchor", "ZEL.PassActorSpawPoint", 4.5, 4.5, {{"m_MapConfigId", 1}}));
        nlohmann::json config = {{"name", "pass_stage1"}, {"children", children}};
        AddBundle("scenes/pass_stage1.jpg", {{Engine::BundleEntryKind::Scene, "pass_stage1", scene.dump()}});
        AddBundle("mapconfig/pass_stage1.jpg", {ResTest::Template("pass_stage1", config.dump())});
        // The manifest is written once both bundles have been added, and the resource system
        // starts after that.
        WriteManifest();
        // Empty means the callback has not come yet, while false would be an answer. The callback
        // writes to this local, so the helper pumps frames until it has run. A failed ASSERT
        // returns from this helper only, not from the test that called it.
        std::optional<bool> started;
        ZEL::Res::Initialize([&](bool ok) { started = ok; });
        ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
    }
    // Each call builds a fresh record, so a test can change or drop its own without touching
    // another. The fight id also picks the recording's path, so tests that record use different
    // ids.
    static GameDll::LevelInputData StageRecord(int32_t stage = 1, uint32_t seed = 3, int64_t fightId = 77) {
        auto start = std::make_shared<BattleDll::PassBattleData>();
        start->m_Stage = stage;
        start->m_Seed = seed;
        start->m_FightId = fightId;
        GameDll::LevelInputData data;
        data.m_BattleType = 0;
        data.m_BattleData.m_PassBattleData = std::move(start);
        return data;
    }
    static std::shared_ptr<PassLevel> Level() {
        // Null both when no level is running and when the running one is of another type.
        return std::dynamic_pointer_cast<PassLevel>(GameDll::CBattleLogic::GetInstance()->GetScene());
    }
    // The link is a local that ends with this call, and the level lives on in CBattleLogic. The
    // default record is built anew at each call. Bad start data already shows as Error on return,
    // but loading needs frames afterwards.
    void Start(const GameDll::LevelInputData& data = StageRecord()) {
        GameDll::LevelLink levelLink;
        levelLink.CreateBattle(data);
    }
};

// The remainders show the accumulator's unit: 1/45 s adds 2222, so it counts hundred-thousandths
// of a second and a tick costs 4000 (40 ms). Nine such frames add 19998, four ticks take 16000 and
// 3998 stays. The tenth frame brings that to 6220, which pays for a fifth tick and leaves 2220. A
// huge frame gives ten ticks and leaves nothing, so the next one starts without a debt. Zero and
// negative frames change nothing.
TEST(PassLevelTicksTest, TheAccumulatorRunsWholeTicksAndCapsALongFrame) {
    struct Case {
        std::vector<float> frames;
        std::vector<int32_t> ticks;
        int32_t left;
    };
    const Case cases[] = {
        {{0.04f, 0.04f, 0.04f}, {1, 1, 1}, 0},
        {std::vector<float>(9, 1.0f / 45.0f), {0, 1, 0, 1, 0, 1, 0, 1, 0}, 3998},
        {std::vector<float>(10, 1.0f / 45.0f), {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 2220},
        {{0.1f, 0.02f}, {2, 1}, 0},
        {{1e6f}, {10}, 0},
        {{1e6f, 1e6f}, {10, 10}, 0},
        {{0.0f, -1.0f}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        // One accumulator is carried through all the frames of a case and starts again at zero for
        // the next case. That is how 0.1 s followed by 0.02 s gives two ticks and then one: the
        // 2000 left over completes the third.
        int32_t accumulator = 0;
        std::vector<int32_t> ticks;
        for (float frame : c.frames) ticks.push_back(PassLevel::TakeTicks(frame, accumulator));
        EXPECT_EQ(ticks, c.ticks) << c.frames.size() << " frames of " << c.frames[0];
        EXPECT_EQ(accumulator, c.left) << c.frames.size() << " frames of " << c.frames[0];
    }
}

TEST_F(PassLevelTest, TheLevelLoadsTheStageWaitsForAHeroRecordAndThenPlays) {
    WriteStage();
    Start();
    auto level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetMapId(), 1);
    EXPECT_EQ(BattleDll::BattleManager::GetBattle()->GetFightId(), 77);
    EXPECT_EQ(BattleDll::BattleManager::GetBattle()->GetStage(), 1);
    // Start only begins the load. The bundles arrive over later frames, so the spawners and the
    // anchor can be read from this state on.
    ASSERT_TRUE(RunUntilState(ESceneState::PrepareGame));
    EXPECT_EQ(level->GetTrackManager().GetMonsterSpawers().size(), 1u);
    EXPECT_EQ(level->GetTrackManager().GetActorSpawerPosition(), VInt3(4500, 0, 4500));
    // Buildings and towers alone are not enough: the level waits for a hero record and loads nothing.
    level->GetPassDatas().AddBuildingData({7008, 1});
    level->GetPassDatas().AddTowerData({6001, 1, {}, {}});
    // Several frames, so that a level which merely needed one more update would be caught leaving
    // the state. The empty building list shows that the records already added are held back too.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(State(), static_cast<int>(ESceneState::PrepareGame));
    EXPECT_TRUE(level->GetTrackManager().GetPassBuildings().GetBuildings().empty());
    // The hero record is the last condition. One frame then moves the level on and creates the
    // building, the tower and the hero together.
    level->GetPassDatas().AddActorData({1, 1, {}, {}, {}});
    Frame();
    EXPECT_EQ(State(), static_cast<int>(ESceneState::StartGame));
    EXPECT_EQ(level->GetTrackManager().GetPassBuildings().GetBuildings().size(), 1u);
    EXPECT_EQ(level->GetTrackManager().GetPassTowers().GetTowers().size(), 1u);
    EXPECT_EQ(level->GetTrackManager().GetPassActors().GetActors().size(), 1u);
    // Records added after the prepare step are not loaded by the level.
    level->GetPassDatas().AddActorData({2, 1, {}, {}, {}});
    ASSERT_TRUE(RunUntilState(ESceneState::Loop));
    // The index is compared with its own earlier value because the load and start steps may
    // already have run ticks.
    const int32_t before = BattleDll::BattleManager::GetLogicUpdateIndex();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(BattleDll::BattleManager::GetLogicUpdateIndex(), before);
    EXPECT_EQ(level->GetTrackManager().GetPassActors().GetActors().size(), 1u);
    EXPECT_NE(level->GetTrackManager().GetState(), GameDll::TrackState::Loading);
}

TEST_F(PassLevelTest, TheSeedOfTheStartRecordSeedsTheGenerator) {
    WriteStage();
    // Moves the shared generator to another seed and draws once, so that a level which did not
    // seed it could not pass by leftover state.
    BattleDll::ZRandom::Seed(999u);
    BattleDll::ZRandom::Random();
    Start(StageRecord(1, 3));
    // Drawn before the generator is seeded again by hand. Equality with the first number of seed 3
    // also shows that starting the level uses up no number after seeding.
    const uint32_t first = BattleDll::ZRandom::Random();
    BattleDll::ZRandom::Seed(3u);
    EXPECT_EQ(first, BattleDll::ZRandom::Random());
}

TEST_F(PassLevelTest, TeardownReleasesTheRunnerFirstAndTheBattleAfterItsNotice) {
    WriteStage();
    Start();
    ASSERT_TRUE(RunUntilState(ESceneState::PrepareGame));
    // The level is reached through a temporary pointer, so the test itself keeps no reference that
    // would outlive StopBattleLogic.
    Level()->GetPassDatas().AddActorData({1, 1, {}, {}, {}});
    ASSERT_TRUE(RunUntilState(ESceneState::Loop));
    std::vector<std::string> lines;
    // Added just before the stop, so notices from loading and playing stay out of the list.
    // Notices are logged as text, which puts them in one order with the level's own lines. The
    // sink refers to a local vector and has to be removed before that goes out of scope.
    const int sink = Engine::Debug::AddSink([&](Engine::LogLevel, std::string_view text) {
        if (text.find("PassLevel Destroy") != std::string_view::npos || text.starts_with("notice "))
            lines.emplace_back(text);
    });
    GameDll::CBattleLogic::GetInstance()->StopBattleLogic();
    Engine::Debug::RemoveSink(sink);
    // Comparing the whole list checks the order and also that no other notice is raised during the
    // teardown.
    EXPECT_EQ(lines, (std::vector<std::string>{"start PassLevel Destroy", "notice BattleDestroy",
                                               "end PassLevel Destroy"}));
    EXPECT_FALSE(BattleDll::BattleManager::IsBattleValid());
    EXPECT_EQ(GameDll::CBattleLogic::GetInstance()->GetScene(), nullptr);
}

TEST_F(PassLevelTest, AMissingStageRowStartRecordOrAnchorEndsInErrorWithItsNotice) {
    WriteStage(false);
    // Row 99 is refused while the level is being created, so the state is checked without running
    // a frame. The level in error still has to be stopped before the next start.
    Start(StageRecord(99));
    EXPECT_EQ(State(), static_cast<int>(ESceneState::Error));
    EXPECT_EQ(notices.back(), "PassLevelError");
    GameDll::CBattleLogic::GetInstance()->StopBattleLogic();

    GameDll::LevelInputData noRecord = StageRecord();
    noRecord.m_BattleData.m_PassBattleData.reset();
    Start(noRecord);
    EXPECT_EQ(State(), static_cast<int>(ESceneState::Error));
    GameDll::CBattleLogic::GetInstance()->StopBattleLogic();

    // The first start left the same notice name in the list. Clearing it makes sure the last check
    // sees the notice of this start.
    notices.clear();
    Start();
    // The missing anchor can only be noticed once the map configuration is loaded, so this refusal
    // needs frames, unlike the two before it.
    EXPECT_TRUE(RunUntilState(ESceneState::Error));
    EXPECT_EQ(notices.back(), "PassLevelError");
}

}  // namespace

namespace {

// Runs a stage either live or from a recording and gives back its hashes for comparison. A test
// sets lateInput before the live run and reads walked and steered after it. The flags are not
// reset between two runs of one test.
class PassRecordingTest : public PassLevelTest {
protected:
    /// Plays the stage to `ticks` logic ticks at the test clock's frames; the module's part: the line-up, a
    /// boss request after tick 30, the boss won after tick 60 and a reset from the result listener. The
    /// per-tick hashes.
    std::vector<uint64_t> Play(const GameDll::LevelInputData& data, int32_t ticks, bool module) {
        BattleDll::BattleManager::SetRecordStateHashes(true);
        Start(data);
        auto level = Level();
        // An EXPECT, since gtest's fatal ASSERT forms cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(RunUntilState(ESceneState::PrepareGame));
        GameDll::RenderEvent::Callback<void(int32_t, bool)>::Handler reset;
        // Only a live run takes this branch; a replay gets its line-up and operations from the
        // recording. No frame runs between the three adds, so the level sees the whole line-up at
        // its prepare step. The listener holds the level by shared pointer until it is removed.
        if (module) {
            level->GetPassDatas().AddActorData({1, 1, {}, {}, {}});
            level->GetPassDatas().AddTowerData({6001, 1, {}, {}});
            level->GetPassDatas().AddBuildingData({7008, 1});
            reset = GameDll::GRenderEvent->OnPassStageSuccess.AddFunction(
                [level](int32_t, bool) { level->GetTrackManager().ResetFight(); });
        }
        bool asked = false;
        bool won = false;
        // The frame limit ends a run that stops advancing. A live run ends at its tick count,
        // while a replay is given more ticks than were recorded and ends through the Result state.
        for (int frame = 0; frame < 4000 && BattleDll::BattleManager::GetLogicUpdateIndex() < ticks &&
                            State() != static_cast<int>(ESceneState::Result);
             ++frame) {
            Frame();
            // FightBoss can decline, so its answer is kept and the request is repeated each frame
            // until it is accepted.
            if (module && !asked && BattleDll::BattleManager::GetLogicUpdateIndex() > 30)
                asked = level->GetTrackManager().FightBoss();
            // Winning waits for the accepted request and happens once. It raises the stage success
            // event, and the listener above then resets the fight from inside the running step.
            if (module && asked && !won && BattleDll::BattleManager::GetLogicUpdateIndex() > 60) {
                level->GetTrackManager().GM_FightSuccess();
                won = true;
            }
            if (module && lateInput)
                LateInput(*level);
        }
        if (module)
            GameDll::GRenderEvent->OnPassStageSuccess.Remove(reset);
        // The hashes are copied out before the battle is stopped and before hash recording is
        // switched off again.
        std::vector<uint64_t> hashes = BattleDll::BattleManager::GetStateHashes();
        GameDll::CBattleLogic::GetInstance()->StopBattleLogic();
        BattleDll::BattleManager::SetRecordStateHashes(false);
        return hashes;
    }
    /// After tick 80 a hero record added and sent into the fight; after tick 100 the first hero told to walk.
    void LateInput(PassLevel& level) {
        const int32_t tick = BattleDll::BattleManager::GetLogicUpdateIndex();
        // Goes through the level's own AddActorData, which is recorded and takes effect after the
        // prepare step; a record put straight into GetPassDatas at that point is not loaded. The
        // record comes first because the next call names the hero by its id 2.
        if (!lateAdded && tick > 80) {
            level.AddActorData({2, 1, {}, {}, {}});
            level.GetTrackManager().SetActorFightState(2, true);
            lateAdded = true;
        }
        const auto& heroes = level.GetTrackManager().GetPassActors().GetActors();
        // The command acts at the next tick: the hero waits for the player before its AI goes on.
        if (walked && !steered && !heroes.empty() && heroes.front()->GetId() == walkerId)
            steered = heroes.front()->IsInWaitAITime();
        // If there is no hero at tick 101, the command waits for a later frame. The id is kept so
        // that later frames can find the same hero.
        if (!walked && tick > 100 && !heroes.empty()) {
            walkerId = heroes.front()->GetId();
            BattleDll::InputEventSender::OnInputMove(1000, 0, walkerId);
            walked = true;
        }
    }

    bool lateInput = false;
    bool lateAdded = false;
    bool walked = false;
    bool steered = false;
    int32_t walkerId = 0;
};

TEST_F(PassRecordingTest, ARecordedStageReplaysWithTheSameHashAtEveryTick) {
    WriteStage();
    GameDll::LevelInputData record = StageRecord(1, 3, 4242);
    // Turns recording on. The file is found again by the fight id once Play has stopped the level.
    record.m_OpenRecord = true;
    const std::vector<uint64_t> played = Play(record, 400, true);
    ASSERT_EQ(played.size(), 400u);
    const std::string path = GameDll::PassRecording::PathOf(4242);
    const auto file = GameDll::PassRecording::Load(path);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->m_TickCount, 400);
    EXPECT_EQ(file->m_Actors.size(), 1u);
    ASSERT_FALSE(file->m_Operations.empty());
    // The line-up given before the prepare step is stored in the actor, tower and building lists
    // and not as operations, so the boss request comes first.
    EXPECT_EQ(file->m_Operations.front().m_Kind, static_cast<int32_t>(GameDll::PassOperation::FightBoss));
    // The boss fight was won and its result listener's reset was held to the step's end.
    const bool heldReset =
        std::any_of(file->m_Operations.begin(), file->m_Operations.end(), [](const auto& op) {
            return op.m_Kind == static_cast<int32_t>(GameDll::PassOperation::ResetFight) && op.m_Held == 1;
        });
    EXPECT_TRUE(heldReset);

    // The playback has to be set before the level starts. The limit of 1000 lies well past the 400
    // recorded ticks, so the equal hash lists also prove that the replay stopped at the right
    // tick.
    GameDll::PassRecording::SetPlayback(file);
    const std::vector<uint64_t> replayed = Play(GameDll::PassRecording::StartRecordOf(*file), 1000, false);
    EXPECT_EQ(replayed, played);
    EXPECT_NE(std::find(notices.begin(), notices.end(), "PassReplayEnd"), notices.end());
}

TEST_F(PassRecordingTest, ALineUpAddAfterThePrepareStepAndBattleInputReplayWithTheSameHashAtEveryTick) {
    WriteStage();
    GameDll::LevelInputData record = StageRecord(1, 3, 4243);
    record.m_OpenRecord = true;
    lateInput = true;
    const std::vector<uint64_t> played = Play(record, 300, true);
    ASSERT_EQ(played.size(), 300u);
    ASSERT_TRUE(walked);
    EXPECT_TRUE(steered);
    const auto file = GameDll::PassRecording::Load(GameDll::PassRecording::PathOf(4243));
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->m_LateActors.size(), 1u);
    EXPECT_EQ(file->m_LateActors[0].m_CfgId, 2);
    ASSERT_EQ(file->m_Commands.size(), 1u);
    // Finds the first operation of a kind, or the end of the list if there is none.
    const auto kindAt = [&](GameDll::PassOperation kind) {
        return std::find_if(file->m_Operations.begin(), file->m_Operations.end(),
                            [&](const auto& op) { return op.m_Kind == static_cast<int32_t>(kind); });
    };
    const auto add = kindAt(GameDll::PassOperation::AddActorData);
    const auto send = kindAt(GameDll::PassOperation::SetActorFightState);
    const auto input = kindAt(GameDll::PassOperation::BattleInput);
    ASSERT_NE(add, file->m_Operations.end());
    ASSERT_NE(input, file->m_Operations.end());
    EXPECT_LT(add, send);  // the record is in before the hero is sent in
    // LateInput sends the walk only once the tick index is above 100, and the recorded tick has to
    // agree.
    EXPECT_GT(input->m_Tick, 100);

    // The replay must get the second hero and the walk from the file alone.
    lateInput = false;
    GameDll::PassRecording::SetPlayback(file);
    const std::vector<uint64_t> replayed = Play(GameDll::PassRecording::StartRecordOf(*file), 1000, false);
    EXPECT_EQ(replayed, played);
}

std::vector<uint8_t> StopMoveMessage() {
    // A valid message for the sample file, so that the damaged messages in the test differ from
    // one that decodes.
    BattleDll::InputEvent_StopMove command;
    command.m_EntityId = 5;
    return BattleDll::CommandMessageBytes(command);
}

TEST(PassRecordingFileTest, DamagedOrCutShortRecordingsAreRefusedAsAWhole) {
    // The sample is valid throughout: its operations lie at ticks 0, 12, 12 and 15 of 20, and the
    // ones with kinds 11 and 14 point at entry 0 of the late hero list and of the command list.
    GameDll::PassRecordFile file{GameDll::kPassRecordMagic,
                                 GameDll::kPassRecordVersion,
                                 1,
                                 3,
                                 9,
                                 {{1, 1, {10001}, {1}, {{0, 4001, 1}}}},
                                 {{6001, 1, {}, {}}},
                                 {{7008, 1}},
                                 {{0, 1, 0, 0, 0}, {12, 2, 1, 0, 0}, {12, 11, 1, 0, 0}, {15, 14, 0, 0, 0}},
                                 {{2, 1, {}, {}, {}}},
                                 {},
                                 {},
                                 {{StopMoveMessage()}},
                                 20};
    const std::vector<uint8_t> good = GameDll::PassRecording::Encode(file);
    // The undamaged file has to decode first, or the refusals below would prove nothing.
    ASSERT_TRUE(GameDll::PassRecording::Decode(good).has_value());
    EXPECT_EQ(GameDll::PassRecording::Decode(good)->m_Operations.size(), 4u);
    // Encodes a copy with a single change, so each refusal has one cause. Encode writes bad values
    // as they are.
    auto with = [&](auto change) {
        GameDll::PassRecordFile changed = file;
        change(changed);
        return GameDll::PassRecording::Encode(changed);
    };
    std::vector<std::vector<uint8_t>> bad;
    // Starts with the empty file. A step of 3 against fields of 4 bytes puts cuts inside fields as
    // well as on their borders.
    for (std::size_t cut = 0; cut < good.size(); cut += 3)
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    // A complete recording with one byte left over: the reader must use up its input exactly.
    bad.push_back(good);
    bad.back().push_back(0);
    bad.push_back(with([](auto& f) { f.m_Magic = 1; }));
    bad.push_back(with([](auto& f) { f.m_Version = 1; }));
    // A line-up add or a command naming no recorded entry, a command held to a step's end, a message
    // that does not decode.
    bad.push_back(with([](auto& f) { f.m_Operations[2].m_Arg0 = 1; }));
    bad.push_back(with([](auto& f) { f.m_Operations[2].m_Kind = 12; }));
    bad.push_back(with([](auto& f) { f.m_Operations[3].m_Arg0 = -1; }));
    bad.push_back(with([](auto& f) { f.m_Operations[3].m_Held = 1; }));
    bad.push_back(with([](auto& f) { f.m_Commands[0].m_Message.resize(3); }));
    bad.push_back(with([](auto& f) { f.m_Commands[0].m_Message.assign(12, 0xEE); }));
    bad.push_back(with([](auto& f) { f.m_Operations[1].m_Kind = 99; }));
    bad.push_back(with([](auto& f) { f.m_Operations[1].m_Tick = -1; }));
    // One past the 20 recorded ticks.
    bad.push_back(with([](auto& f) { f.m_Operations[1].m_Tick = 21; }));
    bad.push_back(with([](auto& f) { f.m_Operations[1].m_Held = 2; }));
    bad.push_back(with([](auto& f) { f.m_TickCount = -5; }));
    std::vector<uint8_t> hugeCount = good;
    // Magic, version, stage and seed take 4 bytes each and the fight id 8, which puts this count
    // at offset 24. The little-endian bytes make 2147483647, far more heroes than the file has
    // bytes for.
    hugeCount[24] = 0xFF;  // the hero list's count
    hugeCount[25] = 0xFF;
    hugeCount[26] = 0xFF;
    hugeCount[27] = 0x7F;
    bad.push_back(hugeCount);
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(GameDll::PassRecording::Decode(bad[i]).has_value()) << i;
    EXPECT_FALSE(GameDll::PassRecording::Load("/nonexistent/1.pass").has_value());
}

}  // namespace
