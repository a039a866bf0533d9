#pragma once
/// The presentation-side state of the running battle: the local player, the unit it controls and the layers a
/// scene click may hit. Kept from one battle to the next until set again.
#include <cstdint>
#include <limits>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattlePlayer.h"
#include "platform/core/Vector3.h"

namespace GameDll {

class BattleRenderData {
public:
    /// The mask value meaning "no mask": clicks hit every layer.
    static constexpr int32_t kNoLayerMask = std::numeric_limits<int32_t>::min();

    /// The local player's battle record; none until a mode or the module sets it.
    static inline std::shared_ptr<BattleDll::BattlePlayer> m_CurPlayer;
    /// Entity id of the unit the local player controls.
    static inline int32_t m_UIUnitId = 0;
    /// Layers a scene click may hit; kNoLayerMask for all.
    static inline int32_t m_LayerMask = kNoLayerMask;

    /// Id of the unit the local player controls.
    static int32_t GetUIUnitId();
    /// Casts the ray of the running battle camera's engine camera through the screen point (on the mask when
    /// one is set), and raises the battle's OnClickScene with every hit, nearest first (possibly none).
    static void OnClickGrid(Engine::Vector3 screenPos);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::BattleRenderData, "GameDll.BattleRenderData");
