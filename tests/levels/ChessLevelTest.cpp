// The networked battle level: its state per frame, its teardown order, its failures and the changes to the
// level holder (a second battle stops the first, a campaign battle data message is refused).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "LevelFixture.h"
#include "WireFixture.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/BattleManager.h"
#include "battle/host/CGameInput.h"
#include "battle/host/RecordCodec.h"
#include "battle/host/ReplayManager.h"
#include "battle/host/WireForms.h"
#include "battle/units/BattleStateHash.h"
#include "config/DataManager.h"
#include "framework/net/NetworkManager.h"
#include "levels/CBattleLogic.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "presentation/ModelComponents.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace {

// Writes a record into a packet and returns the packet's body as plain bytes, which the campaign
// test hands to a received packet. The body is taken before DestroyClass, so the result does not
// depend on the packet afterwards.
template <class Record>
std::vector<uint8_t> WireBody(int32_t msgId, const Record& record) {
    WfPacket* packet = ZEL::NetworkManager::CreatePacket();
    packet->InitWrite(msgId);
    using namespace BattleDll;
    PacketWriter writer(*packet);
    WriteRecord(writer, record);
    packet->Swap();
    std::vector<uint8_t> body = WireTest::BodyOf(*packet);
    packet->DestroyClass();
    return body;
}

using GameDll::CBattleLogic;
using GameDll::ESceneState;
using LevelTest::LevelFixture;

class ChessLevelTest : public LevelFixture {
protected:
    // The default argument is evaluated again for each call, so each start gets its own freshly
    // made record and no two battles share start data. The level exists once CreateBattle returns,
    // before any frame has run.
    void Start(const GameDll::LevelInputData& data = OfflineRecord()) {
        BattleDll::BattleInMessage::GetInstance()->CreateBattle(data);
    }
    /// The level's states, each time it changes, until it is prepared.
    std::vector<int> StatesUntilPrepared() {
        // The state before the first frame is put in first, and later ones are added only when
        // they differ from the last. A state held for several frames therefore appears once: 0, 1,
        // 2, 2, 3, 4 gives 0, 1, 2, 3, 4. After 40 frames the loop gives up, so a stuck level
        // shows as a short list and not as a hang.
        std::vector<int> states{State()};
        for (int frame = 0; frame < 40 && State() != static_cast<int>(ESceneState::PrepareGame); ++frame) {
            Frame();
            if (states.back() != State())
                states.push_back(State());
        }
        return states;
    }
    /// Starts a level, waits until it is prepared, starts its game and plays frames.
    void StartAndPlay(const GameDll::LevelInputData& data, int frames) {
        Start(data);
        // A failed assertion leaves only this helper, not the calling test. StartGame must not be
        // set earlier, because the level is still loading until it reaches PrepareGame.
        ASSERT_TRUE(RunUntilState(ESceneState::PrepareGame));
        Level()->SetSceneStatus(ESceneState::StartGame);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Null when no level is held, and also when the held scene is not a ChessLevel, so tests can
    // use it to check both presence and type.
    std::shared_ptr<GameDll::ChessLevel> Level() {
        return std::dynamic_pointer_cast<GameDll::ChessLevel>(CBattleLogic::GetInstance()->GetScene());
    }
    /// Texts of the info log lines from the first one containing `from`.
    static std::vector<std::string> LinesFrom(const Engine::LogCapture& log, const std::string& from) {
        std::vector<std::string> texts = log.Texts(Engine::LogLevel::Info);
        const auto first = std::ranges::find_if(
            texts, [&](const std::string& t) { return t.find(from) != std::string::npos; });
        // If no line contains the text, `first` equals the end and the result is empty, which
        // makes a comparison with expected lines fail.
        return {first, texts.end()};
    }
};

TEST_F(ChessLevelTest, MovesThroughItsStatesOneFramePerStep) {
    WriteMap();
    Start();
    ASSERT_NE(Level(), nullptr);
    const std::vector<int> states = StatesUntilPrepared();
    // Init, LoadScene, LoadingScene while the scene and then the map configuration load, LoadedScene, and
    // PrepareGame with the map-loaded step and the notice in the same frame.
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(notices.back(), "EnterBattlePrepare");
    ASSERT_NE(Level()->GetMapConfigObject(), nullptr);
    EXPECT_EQ(Level()->GetMapConfigObject()->name(), "chess_battle_config");
    // The level waits for the module in PrepareGame, then runs the battle.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(State(), static_cast<int>(ESceneState::PrepareGame));
    EXPECT_EQ(BattleDll::BattleManager::GetLogicUpdateIndex(), 0);
    Level()->SetSceneStatus(ESceneState::StartGame);
    // One frame is enough to carry the level from StartGame to Loop.
    Frame();
    EXPECT_EQ(State(), static_cast<int>(ESceneState::Loop));
    for (int i = 0; i < 30; ++i) Frame();
    // Only a count above zero is asked for, so the test does not depend on how many logic ticks
    // thirty frames produce.
    EXPECT_GT(BattleDll::BattleManager::GetLogicUpdateIndex(), 0);
}

TEST_F(ChessLevelTest, KeepsTheLoadedScenesRootWithTheGroundsCorners) {
    GameDll::RegisterModelComponents();  // the scene root's type
    WriteMap();
    Start();
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->GetSceneRoot(), nullptr);  // before the scene is entered
    // The returned states are not needed here; the call is made to run the level until its scene
    // is loaded.
    StatesUntilPrepared();
    const SceneRoot* root = Level()->GetSceneRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->m_lbNode.Get(), nullptr);
    ASSERT_NE(root->m_rtNdoe.Get(), nullptr);
    EXPECT_EQ(root->m_lbNode->transform()->position(), Engine::Vector3::zero());
    EXPECT_EQ(root->m_rtNdoe->transform()->position(), (Engine::Vector3{96, 0, 96}));  // 48 cells of 2 m
}

