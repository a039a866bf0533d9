#pragma once
/// Scene layers of render and ray-cast masks.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "app/util/EnumNames.h"

namespace GameDll {

enum class GameLayer : int32_t {
    Default = 0,
    TransparentFX = 1,
    IgnoreRaycast = 2,
    Water = 4,
    UI = 5,
    Floor = 9,
    Building = 10,
    ClickAble = 11,
    UI3D = 12,
    Tower = 13,
    Char = 14,
    TowerBase = 15,
    Hidden = 31,
};

/// Mask of the UI layer, used by every UI hit test of the gesture readers.
inline constexpr int32_t kUILayerMask = 1 << static_cast<int32_t>(GameLayer::UI);

}  // namespace GameDll

template <>
struct EnumTraits<GameDll::GameLayer> {
    static constexpr std::string_view TypeName = "GameDll.GameLayer";
    static std::vector<EnumMember> Members() {
        return {{0, "Default"}, {1, "TransparentFX"}, {2, "IgnoreRaycast"}, {4, "Water"}, {5, "UI"},
                {9, "Floor"},   {10, "Building"},     {11, "ClickAble"},    {12, "UI3D"}, {13, "Tower"},
                {14, "Char"},   {15, "TowerBase"},    {31, "Hidden"}};
    }
};

TM_HOTFIX_TYPE_NAME(GameDll::GameLayer, "GameDll.GameLayer");
