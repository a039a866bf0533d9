// The battle host on a real fight TCP link to a loopback peer: commands leave as message 4003, the match
// progress tests the link every 120 s of play, and received messages reach the battle message handlers.
#include <gtest/gtest.h>

#include <vector>

#include "HostFixture.h"
#include "LoopbackPeer.h"
#include "WireFixture.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/FrameManager.h"
#include "battle/host/InputEventSender.h"
#include "framework/net/Net.h"
#include "framework/net/NetworkManager.h"

using namespace BattleDll;

namespace {

// Each test gets a fresh connection and a fresh battle. The environment is a member, so it exists
// before SetUp and is destroyed after TearDown.
class FightLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZEL::NetworkManager::Init();
        ZEL::NetworkManager::StartFightNetwork();
        ZEL::NetworkManager::InitTcpFightNet();
        ZEL::NetworkManager::ConnectTcpFightNet("127.0.0.1", peer.Port());
        peer.Accept();
        // The connection only makes progress inside Update, so frames are run until the link
        // reports Connected; a failure here skips the test body.
        ASSERT_TRUE(RunFramesUntil(ZEL::NetworkManager::Update,
                                   [] { return ZEL::NetworkManager::IsConnectFightState(Net::Connected); }));
        BattleInMessage::GetInstance()->AddMessage();
        BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
        BattleManager::Init(data, static_cast<int32_t>(ServerMode::Net), false, 1);
    }
    void TearDown() override {
        BattleManager::Destroy();
        ZEL::NetworkManager::Destroy();
        // The flag is static and would carry over into later tests if one stopped while it was
        // set.
        InputEventSender::m_bUseKcp = false;
    }
    /// Lets the link write out what it holds.
    static void Drain() {
        for (int i = 0; i < 20; ++i) ZEL::NetworkManager::Update();
    }

    HostTest::HostEnvironment env;
    LoopbackPeer peer;
};

TEST_F(FightLinkTest, CommandsLeaveAsMessage4003OnTheFightLink) {
    InputEventSender::OnInputStopMove(7);
    Drain();
    // 00 0E is the length, 14 bytes with itself included, 00 00 0F A3 is 4003, and the last four
    // bytes are the entity id 7.
    EXPECT_EQ(WireTest::Hex(peer.Receive(14)), "00 0E 00 00 0F A3 00 00 00 02 00 00 00 07");
    InputEventSender::m_bUseKcp = true;  // no KCP link in this build: nothing leaves
    InputEventSender::OnInputStopMove(8);
    InputEventSender::m_bUseKcp = false;
    InputEventSender::OnInputStopMove(9);
    Drain();
    // TCP keeps the order, so finding 9 directly behind 7 proves that the command for 8 was never
    // written.
    EXPECT_EQ(WireTest::Hex(peer.Receive(14)), "00 0E 00 00 0F A3 00 00 00 02 00 00 00 09");
}

TEST_F(FightLinkTest, TheProgressTestsTheLinkEvery120SecondsOfPlay) {
    // The 15000 ticks hold five spans of 3000, and 120 s over 3000 ticks is 40 ms a tick.
    for (int32_t tick = 0; tick < 25 + 126 + 15000; ++tick) BattleManager::LogicUpdate();
    Drain();
    const std::vector<uint8_t> tests = peer.Receive(5 * 12);
    for (int32_t i = 0; i < 5; ++i) {
        const std::vector<uint8_t> one(tests.begin() + 12 * i, tests.begin() + 12 * (i + 1));
        // 0F A9 is 4009. The index fills the last hex digit, so the tests count up from 0, and
        // this way of building the text works for single digits only.
        EXPECT_EQ(WireTest::Hex(one), "00 0C 00 00 0F A9 00 00 00 00 00 0" + std::to_string(i)) << i;
    }
}

TEST_F(FightLinkTest, ReceivedFramesAreQueuedAndOtherAnswersHandled) {
    // Turn 0 with one command: the count 1, then the type 2 and the entity id 7.
    peer.Send(::Frame(4004, {0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 7}));
    peer.Send(::Frame(4010, {0, 0, 0, 3}));
    // The second value, 9C 40, is port 40000, which must not be taken over.
    peer.Send(::Frame(4008, {0, 0, 0, 1, 0, 0, 0x9C, 0x40}));
    peer.Send(::Frame(4004, {0, 0, 0, 1, 0, 0}));
    // The frame for turn 1 was sent last, so once two frames are queued the messages between them
    // have been received too.
    ASSERT_TRUE(RunFramesUntil(ZEL::NetworkManager::Update,
                               [] { return BattleManager::GetFrameManager()->FrameCount() == 2; }));
    FramePtr first = BattleManager::GetFrameManager()->LockFrameTurn();
    // Has to hold before the first command is read below.
    ASSERT_EQ(first->m_InputCount, 1u);
    EXPECT_EQ(static_cast<InputEvent_StopMove&>(*first->m_CmdList[0]).m_EntityId, 7);
    EXPECT_EQ(BattleInMessage::GetInstance()->m_KcpPort, 0);  // the refused fast link changes nothing
}

}  // namespace
