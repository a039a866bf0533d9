// The message group list and the battle logic holder.
#include <gtest/gtest.h>

#include "app/shell/MessageManager.h"
#include "battle/host/BattleInMessage.h"
#include "levels/CBattleLogic.h"
#include "platform/core/Debug.h"

namespace {
using Engine::LogLevel;

// Counts AddMessage calls, so a test can tell whether registering a group also makes the group add
// its own messages.
class CountingGroup : public GameDll::IMessage {
public:
    void AddMessage() override { ++added; }
    int added = 0;
};

class MessageManagerTest : public ::testing::Test {
protected:
    // The list is static and holds raw pointers, and the tests put stack objects into it. Clearing
    // it here keeps dangling pointers out of the next test, which also expects to start from an
    // empty list.
    void TearDown() override { GameDll::MessageManager::m_MsgList.clear(); }
};

TEST_F(MessageManagerTest, InitMessageRegistersAndAppends) {
    CountingGroup first;
    CountingGroup second;
    GameDll::MessageManager::InitMessage(&first);
    // A null group is skipped without leaving a gap: the list ends up as first, second.
    GameDll::MessageManager::InitMessage(nullptr);
    GameDll::MessageManager::InitMessage(&second);
    EXPECT_EQ(first.added, 1);
    EXPECT_EQ(GameDll::MessageManager::m_MsgList, (std::vector<GameDll::IMessage*>{&first, &second}));
}

TEST_F(MessageManagerTest, RegMessagesAddsTheBattleGroupAndUnregEmptiesTheList) {
    GameDll::MessageManager::RegMessages();
    ASSERT_EQ(GameDll::MessageManager::m_MsgList.size(), 1u);
    EXPECT_EQ(GameDll::MessageManager::m_MsgList[0], BattleDll::BattleInMessage::GetInstance());
    Engine::LogCapture log;
    GameDll::MessageManager::UnregMessages();
    EXPECT_TRUE(GameDll::MessageManager::m_MsgList.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MessageManager UnregMessages"));
}

// Appends one letter per call to a string that the test owns. The record therefore outlives the
// level, which is released when the battle logic drops it.
class RecordingLevel : public GameDll::IBattleScene {
public:
    explicit RecordingLevel(std::string& record) : m_Record(record) {}
    void Update() override { m_Record += "U"; }
    void LateUpdate() override { m_Record += "L"; }
    void Destroy() override { m_Record += "D"; }
    void OnDrawGizmos() override { m_Record += "G"; }

private:
    std::string& m_Record;
};

TEST(CBattleLogicTest, ForwardsToTheCurrentLevelAndStopsItOnce) {
    auto* logic = GameDll::CBattleLogic::GetInstance();
    EXPECT_EQ(logic, GameDll::CBattleLogic::GetInstance());
    // No level is set at this point, so these three calls have to return without one.
    logic->Update();
    logic->LateUpdate();
    logic->StopBattleLogic();
    std::string record;
    logic->SetScene(std::make_shared<RecordingLevel>(record));
    EXPECT_EQ(logic->GetScene()->GetStage(), 1);
    EXPECT_FALSE(logic->GetScene()->IsReplay());
    logic->Update();
    logic->LateUpdate();
    logic->OnDrawGizmos();
    Engine::LogCapture log;
    // Two shutdown calls in a row give one D in the record and one start/end pair in the log,
    // because the second finds no scene left.
    logic->Destroy();
    logic->StopBattleLogic();
    EXPECT_EQ(record, "ULGD");
    EXPECT_EQ(logic->GetScene(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"start CBattleLogic Destroy", "end CBattleLogic Destroy"}));
}

TEST(CBattleLogicTest, SetSceneReplacesWithoutStopping) {
    auto* logic = GameDll::CBattleLogic::GetInstance();
    std::string first;
    std::string second;
    logic->SetScene(std::make_shared<RecordingLevel>(first));
    logic->SetScene(std::make_shared<RecordingLevel>(second));
    logic->Update();
    // The logic object is shared between tests, so the level must be stopped here; it holds a
    // reference to a local string.
    logic->StopBattleLogic();
    // The replaced level is dropped without a Destroy call, so its record stays empty, while the
    // current level gets U from Update and D from the stop.
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "UD");
}

}  // namespace
