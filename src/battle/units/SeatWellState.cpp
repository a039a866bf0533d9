/*
 * Drives the seat state of a push hero. Start attaches the chain effect, has OnLoadSeatWellEff
 * stretch it to the well, and announces the seat when the owner is the local player's unit; End
 * raises the stop notice and releases the effect. The handle in m_Eff links the three steps.
 */
#include "battle/units/SeatWellState.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"
#include "battle/units/SealEvilWell.h"

namespace BattleDll {

namespace {
// Yields null for a null owner or one that is no push hero, so callers test one pointer.
const PushHero* SeatedHero(const PropertyEntity* owner) {
    return dynamic_cast<const PushHero*>(owner);
}
}  // namespace

void State_SeatWell::Start(emEntityState prevState) {
    TM_HOTFIX_SLOT(BattleDll::State_SeatWell, Start, this, prevState);
    if (IRenderObject* render = m_Owner != nullptr ? m_Owner->GetRender() : nullptr) {
        m_Eff = render->AttachEffect(kChainEffect, false);
        // Must follow the attach, because the method returns at once while m_Eff is 0.
        OnLoadSeatWellEff();  // the render object places the chain once its model is there
    }
    if (m_Owner == nullptr || !BattleUiLink::IsUIUnit(m_Owner->GetId()))
        return;
    const PushHero* hero = SeatedHero(m_Owner);
    const SealEvilWell* well = hero != nullptr ? hero->GetSeatWell() : nullptr;
    // Listeners are told even when the hero has no well; they then receive kNoneId.
    BattleUiLink::Events().OnStartSeatWell.Raise(well != nullptr ? well->GetId() : kNoneId);
}

void State_SeatWell::OnLoadSeatWellEff() {
    TM_HOTFIX_SLOT(BattleDll::State_SeatWell, OnLoadSeatWellEff, this);
    const PushHero* hero = SeatedHero(m_Owner);
    const SealEvilWell* well = hero != nullptr ? hero->GetSeatWell() : nullptr;
    IRenderObject* render = hero != nullptr ? hero->GetRender() : nullptr;
    if (m_Eff == 0 || well == nullptr || render == nullptr)
        return;
    render->SetEffectEnds(m_Eff, hero->GetHitPoint(), well->GetHitPoint());
}

void State_SeatWell::End(emEntityState nextState) {
    TM_HOTFIX_SLOT(BattleDll::State_SeatWell, End, this, nextState);
    if (m_Owner == nullptr)
        return;
    if (BattleUiLink::IsUIUnit(m_Owner->GetId()))
        BattleUiLink::Events().OnStopSeatWell.Raise();
    if (IRenderObject* render = m_Owner->GetRender())
        render->ReleaseEffect(m_Eff);
    m_Eff = 0;
}

}  // namespace BattleDll
