#include <gtest/gtest.h>

#include <vector>

#include "HostFixture.h"
#include "battle/host/FrameManager.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/LocalServer.h"

using namespace BattleDll;

namespace {

class InputEventSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleManager::StartLocalServer(nullptr, 0);
        BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
        battle = std::make_unique<HostTest::FixtureBattle>(data, ServerMode::Local_InputEvent);
    }
    /// The commands the next local frame carries.
    std::vector<std::unique_ptr<IInputEvent>> Sent() {
        env.AdvanceFrame(41);
        BattleManager::GetLocalServer()->Update();
        FramePtr frame = BattleManager::GetFrameManager()->LockFrameTurn();
        return frame ? std::move(frame->m_CmdList) : std::vector<std::unique_ptr<IInputEvent>>{};
    }
    HostTest::HostEnvironment env;
    std::unique_ptr<HostTest::FixtureBattle> battle;
};

TEST_F(InputEventSenderTest, BuildersFillTheirCommandsFields) {
    InputEventSender::OnSkillKeyInput(300, 1, kNoTargetId);
    InputEventSender::OnSkillJoystickInput(1, 2, VInt3(500, 123, -866));
    InputEventSender::SendOp_SetEnableAI(1, true);
    InputEventSender::SendOp_SetEnableAI(1, false);
    InputEventSender::SpawCard(1, 2, 3);
    InputEventSender::SendOp_BuyItem(1, -(1LL << 40));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 6u);
    const auto& key = static_cast<InputEvent_UseKeySkill&>(*sent[0]);
    EXPECT_EQ(key.m_Slot, 44);
    EXPECT_EQ(key.m_EntityId, 1);
    EXPECT_EQ(key.m_TargetId, kNoTargetId);
    const auto& joystick = static_cast<InputEvent_UseJoystickSkill&>(*sent[1]);
    EXPECT_EQ(joystick.m_Slot, 1);
    EXPECT_EQ(joystick.m_EntityId, 2);
    EXPECT_EQ(joystick.m_x, 500);
    EXPECT_EQ(joystick.m_y, -866);
    EXPECT_EQ(static_cast<InputEvent_SetEnableAI&>(*sent[2]).m_Enable, 1);
    EXPECT_EQ(static_cast<InputEvent_SetEnableAI&>(*sent[3]).m_Enable, 0);
    const auto& card = static_cast<InputEvent_SpawCard&>(*sent[4]);
    EXPECT_EQ(card.m_SeatId, 1);
    EXPECT_EQ(card.m_StationId, 3);
    EXPECT_EQ(card.m_CardId, 2);
    EXPECT_EQ(static_cast<InputEvent_BuyItem&>(*sent[5]).m_ItemCfgId, -(1LL << 40));
}

TEST_F(InputEventSenderTest, SkillsOfUnknownCastersAreNotSent) {
    InputEventSender::OnSkillKeyInput(0, 99, 1);
    InputEventSender::OnSkillJoystickInput(0, 99, VInt3(1, 0, 1));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InputEventSenderTest, NothingLeavesDuringAReplayOrWithoutALevel) {
    env.level->replay = true;
    InputEventSender::OnInputStopMove(1);
    InputEventSender::SendOp_Giveup(1001, 0);
    env.level->replay = false;
    env.level->hasLevel = false;
    InputEventSender::OnInputStopMove(1);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
