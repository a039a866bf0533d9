// Trigger areas: a place a trigger skill marks for its keep time, giving the skill's buff to the enemies
// inside it and taking it back from those that leave, and from everyone when the area ends.
#include <algorithm>

#include "battle/units/Entity.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/buffs/Buff.h"
#include "battle/units/buffs/BuffManager.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "battle/units/skills/DamageCal.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
constexpr std::size_t kSpareRoom = 32;  // units made while an area lasts

Entity* EntityOf(std::int32_t id) {
    const ObjectManager* registry = IBattle::RunningRegistry();
    IEntity* entity = registry != nullptr ? registry->GetEntity(id) : nullptr;
    return entity != nullptr && !entity->IsDestroy() ? static_cast<Entity*>(entity) : nullptr;
}
}  // namespace

void TriggerObj::SetPlay(bool play) {
    PlayableEffectObj::SetPlay(play);
    m_TriggerObjState = TriggerObjState::Init;
    // The area lasts as long as its skill keeps casting.
    SetDuringTime(m_SkillBean != nullptr ? m_SkillBean->t_keep_time : 0);
    m_TriggerActors.clear();
    // Room for every unit of the battle and as many again, taken when the area is put into play and kept in
    // the pool, so its ticks allocate nothing and a reused area seldom has to grow.
    if (const ObjectManager* registry = IBattle::RunningRegistry()) {
        const std::size_t units = registry->GetCreatures().size() + kSpareRoom;
        if (m_Hits.capacity() < units)
            m_Hits.reserve(2 * units);
        if (m_TriggerActors.capacity() < units)
            m_TriggerActors.reserve(2 * units);
    }
}

void TriggerObj::Update(std::int32_t dt) {
    if (!IsPlay() || IsFinish())
        return;
    if (m_TriggerObjState == TriggerObjState::Init)
        m_TriggerObjState = TriggerObjState::Loop;
    OnCalHurt();
    PlayableEffectObj::Update(dt);  // finishing puts the area back into its pool
    if (IsFinish())
        OnFinish();
}

void TriggerObj::ReleaseActor(const AddBuffData& data) const {
    Entity* actor = EntityOf(data.m_ActorId);
    if (BuffManager* buffs = actor != nullptr ? actor->GetBuffManager() : nullptr)
        buffs->RemoveBuff(data.m_BuffInstanceId);  // a buff that already ended is not found
}

void TriggerObj::OnCalHurt() {
    if (m_SkillBean == nullptr)
        return;
    for (std::size_t i = m_TriggerActors.size(); i-- > 0;) {
        const Entity* actor = EntityOf(m_TriggerActors[i].m_ActorId);
        if (actor != nullptr && !actor->IsDead() && DamageCal::IsHitEnemy(m_HitTestData, actor))
            continue;
        ReleaseActor(m_TriggerActors[i]);
        m_TriggerActors.erase(m_TriggerActors.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The area spares the side of the unit that placed it.
    m_HitTestData.group = m_HurtInfo.m_Group;
    m_HitTestData.hitType = HurtParamType::SkillPosCircle;
    m_HitTestData.range = m_SkillBean->t_hurt_param0;
    m_HitTestData.pos = GetPosition();
    m_HitTestData.dir = GetForward();
    m_Hits.clear();
    DamageCal::HitEnemies(m_HitTestData, m_Hits, nullptr);
    if (m_SkillBean->t_buff_id == 0)
        return;
    for (Entity* hit : m_Hits) {
        const std::int32_t id = hit->GetId();
        const bool tracked = std::any_of(m_TriggerActors.begin(), m_TriggerActors.end(),
                                         [id](const AddBuffData& data) { return data.m_ActorId == id; });
        BuffManager* buffs = hit->GetBuffManager();
        if (tracked || buffs == nullptr)
            continue;
        if (const Buff* buff = buffs->AddBuff(BuffTemplate::createBuff(m_SkillBean->t_buff_id)))
            m_TriggerActors.push_back({id, buff->GetId()});
    }
}

void TriggerObj::OnFinish() {
    for (const AddBuffData& data : m_TriggerActors) ReleaseActor(data);
    m_TriggerActors.clear();
    m_Hits.clear();
    SetVisiable(false);
    m_TriggerObjState = TriggerObjState::AfterFinish;
}

void TriggerObj::PoolObj() {
    EffectObjPools::Triggers().PoolEffect(m_SkillBean ? m_SkillBean->t_id : 0, this);
    SetVisiable(false);
}

}  // namespace BattleDll
