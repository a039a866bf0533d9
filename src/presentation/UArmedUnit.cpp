/*
 * Stores a fighting unit's weapon effect switch and base facing and passes them on to the model's
 * agent when it has one.
 */
#include "presentation/UArmedUnit.h"

#include "app/hotfix/HotFixSlot.h"
#include "presentation/ModelHooks.h"

namespace GameDll {

void UArmedUnit::ShowWeaponEff(bool show) {
    TM_HOTFIX_SLOT(GameDll::UArmedUnit, ShowWeaponEff, this, show);
    m_ShowWeaponEff = show;
    // The waiting call reads the stored flag when it runs, so show followed by hide before loading
    // ends hidden.
    if (m_EntityAgent.Get() != nullptr)
        ShowWeaponEffImp();
    else
        AddLoadedCall([this] { ShowWeaponEffImp(); });
}

void UArmedUnit::SetBaseForward(Engine::Vector3 value) {
    TM_HOTFIX_SLOT_OF(GameDll::UArmedUnit, SetBaseForward, void(UArmedUnit::*)(Engine::Vector3), this, value);
    // A zero vector has no direction to face, so the earlier facing stays.
    if (value.sqrMagnitude() <= 0.0f)
        return;
    m_BaseForward = value;
    if (const ZEL::EntityAgent* agent = m_EntityAgent.Get())
        FaceTowards(agent->m_Base.Get(), value);
}

void UArmedUnit::ShowWeaponEffImp() {
    TM_HOTFIX_SLOT(GameDll::UArmedUnit, ShowWeaponEffImp, this);
    const ZEL::EntityAgent* agent = m_EntityAgent.Get();
    if (agent == nullptr)
        return;
    // Groups are held weakly; those already gone are skipped.
    for (const Engine::WeakRef<weapon_eff>& group : agent->m_WeaponEffs)
        if (weapon_eff* eff = group.Get())
            eff->Show(m_ShowWeaponEff);
}

Engine::Vector3 UArmedUnit::GetWeaponFirePoint() {
    TM_HOTFIX_SLOT(GameDll::UArmedUnit, GetWeaponFirePoint, this);
    return SlotPoint(ZEL::EntitySlotType::FireSlot, m_FireSlot);
}

}  // namespace GameDll