TEST_F(ChessLevelTest, AMapWithoutConfigurationMovesOnOnceTheSceneHasLoaded) {
    // A patched map table whose row names no map configuration.
    const std::filesystem::path tables = std::filesystem::path(PersistentFolder()) / "codeconfig/config";
    std::filesystem::create_directories(tables);
    std::string table = TestSupport::ReadFile(TestSupport::ContentDir() / "config/t_mapBean.csv");
    const std::string cell = ",mapconfig/chess_battle,";
    // Only the text between the commas goes, so the row keeps its number of columns and the later
    // cells stay in place. If the table no longer held this cell, find would return npos and
    // replace would throw, failing the test.
    table.replace(table.find(cell), cell.size(), ",,");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tables are loaded again.
    std::ofstream(tables / "t_mapBean.csv") << table;
    // SetUp has already loaded the tables, so they are dropped and loaded again to bring in the
    // patched row.
    GameDll::DataManager::Reset();
    GameDll::DataManager::Init();
    // These are the same bundles as in the failure case without a map configuration bundle. Only
    // the emptied table cell differs, and it turns an error into a normal start.
    WriteMap(true, false);
    Start();
    const std::vector<int> states = StatesUntilPrepared();
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Level()->GetMapConfigObject(), nullptr);
    // The whole list is compared, which also rules out a BattleError along the way.
    EXPECT_EQ(notices, (std::vector<std::string>{"BattleManagerInited", "EnterBattlePrepare"}));
}

// One way for loading to fail. The three flags go to WriteMap in this order, and each case below
// switches off exactly one of them, so the error has a single cause.
struct FailureCase {
    const char* name;
    bool scene, mapConfig, mapConfigAsset;
};

