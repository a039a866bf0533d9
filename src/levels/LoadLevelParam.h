#pragma once
/// The parameters of one map-scene load.
#include <cstdint>
#include <functional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

struct LoadLevelParam {
    /// Bundle path of the map scene.
    std::string m_MapAb;
    /// Load mode; every level passes 0.
    int32_t m_LoadMode = 0;
    /// Completion: true when the scene is loaded and active.
    std::function<void(bool)> m_OnLoadCall;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::LoadLevelParam, "GameDll.LoadLevelParam");
