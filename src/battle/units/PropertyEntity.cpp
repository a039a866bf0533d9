#include "battle/units/PropertyEntity.h"

namespace BattleDll {

void PropertyEntity::ChangeHP(std::int64_t hp) {
    m_HP = hp;
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
}

void PropertyEntity::OnHpChanged() {
    if (IRenderObject* render = GetRender())
        render->SetHpValue(GetHP(), GetMaxHP());
}

}  // namespace BattleDll
