/*
 * Feeds frames to a battle by hand, from packets or from the local server, and checks which of
 * them are played, when and in what order. Frames wait in the frame manager until an engine frame,
 * stood for by BattleManager::Update, plays a limited number as turns. The turns are counted by
 * GetLogicUpdateIndex, and each moves battle time on by 40 ms. The local server tests start that
 * server before the battle and move the clock through env.AdvanceFrame, since frame making depends
 * on elapsed time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostFixture.h"
#include "WireFixture.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleProgress.h"
#include "battle/host/FrameManager.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/LocalServer.h"
#include "battle/host/LockStep.h"
#include "battle/host/WireForms.h"
#include "framework/net/NetworkManager.h"

using namespace BattleDll;

namespace {

// Has no commands of its own; a test that needs input adds it before queuing the frame.
FramePtr EmptyFrame(uint32_t id) {
    FramePtr frame = Frame::MakeNew();
    frame->m_Id = id;
    return frame;
}

// GoogleTest builds a new fixture for each test, so the host environment exists before the test
// body starts a battle in it.
class LockStepTest : public ::testing::Test {
protected:
    // The mode decides how many turns one engine frame may play (20 for Net, 10 for
    // Local_InputEvent) and whether the local server makes frames.
    void StartBattle(ServerMode mode) {
        BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
        BattleManager::Init(data, static_cast<int32_t>(mode), false, 1);
    }
    // Needs a started battle, whose frame manager it fills with ids 0 to count - 1. Nothing is
    // played until the next Update, so a backlog larger than one engine frame's limit can be built
    // up.
    void Queue(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            BattleManager::GetFrameManager()->AddFrame(EmptyFrame(static_cast<uint32_t>(i)));
    }
    HostTest::HostEnvironment env;
};

// The frame manager is used here without a battle; OnCreate comes before the first frame is added.
TEST_F(LockStepTest, FramesPlayInArrivalOrderWhateverTheirIds) {
    FrameManager frames;
    frames.OnCreate();
    // The ids fall, repeat and skip, so neither sorting by id nor dropping duplicates could give
    // the expected 5, 3, 3, 9.
    for (uint32_t id : {5u, 3u, 3u, 9u}) frames.AddFrame(EmptyFrame(id));
    EXPECT_EQ(frames.FrameCount(), 4);
    std::vector<uint32_t> played;
    while (FramePtr frame = frames.LockFrameTurn()) played.push_back(frame->m_Id);
    EXPECT_EQ(played, (std::vector<uint32_t>{5, 3, 3, 9}));
    // LockFrameTurn returned null after the fourth frame, which ended the loop: the play index has
    // caught up with the 4 frames added.
    EXPECT_EQ(frames.PlayIndex(), 4);
    EXPECT_EQ(frames.GetUnPlayFps(), 0);
}

TEST_F(LockStepTest, OnlineAtMostTwentyTurnsPerEngineFrame) {
    StartBattle(ServerMode::Net);
    // Five more than the limit: the first update plays 20, the second the remaining 5, and the
    // third finds nothing to play.
    Queue(25);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 20);
    // 20 turns of 40 ms each.
    EXPECT_EQ(BattleManager::GetBattleTime(), 800);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 25);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 25);
}

TEST_F(LockStepTest, OfflineAtMostTenTurnsPerEngineFrame) {
    StartBattle(ServerMode::Local_InputEvent);
    // The same backlog as in the networked test, of which one offline update plays only 10.
    Queue(25);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 10);
}

TEST_F(LockStepTest, AFinishedBattlePlaysNoFurtherTurn) {
    StartBattle(ServerMode::Net);
    Queue(25);
    // The finish flag is set from inside a turn, while the frame's command is applied; that turn
    // still counts.
    BattleManager::GetBattle()->GetInputEventProcess()->SetHandler(
        emInputEvent_StopMove, [](IInputEvent&) { BattleManager::GetLockStep()->SetBattleFinish(true); });
    // This is the 26th frame in the queue: the first update plays 20 turns, the second the other 5
    // empty ones and this one. The gap between ids 24 and 30 plays no part.
    FramePtr stop = EmptyFrame(30);
    stop->AddCommand(CreateInputEvent(emInputEvent_StopMove));
    BattleManager::GetFrameManager()->AddFrame(std::move(stop));
    BattleManager::Update();
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 26);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 26);
}

TEST_F(LockStepTest, TestModePlaysOneTurnPerFortyMillisecondsOfRealTime) {
    StartBattle(ServerMode::Net);
    Queue(10);
    LockStep::TestMode = true;
    // 40 ms pay for one turn. The second update follows without the clock moving, so it plays
    // none, although 9 frames are waiting.
    env.AdvanceFrame(40);
    BattleManager::Update();
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 1);
    // 39 ms fall one short of a turn, and the 1 ms after them completes it, so time that bought no
    // turn is carried over to the next engine frame.
    env.AdvanceFrame(39);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 1);
    env.AdvanceFrame(1);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 2);
}

TEST_F(LockStepTest, CommandsActAfterTheirFramesTick) {
    StartBattle(ServerMode::Net);
    std::vector<int32_t> seenAt;
    BattleManager::GetBattle()->GetInputEventProcess()->SetHandler(
        emInputEvent_Move, [&](IInputEvent&) { seenAt.push_back(BattleManager::GetBattleTime()); });
    Queue(2);
    // As the third frame, its tick brings battle time to 3 * 40 = 120 ms before its commands run;
    // commands applied ahead of the tick would see 80. Two commands of one type must both arrive.
    FramePtr frame = EmptyFrame(2);
    frame->AddCommand(CreateInputEvent(emInputEvent_Move));
    frame->AddCommand(CreateInputEvent(emInputEvent_Move));
    BattleManager::GetFrameManager()->AddFrame(std::move(frame));
    BattleManager::Update();
    EXPECT_EQ(seenAt, (std::vector<int32_t>{120, 120}));
}

TEST_F(LockStepTest, FrameMessagesQueueAndMalformedOnesAreDroppedAlike) {
    StartBattle(ServerMode::Net);
    InputEvent_Move move;
    move.m_EntityId = 7;
    FramePtr frame = EmptyFrame(4);
    frame->AddCommand(CreateInputEvent(emInputEvent_StopMove));
    WfPacket* built = ZEL::NetworkManager::CreatePacket();
    built->InitWrite(4004);
    PacketWriter writer(*built);
    WriteFpsData(*frame, writer);
    built->Swap();
    // The bytes are held in a vector of their own, so the packet can be released before the cases
    // use them.
    const std::vector<uint8_t> body = WireTest::BodyOf(*built);
    built->DestroyClass();

    FrameManager& frames = *BattleManager::GetFrameManager();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool queued;
    };
    // A body starts with the frame id in four bytes, high byte first, then the command count in
    // two: 0, 0, 0, 9, 0, 0 is frame 9 without commands, and 0xFF, 0xFF announces 65535 commands
    // where the bytes hold one.
    const std::vector<Case> cases = {
        {"whole frame", body, true},
        {"empty frame", {0, 0, 0, 9, 0, 0}, true},
        {"cut inside the command", {body.begin(), body.end() - 1}, false},
        {"unknown command type", {0, 0, 0, 9, 0, 1, 0, 99, 0, 0, 0, 0}, false},
        {"count beyond the body", {0, 0, 0, 9, 0xFF, 0xFF, 0, 2, 0, 0, 0, 1}, false},
        {"no count", {0, 0, 0, 9}, false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that a refused body is seen to leave no partly read frame
        // in the queue.
        const int32_t before = frames.FrameCount();
        WireTest::ReceivedPacket received(4004, c.bytes);
        EXPECT_EQ(frames.AddFrame(*received.packet), c.queued) << c.name;
        EXPECT_EQ(frames.FrameCount(), before + (c.queued ? 1 : 0)) << c.name;
    }
    // The whole frame was the first case, so it is the first one out, with the id and the command
    // written above.
    FramePtr first = frames.LockFrameTurn();
    EXPECT_EQ(first->m_Id, 4u);
    ASSERT_EQ(first->m_CmdList.size(), 1u);
    EXPECT_EQ(first->m_CmdList[0]->m_type, emInputEvent_StopMove);
}

TEST_F(LockStepTest, AFrameListIsQueuedWholeOrNotAtAll) {
    StartBattle(ServerMode::Net);
    FrameManager& frames = *BattleManager::GetFrameManager();
    // A frame count of 2 in four bytes, then two frames of six bytes: ids 1 and 2, each with a
    // command count of 0.
    const std::vector<uint8_t> two = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0};
    WireTest::ReceivedPacket good(5000, two);
    EXPECT_TRUE(frames.AddFrameList(*good.packet));
    EXPECT_EQ(frames.FrameCount(), 2);
    // The second frame lacks its command count. The first is complete, yet it must not be queued
    // either, so the total stays at 2.
    const std::vector<uint8_t> cut = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2};
    WireTest::ReceivedPacket bad(5000, cut);
    EXPECT_FALSE(frames.AddFrameList(*bad.packet));
    EXPECT_EQ(frames.FrameCount(), 2);
}

// Adds nothing to the fixture; it gives the tests of locally made frames a suite name of their
// own.
class LocalServerTest : public LockStepTest {};

TEST_F(LocalServerTest, OneFramePerFullFortyMillisecondsAtMostTenPerEngineFrame) {
    BattleManager::StartLocalServer(nullptr, 0);
    StartBattle(ServerMode::Local_InputEvent);
    FrameManager& frames = *BattleManager::GetFrameManager();
    LocalServer& local = *BattleManager::GetLocalServer();
    // Exactly 40 ms is not enough: a frame is made only once more than 40 ms have gathered, which
    // the next single millisecond brings about.
    env.AdvanceFrame(40);
    local.Update();
    EXPECT_EQ(frames.FrameCount(), 0);
    env.AdvanceFrame(1);
    local.Update();
    EXPECT_EQ(frames.FrameCount(), 1);
    // 1 ms was left, so 501 ms are due. The limit of 10 frames uses up 400 of them.
    env.AdvanceFrame(500);
    local.Update();
    EXPECT_EQ(frames.FrameCount(), 11);
    // Without new time the remainder still pays for two frames, 101 to 61 to 21; 21 ms is too
    // little for a third.
    env.AdvanceFrame(0);
    local.Update();
    EXPECT_EQ(frames.FrameCount(), 13);  // 101 ms were left over
    local.Update();
    EXPECT_EQ(frames.FrameCount(), 13);
}

TEST_F(LocalServerTest, OfflineCommandsReachTheNextFrame) {
    BattleManager::StartLocalServer(nullptr, 0);
    StartBattle(ServerMode::Local_InputEvent);
    // Both commands are sent before any frame exists, so they travel together in frame 0 in the
    // order sent, which the casts below rely on.
    InputEventSender::SendOp_SetTarget(7, 9);
    InputEventSender::SendOp_Giveup(1001, 1);
    env.AdvanceFrame(41);
    BattleManager::GetLocalServer()->Update();
    FramePtr frame = BattleManager::GetFrameManager()->LockFrameTurn();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_Id, 0u);
    ASSERT_EQ(frame->m_InputCount, 2u);
    EXPECT_EQ(static_cast<InputEvent_SetTarget&>(*frame->m_CmdList[0]).m_TargetId, 9);
    EXPECT_EQ(static_cast<InputEvent_Giveup&>(*frame->m_CmdList[1]).m_PlayerId, 1001);
}

TEST_F(LocalServerTest, ANetworkedBattleTakesNoLocalFrame) {
    BattleManager::StartLocalServer(nullptr, 0);
    StartBattle(ServerMode::Net);
    // Offline, 100 ms would make two frames (100 to 60 to 20); here the server is running but adds
    // none.
    env.AdvanceFrame(100);
    BattleManager::GetLocalServer()->Update();
    EXPECT_EQ(BattleManager::GetFrameManager()->FrameCount(), 0);
}

TEST_F(LocalServerTest, AReplayFillsEveryPlaceUpToItsFrameCount) {
    // The recording holds only places 3 and 50; the places between them have to be filled with
    // frames that carry no move.
    std::vector<FramePtr> video;
    for (uint32_t id : {3u, 50u}) {
        FramePtr frame = EmptyFrame(id);
        frame->AddCommand(CreateInputEvent(emInputEvent_Move));
        video.push_back(std::move(frame));
    }
    BattleManager::StartLocalServer(&video, 100);
    StartBattle(ServerMode::Local_InputEvent);
    std::vector<int32_t> movesAt;
    BattleManager::GetBattle()->GetInputEventProcess()->SetHandler(emInputEvent_Move, [&](IInputEvent&) {
        // The index is already raised when a frame's commands run, so one less is the frame's
        // place.
        movesAt.push_back(BattleManager::GetLogicUpdateIndex() - 1);
    });
    // 40 steps of 400 ms leave time for far more than 101 frames, so the index stopping there
    // shows that the replay ends after places 0 to 100.
    for (int32_t frame = 0; frame < 40; ++frame) {
        env.AdvanceFrame(400);
        BattleManager::Update();
    }
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 101);
    EXPECT_EQ(movesAt, (std::vector<int32_t>{3, 50}));
}

TEST_F(LocalServerTest, UnpacedFramesArePlayedEachBeforeTheNextIsMadeAndNoneAfterTheResult) {
    BattleManager::StartLocalServer(nullptr, 0);
    StartBattle(ServerMode::Local_InputEvent);
    // The setting is static and would outlast this test; the destructor puts it back to 0 even
    // when an ASSERT returns early.
    struct Unpaced {
        Unpaced() { LocalServer::SetUnpacedFrames(10); }
        ~Unpaced() { LocalServer::SetUnpacedFrames(0); }
    } unpaced;
    InputEventProcess* process = BattleManager::GetBattle()->GetInputEventProcess();
    IBattleProgress* progress = BattleManager::GetBattle()->GetBattleProgress();
    ASSERT_NE(progress, nullptr);
    // A command sent while a turn plays (here: while the frame's commands are applied) reaches the next
    // frame, as when one frame is made an engine frame.
    std::vector<int32_t> targetsAt;
    std::vector<int32_t> giveUpsAt;
    process->SetHandler(emInputEvent_SetTarget, [&](IInputEvent&) {
        targetsAt.push_back(BattleManager::GetLogicUpdateIndex() - 1);
        InputEventSender::SendOp_Giveup(1001, 1);
    });
    process->SetHandler(emInputEvent_Giveup,
                        [&](IInputEvent&) { giveUpsAt.push_back(BattleManager::GetLogicUpdateIndex() - 1); });
    // Sent before the first frame, it is applied in frame 0, where its handler sends the give-up
    // that frame 1 carries.
    InputEventSender::SendOp_SetTarget(7, 9);
    env.AdvanceFrame(0);  // no frame time: the frames do not wait for it
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 10);
    EXPECT_EQ(BattleManager::GetFrameManager()->GetUnPlayFps(), 0);
    EXPECT_EQ(targetsAt, (std::vector<int32_t>{0}));
    EXPECT_EQ(giveUpsAt, (std::vector<int32_t>{1}));

    // The turn that ends the battle ends the engine frame's batch; each later engine frame plays one turn,
    // as before.
    process->SetHandler(emInputEvent_StopMove, [progress](IInputEvent&) {
        progress->OnFinishGame(static_cast<int32_t>(FinishReason::Time), 0);
    });
    InputEventSender::OnInputStopMove(5);
    BattleManager::Update();
    // Without the finish, the batch of 10 would have taken the index from 10 to 20.
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 11);
    BattleManager::Update();
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 12);
}

}  // namespace
