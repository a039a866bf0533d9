#pragma once
/// The one table through which the core tells the presentation and the hot-update module what happened.
/// Raisers call a field synchronously on the main thread; every field starts with its shared no-op.
#include <cstdint>
#include <memory>
#include <string>

#include "app/event/RenderEventCallback.h"

namespace BattleDll {
class BattleResultData;
class Entity;
}  // namespace BattleDll

namespace GameDll {

class RenderEvent {
public:
    template <class Signature>
    using Callback = RenderEventCallback<Signature>;

    /// Every field holds its process-wide no-op.
    RenderEvent();

    /// Main server link state (`Net::EConnectState`: 0 post-connecting, 2 connected, 99 disconnected).
    Callback<void(int32_t state)> OnNetStateChanged;
    /// Fight server link state, same values.
    Callback<void(int32_t state)> OnFightNetStateChanged;
    /// Named notice to the module; the second argument is always "" from the core, the result is ignored.
    Callback<std::string(const std::string& _func, const std::string& _param)> OnCallFunction;
    /// Match result of a networked battle.
    Callback<void(const BattleDll::BattleResultData& rst)> OnBattleResult;
    /// Carried for the module.
    Callback<void()> OnCameraDirty;
    /// A well has fallen.
    Callback<void()> OnWellDead;
    /// Carried for the module.
    Callback<void(int32_t rst, int32_t sceneId)> OnChangeSceneResult;
    /// Carried for the module.
    Callback<void(const std::string& tips)> OnShowTip;
    /// The result has been accepted; the networked level listens.
    Callback<void()> OnGameResult;
    /// Campaign stage lost.
    Callback<void()> OnPassStageFail;
    /// Milliseconds spent in the preparation phase so far (at most 5000).
    Callback<void(int32_t time)> OnBattlePrepareTimeChanged;
    /// Campaign stage won, and whether it was a boss fight.
    Callback<void(int32_t stage, bool fightBoss)> OnPassStageSuccess;
    /// A campaign monster was killed: always small from the core, its table id and level.
    Callback<void(bool isSmall, int64_t monsterCfgId, int64_t level)> OnPassKillMonster;
    /// Carried for the module.
    Callback<void(float pro, const std::string& info)> OnLoadingProChanged;
    /// A campaign resource building produced: its table id and the amount.
    Callback<void(int64_t buildingCfgId, int64_t count)> OnBuildingAddResChanged;
    /// Money gained by the campaign hero.
    Callback<void(int64_t moneyCount)> PickMoney;
    /// Item added to the campaign hero: table id and count.
    Callback<void(int64_t cfgId, int64_t count)> OnAddItem;
    /// Buff change of an entity: added template id (or 0), removed or replaced template id (or 0).
    Callback<void(int32_t entId, int64_t addedBuffId, int64_t removedBuffId)> OnChangeBuff;
    /// The local hero's bag slot was filled.
    Callback<void(int32_t entityId, int32_t slot)> OnHeroBagAddItem;
    /// The local hero's bag slot was emptied.
    Callback<void(int32_t entityId, int32_t slot)> OnHeroBagRemoveItem;
    /// Tint the skill-aim indicator red or back; the indicator listens.
    Callback<void(bool red)> OnSkillIndicatorRed;
    /// The local player released a skill; the skill joystick listens.
    Callback<void(int32_t entId)> OnSkillCastFinish;
    /// The local hero's model has loaded.
    Callback<void(int32_t entId)> OnLoadedHero;
    /// A map unit appeared; the minimap listens.
    Callback<void(BattleDll::Entity* ent)> AddMiniMap;
    /// A map unit is gone; the minimap listens.
    Callback<void(BattleDll::Entity* ent)> RemoveMiniMap;
    /// A hero died.
    Callback<void(int32_t v)> OnHeroDead;
    /// Carried for the module.
    Callback<void(int32_t wellId)> OnShowSeatWell;
    /// The local hero stopped channelling at a well.
    Callback<void()> OnStopSeatWell;
    /// The local hero started channelling at a well.
    Callback<void(int32_t wellId)> OnStartSeatWell;
    /// Carried for the module.
    Callback<void(int32_t campId)> OnShowActiveCamp;
    /// Carried for the module.
    Callback<void(int32_t wellId)> OnShowActiveWell;
    /// A building cools down (1) or is ready again (0).
    Callback<void(int32_t buildId, int32_t state)> OnBuildStateChangeed;
    /// A minimap icon was clicked: entity type tag and id.
    Callback<void(int32_t entityType, int32_t entId)> OnClickMiniMapNode;
    /// The current player's hero picked up an item: table id, bag slot, count, hero id.
    Callback<void(int64_t itemCfgId, int32_t slot, int64_t count, int32_t heroId)> OnPickItem;
    /// Show the text of a language id as a tip.
    Callback<void(const std::string& lanId)> OnShowTipLanId;
    /// The skill in a slot levelled up.
    Callback<void(int32_t entId, int32_t slot)> OnSkillLevelUp;
    /// The item in a bag slot was used.
    Callback<void(int32_t entId, int32_t slot)> OnUseEquip;
    /// The local hero levelled up.
    Callback<void(int32_t entId)> OnLevelUp;
    /// The pick-one-of-three offer of an entity expired.
    Callback<void(int32_t entId)> OnThreeOneTimeout;
    /// An entity has a new pick-one-of-three offer.
    Callback<void(int32_t entId)> OnThreeOneChange;
};

/// The process's one callback table, made before any raiser runs. `RenderAPI::GRenderEvent` names the same
/// table; code below the facade (the framework's links, the table store, the battle space) reaches it here.
/// Raisers and listeners read it at each use, so a table the module puts in place takes effect at once.
inline std::shared_ptr<RenderEvent> GRenderEvent = std::make_shared<RenderEvent>();

}  // namespace GameDll
