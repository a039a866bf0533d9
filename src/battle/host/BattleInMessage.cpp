#include "battle/host/BattleInMessage.h"

#include "app/hotfix/HotFixSlot.h"

namespace BattleDll {

BattleInMessage* BattleInMessage::GetInstance() {
    static BattleInMessage instance;
    return &instance;
}

void BattleInMessage::AddMessage() {
    TM_HOTFIX_SLOT(BattleDll::BattleInMessage, AddMessage, this);
}

}  // namespace BattleDll
