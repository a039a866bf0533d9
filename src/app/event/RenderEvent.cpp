/*
 * Builds the callback table with a do-nothing handler in each field, so raising a field without
 * listeners needs no null check. SharedNoop makes the handler on first use, and the field keeps it
 * both as its first list entry and as the one to restore when its list becomes empty. Tables
 * therefore have separate lists but share the no-op handles.
 */
#include "app/event/RenderEvent.h"

namespace GameDll {

namespace {
// One no-op per field, made once per process: every table built later starts with the very same handlers.
template <int Field, class FieldCallback>
const typename FieldCallback::Handler& SharedNoop() {
    // Field is unused in the body but gives each field its own static: OnShowTip (7) and
    // OnShowTipLanId (34) have the same signature and would otherwise share one handle. Being
    // local to the function, the static is ready even when a table is built during static
    // initialisation, as GRenderEvent is.
    static const typename FieldCallback::Handler noop = FieldCallback::MakeNoop();
    return noop;
}
}  // namespace

// Numbers must stay unique among fields of one signature; a new field can take 40. Callbacks have
// no default constructor, so a field left out here does not compile. Members initialise in
// declaration order, which this list follows.
RenderEvent::RenderEvent()
    : OnNetStateChanged(SharedNoop<0, decltype(OnNetStateChanged)>()),
      OnFightNetStateChanged(SharedNoop<1, decltype(OnFightNetStateChanged)>()),
      OnCallFunction(SharedNoop<2, decltype(OnCallFunction)>()),
      OnBattleResult(SharedNoop<3, decltype(OnBattleResult)>()),
      OnCameraDirty(SharedNoop<4, decltype(OnCameraDirty)>()),
      OnWellDead(SharedNoop<5, decltype(OnWellDead)>()),
      OnChangeSceneResult(SharedNoop<6, decltype(OnChangeSceneResult)>()),
      OnShowTip(SharedNoop<7, decltype(OnShowTip)>()),
      OnGameResult(SharedNoop<8, decltype(OnGameResult)>()),
      OnPassStageFail(SharedNoop<9, decltype(OnPassStageFail)>()),
      OnBattlePrepareTimeChanged(SharedNoop<10, decltype(OnBattlePrepareTimeChanged)>()),
      OnPassStageSuccess(SharedNoop<11, decltype(OnPassStageSuccess)>()),
      OnPassKillMonster(SharedNoop<12, decltype(OnPassKillMonster)>()),
      OnLoadingProChanged(SharedNoop<13, decltype(OnLoadingProChanged)>()),
      OnBuildingAddResChanged(SharedNoop<14, decltype(OnBuildingAddResChanged)>()),
      PickMoney(SharedNoop<15, decltype(PickMoney)>()),
      OnAddItem(SharedNoop<16, decltype(OnAddItem)>()),
      OnChangeBuff(SharedNoop<17, decltype(OnChangeBuff)>()),
      OnHeroBagAddItem(SharedNoop<18, decltype(OnHeroBagAddItem)>()),
      OnHeroBagRemoveItem(SharedNoop<19, decltype(OnHeroBagRemoveItem)>()),
      OnSkillIndicatorRed(SharedNoop<20, decltype(OnSkillIndicatorRed)>()),
      OnSkillCastFinish(SharedNoop<21, decltype(OnSkillCastFinish)>()),
      OnLoadedHero(SharedNoop<22, decltype(OnLoadedHero)>()),
      AddMiniMap(SharedNoop<23, decltype(AddMiniMap)>()),
      RemoveMiniMap(SharedNoop<24, decltype(RemoveMiniMap)>()),
      OnHeroDead(SharedNoop<25, decltype(OnHeroDead)>()),
      OnShowSeatWell(SharedNoop<26, decltype(OnShowSeatWell)>()),
      OnStopSeatWell(SharedNoop<27, decltype(OnStopSeatWell)>()),
      OnStartSeatWell(SharedNoop<28, decltype(OnStartSeatWell)>()),
      OnShowActiveCamp(SharedNoop<29, decltype(OnShowActiveCamp)>()),
      OnShowActiveWell(SharedNoop<30, decltype(OnShowActiveWell)>()),
      OnBuildStateChangeed(SharedNoop<31, decltype(OnBuildStateChangeed)>()),
      OnClickMiniMapNode(SharedNoop<32, decltype(OnClickMiniMapNode)>()),
      OnPickItem(SharedNoop<33, decltype(OnPickItem)>()),
      OnShowTipLanId(SharedNoop<34, decltype(OnShowTipLanId)>()),
      OnSkillLevelUp(SharedNoop<35, decltype(OnSkillLevelUp)>()),
      OnUseEquip(SharedNoop<36, decltype(OnUseEquip)>()),
      OnLevelUp(SharedNoop<37, decltype(OnLevelUp)>()),
      OnThreeOneTimeout(SharedNoop<38, decltype(OnThreeOneTimeout)>()),
      OnThreeOneChange(SharedNoop<39, decltype(OnThreeOneChange)>()) {}

}  // namespace GameDll
