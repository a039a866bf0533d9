#pragma once
/// The presentation-side state of the running battle: the local player, the unit it controls, the layers a
/// scene click may hit and the throttle of the bag-full tip. The local player and the controlled unit are
/// kept as ids and looked up in the running battle on use, so they survive from one battle to the next
/// until set again and never reach into a battle that is gone.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattlePlayer.h"
#include "platform/core/Vector3.h"
#include "presentation/UEffect.h"

namespace BattleDll {
class PropertyEntity;
}

namespace GameDll {

class BattleRenderData {
public:
    /// Entity id of the unit the local player controls; 0 for none.
    static inline int32_t m_UIUnitId = 0;
    /// Layers a scene click may hit, while m_HasLayerMask is set; every layer otherwise.
    static inline int32_t m_LayerMask = 0;
    static inline bool m_HasLayerMask = false;
    /// Real time of the last bag-full tip, seconds.
    static inline float m_LastShowBagFullTipsTime = 0.0f;
    /// The floor-click marker, made on first use.
    static inline std::unique_ptr<UEffect> m_ClickFloorEff;

    /// Called by every level's Init: forgets the click marker (its render object tidies its own model).
    static void Init();
    /// Called by the networked modes' map-loaded step; does nothing.
    static void OnLoadMap() {}
    /// Called first in every level's Destroy: destroys the click marker.
    static void Destroy();
    /// Shows the click marker on the centre of grid cell (x, y), making it on first use.
    static void ShowClickEffect(int32_t x, int32_t y);
    /// The click marker; null until shown.
    static UEffect* GetClickFloorEff() { return m_ClickFloorEff.get(); }

    /// Makes a player the local one (by its id); null forgets the local player.
    static void SetCurPlayer(const std::shared_ptr<BattleDll::BattlePlayer>& player);
    /// Makes the player of that id the local one.
    static void SetCurPlayerId(int64_t playerId);
    /// The running battle's record of the local player; null without a battle or a local player.
    static std::shared_ptr<BattleDll::BattlePlayer> GetCurPlayer();

    /// Records the unit under the local player's control (by its id).
    static void SetUIUnit(int32_t id, BattleDll::PropertyEntity* unit);
    /// That unit in the running battle, or null.
    static BattleDll::PropertyEntity* GetUIUnit();
    /// Id of the unit the local player controls.
    static int32_t GetUIUnitId();
    /// True when the id is the local player's hero; false without a local player.
    static bool IsUIUnit(int32_t id);

    /// Raises the tip "bag_full_tips" for the local player's hero, at most once per 5 s of real time;
    /// nothing for another player's hero or without a local player.
    static void BagFullTips(int64_t heroBattlePlayerId);

    /// Clicks hit only the listed layers (at least one).
    static void SetLayerMask(const std::vector<int32_t>& layers);
    /// Clicks hit only that layer.
    static void SetLayerMask(int32_t layer);
    /// Clicks hit every layer again.
    static void ClearLayerMask();
    /// Casts the ray of the running battle camera's engine camera through the screen point (on the mask when
    /// one is set), and raises the battle's OnClickScene with every hit, nearest first (possibly none).
    static void OnClickGrid(Engine::Vector3 screenPos);

    /// Forgets the local player, the controlled unit, the mask and the tip throttle (tests, process reset).
    static void Reset();

private:
    static void LogLayerMask();

    static inline int64_t m_CurPlayerId = 0;
    static inline bool m_HasCurPlayer = false;
    /// The record last looked up, dropped with its battle.
    static inline std::weak_ptr<BattleDll::BattlePlayer> m_CurPlayer;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::BattleRenderData, "GameDll.BattleRenderData");
