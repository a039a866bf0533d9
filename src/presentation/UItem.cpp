/*
 * Looks up an item's state machine and agent when its model is placed, and switches its look by
 * firing a stored trigger.
 */
#include "presentation/UItem.h"

#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

bool UItem::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UItem, LoadShowObjImp, this, obj);
    // A refused placement leaves both references as they were.
    if (!UEntity::LoadShowObjImp(obj))
        return false;
    m_Animator = obj->GetComponentInChildren<Engine::Animator>(true);
    m_EntityAgent = obj->GetComponent<ZEL::EntityAgent>();
    if (ZEL::EntityAgent* agent = m_EntityAgent.Get())
        agent->m_Id = m_Id;
    return true;
}

void UItem::SwitchShow(const std::string& renderName) {
    TM_HOTFIX_SLOT(GameDll::UItem, SwitchShow, this, renderName);
    m_AnimationCond = renderName;
    if (IsObjectLoaded())
        OnSwitchShowImp();
    else
        AddLoadedCall([this] { OnSwitchShowImp(); });
}

void UItem::OnSwitchShowImp() {
    TM_HOTFIX_SLOT(GameDll::UItem, OnSwitchShowImp, this);
    if (Engine::Animator* animator = m_Animator.Get())
        animator->SetTrigger(m_AnimationCond);
}

}  // namespace GameDll
