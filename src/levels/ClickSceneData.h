#pragma once
/// What one tap on the battle scene hit: the ray-cast hits, nearest first.
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/physics/Collider.h"

namespace GameDll {

class ClickSceneData {
public:
    std::vector<Engine::RaycastHit> m_Hits;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::ClickSceneData, "GameDll.ClickSceneData");
