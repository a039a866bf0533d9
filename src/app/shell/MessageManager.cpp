/*
 * Registers message handler groups and remembers them in one process-wide list. RegMessages hands
 * the battle group to InitMessage, which lets it add its handlers before listing it.
 */
#include "app/shell/MessageManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleInMessage.h"
#include "platform/core/Debug.h"

namespace GameDll {

void MessageManager::RegMessages() {
    TM_HOTFIX_SLOT(GameDll::MessageManager, RegMessages, nullptr);
    InitMessage(BattleDll::BattleInMessage::GetInstance());
}

void MessageManager::InitMessage(IMessage* msg) {
    TM_HOTFIX_SLOT(GameDll::MessageManager, InitMessage, nullptr, msg);
    if (msg == nullptr) {
        return;
    }
    // A group passed in twice adds its handlers twice and is listed twice.
    msg->AddMessage();
    m_MsgList.push_back(msg);
}

void MessageManager::UnregMessages() {
    TM_HOTFIX_SLOT(GameDll::MessageManager, UnregMessages, nullptr);
    m_MsgList.clear();
    Engine::Debug::Log("MessageManager UnregMessages");
}

}  // namespace GameDll