class LevelFailureTest : public ChessLevelTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LevelFailureTest, AFailedLoadRaisesBattleErrorAndStops) {
    const FailureCase& c = GetParam();
    WriteMap(c.scene, c.mapConfig, c.mapConfigAsset);
    // The capture begins before the level starts, so an error logged during its very first step is
    // included.
    Engine::LogCapture log;
    Start();
    ASSERT_TRUE(RunUntilState(ESceneState::Error)) << c.name;
    EXPECT_EQ(std::ranges::count(notices, std::string("BattleError")), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ChessLevel: the map"));
    // Ten further frames show that Error is a resting state: the level neither retries the load
    // nor goes on to prepare the battle.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(State(), static_cast<int>(ESceneState::Error));
    EXPECT_EQ(std::ranges::count(notices, std::string("EnterBattlePrepare")), 0);
}

INSTANTIATE_TEST_SUITE_P(Loads, LevelFailureTest,
                         ::testing::Values(FailureCase{"no scene bundle", false, true, true},
                                           FailureCase{"no map configuration bundle", true, false, true},
                                           FailureCase{"no map configuration asset", true, true, false}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "no scene bundle" becomes
                             // "no_scene_bundle".
                             std::string name = info.param.name;
                             std::ranges::replace(name, ' ', '_');
                             return name;
                         });

TEST_F(ChessLevelTest, TeardownRunsInItsOrderAndLeavesNothingBehind) {
    WriteMap();
    Start();
    ASSERT_TRUE(RunUntilState(ESceneState::PrepareGame));
    // Input is switched on first; otherwise the later check that it is off could pass without the
    // teardown doing anything.
    BattleDll::CGameInput::SetEnableInput(true);
    Engine::LogCapture log;
    CBattleLogic::GetInstance()->StopBattleLogic();
    // The line "notice BattleDestroy" is logged by the fixture's listener, which puts notices in
    // the same log as the level's own lines. One comparison can then prove that the notice falls
    // between clearing the replay data and clearing the entities.
    EXPECT_EQ(LinesFrom(log, "start Level Destroy"),
              (std::vector<std::string>{"start Level Destroy", "清理回访数据", "notice BattleDestroy",
                                        "清理所有实体开始", "清理所有实体结束", "end Level Destroy"}));
    EXPECT_EQ(CBattleLogic::GetInstance()->GetScene(), nullptr);
    EXPECT_FALSE(BattleDll::BattleManager::IsBattleValid());
    EXPECT_FALSE(BattleDll::CGameInput::GetEnableInput());
    EXPECT_EQ(Engine::GameObject::Find("chess_battle_config"), nullptr);
    // Only the runtime is stepped, since the level is already gone. The bundle list is read after
    // this frame, not straight after the stop.
    runtime.Frame();
    EXPECT_TRUE(LoadedBundles().empty());
    // Destroyed before its result: the replay was closed without its frame count.
    BattleDll::FC_BattleData info;
    ASSERT_TRUE(BattleDll::ReplayManager::LoadRecord(9, info));
    EXPECT_EQ(BattleDll::ReplayManager::GetFrameCount(), 0);
}

TEST_F(ChessLevelTest, TheResultStopsTheLevelAndSavesTheReplay) {
    WriteMap();
    StartAndPlay(OfflineRecord(), 20);
    // The tick count is taken before the result is raised and serves twice: as proof that the
    // battle stands still afterwards, and as the frame count expected in the replay.
    const int32_t ticks = BattleDll::BattleManager::GetLogicUpdateIndex();
    ASSERT_GT(ticks, 0);
    GameDll::GRenderEvent->OnGameResult.Raise();
    // No frame runs between raising the event and this check, so the level has to change its state
    // inside the event handler.
    EXPECT_EQ(State(), static_cast<int>(ESceneState::Result));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(BattleDll::BattleManager::GetLogicUpdateIndex(), ticks);
    CBattleLogic::GetInstance()->StopBattleLogic();
    BattleDll::FC_BattleData info;
    ASSERT_TRUE(BattleDll::ReplayManager::LoadRecord(9, info));
    // The replay is read after the stop and holds one frame per logic tick. A level destroyed
    // without a result leaves 0 here instead.
    EXPECT_EQ(BattleDll::ReplayManager::GetFrameCount(), ticks);
    EXPECT_EQ(info.m_Players.size(), 2u);
}

TEST_F(ChessLevelTest, ASecondBattleStopsTheFirstAndStartsClean) {
    WriteMap();
    // Plays the same record for the same number of frames and returns the tick count with a hash
    // of the battle state. Equal pairs mean that nothing from the first battle, such as leftover
    // time or units, reached the second.
    const auto play = [&] {
        StartAndPlay(OfflineRecord(), 20);
        return std::pair(BattleDll::BattleManager::GetLogicUpdateIndex(),
                         BattleDll::ComputeBattleStateHash(BattleDll::BattleManager::GetBattleTime()));
    };
    const auto first = play();
    // Holding this pointer keeps the first level's object alive, so the second cannot be created
    // at the same address and the comparison below is meaningful.
    const auto firstLevel = Level();
    Engine::LogCapture log;
    const auto second = play();
    EXPECT_NE(Level(), firstLevel);
    // The first info line of the second run belongs to the old level's teardown, so that begins
    // before the new level logs anything.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Info).front(), "start Level Destroy");
    EXPECT_EQ(std::ranges::count(notices, std::string("BattleDestroy")), 1);
    EXPECT_EQ(second, first);
}

TEST_F(ChessLevelTest, ACampaignBattleDataMessageIsRefusedWithPassLevelError) {
    WriteMap();
    BattleDll::BattleInMessage& messages = *BattleDll::BattleInMessage::GetInstance();
    // The request uses 42 and 1001, the fight id of the reply below and the number of one of its
    // players.
    messages.Send_CS_BattleData(42, 1001);
    // The record is copied and only its battle type is changed, from 1 to 0. The refusal can then
    // come only from the type.
    BattleDll::FC_BattleData campaign = *OfflineRecord(42).m_BattleData.m_FC_BattleData;
    campaign.m_BattleType = 0;
    WireTest::ReceivedPacket received(BattleDll::em_FC_BattleData,
                                      WireBody(BattleDll::em_FC_BattleData, campaign));
    Engine::LogCapture log;
    messages.Handle_SC_BattleData(*received.packet);
    // PassLevelError is the sole notice. BattleManagerInited is missing, so the message is refused
    // before a battle is set up.
    EXPECT_EQ(notices, std::vector<std::string>{"PassLevelError"});
    EXPECT_EQ(CBattleLogic::GetInstance()->GetScene(), nullptr);
    EXPECT_FALSE(BattleDll::BattleManager::IsBattleValid());
}

TEST_F(ChessLevelTest, AReplayLevelIsNeverRecordedAgain) {
    WriteMap();
    StartAndPlay(OfflineRecord(), 20);
    GameDll::GRenderEvent->OnGameResult.Raise();
    CBattleLogic::GetInstance()->StopBattleLogic();
    BattleDll::FC_BattleData info;
    ASSERT_TRUE(BattleDll::ReplayManager::LoadRecord(9, info));
    const auto replayFile = BattleDll::ReplayManager::GetRecordFileName(9);
    // The time is read after the first battle has been stopped and its replay loaded, so it
    // belongs to the finished file.
    const auto written = std::filesystem::last_write_time(replayFile);
    auto replay = OfflineRecord();
    replay.m_IsReplay = true;
    // Recording is left switched on deliberately: the replay flag alone must keep the file from
    // being written, even though this run also ends with a result.
    replay.m_OpenRecord = true;
    *replay.m_BattleData.m_FC_BattleData = info;
    StartAndPlay(replay, 20);
    ASSERT_TRUE(Level()->IsReplay());
    GameDll::GRenderEvent->OnGameResult.Raise();
    CBattleLogic::GetInstance()->StopBattleLogic();
    EXPECT_EQ(std::filesystem::last_write_time(replayFile), written);
}

}  // namespace
