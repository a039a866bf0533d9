#include "presentation/RenderEffManager.h"

#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

RenderEffManager* RenderEffManager::GetInstance() {
    static RenderEffManager instance;
    return &instance;
}

void RenderEffManager::Update() {
    TM_HOTFIX_SLOT(GameDll::RenderEffManager, Update, this);
}

}  // namespace GameDll
