// The campaign's hero: states, attack choice, revival, pick-ups and clones.
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/HeroBuilding.h"
#include "battle/units/Heroes.h"
#include "battle/units/PickableItem.h"
#include "battle/units/States.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
// No state stands in both this list and the next one, so each is registered once.
constexpr emEntityState kPassStates[] = {em_EntityState_Idle, em_EntityState_Attack, em_EntityState_Dead,
                                         em_EntityState_InTrap};
constexpr emEntityState kGeneralStates[] = {em_EntityState_Move, em_EntityState_MovePos,
                                            em_EntityState_WaypointMove, em_EntityState_Transport};

constexpr std::int32_t kCloneScatter = 1000;  // clones appear within this many mm of the hero
constexpr std::int32_t kCloneAngularSpeed = 20000;

// One source serves all heroes. It is null until SetHeroBuildingSource runs, and CreateDuplex then
// gives its clones no building.
PassHero::HeroBuildingSource s_HeroBuildingSource = nullptr;
}  // namespace

void PassHero::SetHeroBuildingSource(HeroBuildingSource source) {
    s_HeroBuildingSource = source;
}

void PassHero::SetMoveSpeed(std::int32_t speed) {
    // The base takes the speed first and the render object, if there is one, gets the same value.
    // A render object attached later is not told from here.
    Hero::SetMoveSpeed(speed);
    if (IRenderObject* render = GetRender())
        render->SetMoveSpeed(speed);
}

void PassHero::InitState() {
    RegisterPassStates(*this, kPassStates, kGeneralStates, em_EntityState_Idle);
}

bool PassHero::AttackRange(Entity* defender) {
    // The switch is tested first: while it is off, FightDefender is not called and no attack is
    // chosen.
    return OpenPassActorAttackRange && FightDefender(defender, false);
}

void PassHero::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::PassHero, OnDead, this);
    const std::int32_t now = IBattle::RunningBattleTime();
    const bool hasBuilding = m_HeroBuilding != nullptr && !m_HeroBuilding->IsDestroy();
    // The revival time is absolute battle time and is set before the base's death handling runs. A
    // hero dying at 60000 whose building answers 8000 is due at 68000. With no building, or with a
    // destroyed one, kReviveDelay is added instead.
    SetAliveTime(now + (hasBuilding ? m_HeroBuilding->GetHeroAliveTime() : kReviveDelay));
    Hero::OnDead();
}

void PassHero::Alive() {
    TM_HOTFIX_SLOT(BattleDll::PassHero, Alive, this);
    ReviveInPlace();
}

void PassHero::SearchItem() {
    ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return;
    TryFirstItem(registry->GetEquips());
}

void PassHero::OnPickItem(PickableItem* item) {
    TM_HOTFIX_SLOT(BattleDll::PassHero, OnPickItem, this, item);
    const auto row = t_itemBean::GetConfig(item->GetItemCfgId());
    // The row is checked before anything is removed, so an item with an unknown id is logged and
    // stays on the map.
    if (!row) {
        Engine::Debug::LogError("道具配置表没有找到， item cfg id:" + std::to_string(item->GetItemCfgId()));
        return;
    }
    // Read before the item goes: removal destroys it.
    const std::int64_t cfgId = item->GetItemCfgId();
    const std::int64_t count = item->GetItemCount();
    if (ObjectManager* registry = IBattle::RunningRegistry())
        registry->RemoveItem(item, true);
    // Money and hit points take effect at once with the row's values. Other uses, Duplex included,
    // do not act here and are passed on as id and count.
    switch (static_cast<ItemEffType>(row->t_use)) {
        case ItemEffType::AddMoney:
        case ItemEffType::AddHp:
            OnUseEquip(row->t_use, row->t_use_value, row->t_use_value2);
            return;
        default:
            BattleUiLink::Events().OnAddItem.Raise(cfgId, count);  // the user interface keeps campaign items
            return;
    }
}

