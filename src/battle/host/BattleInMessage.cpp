#include "battle/host/BattleInMessage.h"

namespace BattleDll {

BattleInMessage* BattleInMessage::GetInstance() {
    static BattleInMessage instance;
    return &instance;
}

void BattleInMessage::AddMessage() {}

}  // namespace BattleDll
