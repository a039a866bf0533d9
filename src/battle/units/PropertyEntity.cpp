#include "battle/units/PropertyEntity.h"

#include "app/hotfix/HotFixSlot.h"

namespace BattleDll {

void PropertyEntity::ChangeHP(std::int64_t hp) {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, ChangeHP, this, hp);
    m_HP = hp;
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
}

void PropertyEntity::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, OnHpChanged, this);
    if (IRenderObject* render = GetRender())
        render->SetHpValue(GetHP(), GetMaxHP());
}

}  // namespace BattleDll