// The meaning of value depends on the use: an amount of money, hit points to add, or the number of
// clones. The text in value2 is read for Duplex alone.
void PassHero::OnUseEquip(std::int32_t use, std::int64_t value, const std::string& value2) {
    TM_HOTFIX_SLOT(BattleDll::PassHero, OnUseEquip, this, use, value, value2);
    switch (static_cast<ItemEffType>(use)) {
        case ItemEffType::AddMoney:
            if (IRenderObject* render = GetRender())
                render->PlayEffect(kGainEffect);
            BattleUiLink::Events().PickMoney.Raise(value);  // the UI keeps the money; the hero's stays
            return;
        case ItemEffType::AddHp:
            SetHpRuntime(GetHP() + value);  // no upper clamp and no notice, as the match heroes' items
            if (IRenderObject* render = GetRender())
                render->PlayEffect(kGainEffect);
            return;
        case ItemEffType::Duplex: {
            // The clones' life time is table text: anything but one decimal above 0 is logged and makes none.
            const auto time = BattleTool::ParseInts(value2, '+');
            // The text is split at '+', so "5000" gives one entry and passes, while "5000+3000"
            // gives two and is refused. The null test has to come first because the later tests
            // read the list.
            if (!time || time->size() != 1 || time->front() <= 0) {
                Engine::Debug::LogError("道具t_use_value2不是数字:" + value2);
                return;
            }
            CreateDuplex(static_cast<std::int32_t>(value), time->front());
            return;
        }
        default:
            return;
    }
}

void PassHero::CreateDuplex(std::int32_t num, std::int32_t time) {
    TM_HOTFIX_SLOT(BattleDll::PassHero, CreateDuplex, this, num, time);
    ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return;
    // A num of 0 or less makes no clone.
    for (std::int32_t i = 0; i < num; ++i) {
        // The cast is unchecked, so the entity type asked for here must be one that is made as a
        // PassHero.
        auto* clone = static_cast<PassHero*>(
            NewClone(*registry, em_EntityType_PassHero, GroupId::PushGroupId, kResourceType));
        // One failed clone ends the whole call; those made before it stay in the battle.
        if (clone == nullptr)
            return;
        clone->InitInstance();
        clone->SetForward(VInt3::forward);
        // The place is taken once and kept, so that the clone's position and its born position are
        // the same point.
        const VInt3 at = BattleTool::GetAroundPosition(kCloneScatter, GetPosition());
        clone->SetPosition(at);
        clone->SetBornPosition(at);
        clone->InitLevel(GetLevel());
        clone->SetAngularSpeed(kCloneAngularSpeed);
        clone->m_StateManager.ChangeState(em_EntityState_Idle);
        clone->SetVisiable(true);
        if (IRenderObject* render = clone->GetRender())
            render->ShowWeaponEff(false);
        // Slot for slot: after replacements the list's order is not the slots' order.
        for (const auto& skill : m_SkillManager.GetSkills())
            clone->RegisterSkill(skill->GetSkillCfgId(), skill->GetLevel(), skill->GetSlot());
        // The clone gets its life time after its skills are registered and before its AI is
        // switched on.
        ArmClone(*clone, time);
        clone->SetEnableAI(true);
        // The building is looked up by the job in this hero's row. A clone left without one falls
        // back to kReviveDelay in OnDead.
        const auto row = t_heroBean::GetConfig(GetBeanId());
        clone->SetHeroBuilding(s_HeroBuildingSource && row ? s_HeroBuildingSource(row->t_job) : nullptr);
        // No manager holds a clone: it leaves the battle when its death has played.
        if (auto* dead = dynamic_cast<State_PassDead*>(clone->m_StateManager.GetState(em_EntityState_Dead)))
            dead->SetLeavesRegistry(true);
        // Registration comes last, so the registry receives a clone that already has its level,
        // skills, life time and dead state set up.
        registry->AddPropertyEntity(clone);
    }
}

}  // namespace BattleDll
