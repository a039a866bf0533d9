/*
 * Implements heroes: their setup from table rows, their skills, bag and item pickups, and the
 * making of clones. SetBean must come first, because properties, skills and the model are all read
 * from the row it stores; InitInstance then builds properties and bag, skills and finally the base
 * part. Attribute getters add bag and pick-one-of-three bonuses to the levelled value at each
 * call, so changes to either show at once. Pickups run from SearchItem through TryPickItem to
 * OnPickItem, which applies the item or puts it in the bag.
 */
#include "battle/units/Hero.h"

#include <charconv>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/AI.h"
#include "battle/units/MatchTally.h"
#include "battle/units/PickableItem.h"
#include "battle/units/SkillManager.h"
#include "battle/units/ThreeOneManager.h"
#include "battle/units/skills/Skill.h"
#include "battle/units/skills/SkillTemplate.h"
#include "config/CellParsing.h"
#include "config/tables/SkillTables.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/grid/GridEntity.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kDefaultPointHeight = 500;  // fire and hit point height without a model value
}  // namespace

// These helpers accept a null model, so a hero whose model row was not found still has usable
// values. Here zero counts as unset, while a negative speed is passed through.
std::int32_t ModelValues::MoveSpeed(const t_modelBean* model) {
    return model && model->t_move_speed != 0 ? model->t_move_speed : 1000;
}

// Unlike speed and radius, a negative time also falls back to the default.
std::int32_t ModelValues::DamageTime(const t_modelBean* model) {
    return model && model->t_damage_time > 0 ? model->t_damage_time : 500;
}

std::int32_t ModelValues::Radius(const t_modelBean* model) {
    return model && model->t_radius != 0 ? model->t_radius : 1000;
}

// The height decides for both parts: a row with a height of 0 gets the default point and its
// forward offset is not used.
VInt3 ModelValues::FirePoint(const t_modelBean* model) {
    if (model == nullptr || model->t_fire_point_y == 0)
        return VInt3(0, kDefaultPointHeight, 0);
    return VInt3(0, model->t_fire_point_y, model->t_fire_point_z);
}

VInt3 ModelValues::HitPoint(const t_modelBean* model) {
    if (model == nullptr || model->t_hit_point == 0)
        return VInt3(0, kDefaultPointHeight, 0);
    return VInt3(0, model->t_hit_point, 0);
}

// A missing row is logged and returned as null, so the result must be checked or passed to helpers
// that accept null.
std::shared_ptr<const t_modelBean> ModelValues::Find(std::int64_t modelId) {
    auto model = t_modelBean::GetConfig(modelId);
    if (!model)
        Engine::Debug::LogError("模型配置表没有找到， model id:" + std::to_string(modelId));
    return model;
}

// Passes a base and an add value for each property to the unit. When the row is missing, the unit
// is left unchanged and null is returned.
std::shared_ptr<const t_propertyHeroBean> InitHeroProperties(PropertyEntity& unit, std::int64_t cfgId) {
    auto row = t_propertyHeroBean::GetConfig(cfgId);
    if (!row) {
        Engine::Debug::LogError("属性配置表没有找到， property id:" + std::to_string(cfgId));
        return row;
    }
    unit.SetBaseProperty(PropertyType::base_hp, row->t_base_hp, row->t_add_hp);
    unit.SetBaseProperty(PropertyType::base_intelligence, row->t_base_intelligence, row->t_add_intelligence);
    unit.SetBaseProperty(PropertyType::base_agile, row->t_base_agile, row->t_add_agile);
    unit.SetBaseProperty(PropertyType::base_strength, row->t_base_strength, row->t_add_strength);
    unit.SetBaseProperty(PropertyType::base_spell_resistance, row->t_base_spellresistance,
                         row->t_add_spellresistance);
    unit.SetBaseProperty(PropertyType::base_armor, row->t_base_armor, row->t_add_armor);
    unit.SetMoveSpeed(row->t_move_speed);
    return row;
}

// The normal skill goes to slot 0 and the listed ones follow from slot 1 by their place in the
// text. Skills become owned by the manager once registered.
void RegisterRowSkills(Entity& unit, SkillManager& skills, std::int64_t normalSkillId,
                       const std::string& skillIds, std::int64_t level) {
    // A repeated registration is only logged; the skills are still registered below.
    if (skills.GetSkillCount() > 0)
        Engine::Debug::LogError("重复注册技能");
    if (auto normal = SkillTemplate::prepareSkill(normalSkillId, level))
        skills.RegisterSkill(std::move(normal), &unit, 0);
    if (skillIds.empty())
        return;
    std::int32_t slot = 1;
    for (std::string_view part : GameDll::SplitCellText(skillIds, '+')) {
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        // Both checks are needed: "12a" parses as 12 without an error, and only the end position
        // shows the leftover letter.
        if (error != std::errc() || end != part.data() + part.size())
            Engine::Debug::LogError("技能id不是数字:" + std::string(part));
        else if (auto skill = SkillTemplate::prepareSkill(id, level))
            skills.RegisterSkill(std::move(skill), &unit, slot);
        // The slot advances for entries that failed too. In "101+x+103" the middle entry is logged
        // and 103 still lands in slot 3, so one bad id does not shift the skills after it.
        ++slot;
    }
}

void Hero::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::Hero, Destroy, this);
    // The base teardown runs while the skills still exist; they are released after it.
    MoveableCreature::Destroy();
    m_SkillManager.ClearSkills();
}

void Hero::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::Hero, Update, this, dt);
    // Skills advance after the creature, so they see the state this tick has already produced.
    MoveableCreature::Update(dt);
    m_SkillManager.Update(dt);
}

// RegisterSkills is virtual, so a subclass can supply other skills while the order around it stays
// the same. The choice is reserved last, once the skills are in place.
void Hero::InitSkills() {
    m_SkillManager.Init();
    RegisterSkills();
    ReserveSkillChoice();
}

void Hero::RegisterSkills() {
    if (m_Bean)
        RegisterRowSkills(*this, m_SkillManager, m_Bean->t_normal_skill_id, m_Bean->t_skill_id, 1);
}

void Hero::RegisterSkill(std::int64_t skillCfgId, std::int64_t level, std::int32_t slot) {
    // The new skill is prepared before the old one is removed. An id that yields no skill
    // therefore leaves the slot as it was.
    std::unique_ptr<Skill> skill = SkillTemplate::prepareSkill(skillCfgId, level);
    if (!skill)
        return;
    m_SkillManager.RemoveSkillInSlot(slot);
    m_SkillManager.RegisterSkill(std::move(skill), this, slot);
    ReserveSkillChoice();
}

// The casting methods and AttackFinish pass this hero and its own manager to SkillCasts, which
// holds the casting rules.
void Hero::Attack(std::int32_t slot, const VInt3& forward, const VInt3& position, std::int32_t targetId) {
    SkillCasts::BySlot(*this, m_SkillManager, slot, forward, position, targetId);
}

void Hero::AttackDir(std::int32_t slot, const VInt3& forward) {
    SkillCasts::ByDirection(*this, m_SkillManager, slot, forward);
}

void Hero::Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
    SkillCasts::BySkill(*this, m_SkillManager, skill, dir, pos, defender);
}

void Hero::AttackFinish(AttackFinishReason reason) {
    SkillCasts::Finish(*this, m_SkillManager, reason);
}

// Without a row the properties are skipped, but the bag is still created, since the attribute
// getters read it.
void Hero::InitHeroParts() {
    if (m_Bean)
        InitProperties(m_Bean->t_property);
    m_Bag.OnCreate(this, kBagSize);
}

void Hero::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::Hero, InitInstance, this);
    // Properties and bag come before the skills, and the base initialisation comes last, when both
    // are ready.
    InitHeroParts();
    InitSkills();
    MoveableCreature::InitInstance();
}

void Hero::CreateRender(Engine::GameObject* obj, std::int32_t resType) {
    (void)obj;
    // Type, id and model are read here, so they must be set beforehand. A missing model gives an
    // empty resource name.
    SetResource(RenderObjectMaker::Create(resType, m_EntityType, GetId(),
                                          m_ModelBean ? m_ModelBean->t_model_res : ""));
}

void Hero::SetBean(std::shared_ptr<const BeanBase> bean) {
    // A row of another type casts to null, which also clears the model; the hero then initialises
    // without row properties or row skills.
    m_Bean = std::dynamic_pointer_cast<const t_heroBean>(bean);
    m_ModelBean = m_Bean ? ModelValues::Find(m_Bean->t_model) : nullptr;
}

void Hero::OnDead() {
    // The bonus does not survive death. It is cleared before the base handling, so totals read
    // there no longer contain it.
    m_ThreeOnePropertyData.Reset();
    MoveableCreature::OnDead();
}

// The first matching reason wins: a silenced hero whose skill is still cooling down gets Silence.
// IsCooldown returning true means the skill is ready.
AttackFailedReason Hero::CanAttack(Skill* skill) {
    if (skill == nullptr)
        return AttackFailedReason::UnregisterSkill;
    if (m_IsInSilence)
        return AttackFailedReason::Silence;
    return skill->IsCooldown() ? AttackFailedReason::Success : AttackFailedReason::NotCoolDown;
}

bool Hero::TryPickItem(PickableItem* item) {
    TM_HOTFIX_SLOT(BattleDll::Hero, TryPickItem, this, item);
    if (item == nullptr)
        return false;
    // Owner id 0 means the item is free. Otherwise it goes to its owner, or to anyone once the
    // item allows that.
    if (item->GetOwnerId() != 0 && item->GetOwnerId() != GetId() && !item->IsAllCanPick())
        return false;
    // Height is ignored, and an item exactly at the reach distance is still too far.
    if (VInt3::Distance2D(GetPosition(), item->GetPosition()).i >= kPickReach)
        return false;
    OnPickItem(item);
    // OnPickItem may have removed the item, so it is not touched from here on. The tally and the
    // true result count the pickup even when a full bag gave the hero nothing.
    MatchTally::OnItemPicked(GetGroup());
    return true;
}

VInt3 Hero::GetHitPoint() const {
    // The offset is local to the model; the matrix carries it to the hero's place in the world.
    return GetMatrix4X4() * ModelValues::HitPoint(m_ModelBean.get());
}

VInt3 Hero::GetFirePoint() const {
    // This offset has a forward part as well, so the point swings round with the hero's facing.
    return GetMatrix4X4() * ModelValues::FirePoint(m_ModelBean.get());
}

// Two ids are needed because the bag keeps its bonuses under the plain names and the
// pick-one-of-three data under the base_ names. For example, a levelled 120 with 30 from the bag
// and 10 from the pick gives 160. Swapping the ids would read the wrong entries.
std::int64_t Hero::Total(std::int64_t levelled, PropertyType bagId, PropertyType pickId) const {
    return levelled + m_Bag.GetPropertyData().GetProperty(bagId) + m_ThreeOnePropertyData.GetProperty(pickId);
}

// Critical values take the bag bonus only; the pick-one-of-three data is not added.
std::int64_t Hero::GetBaoJi() const {
    return MoveableCreature::GetBaoJi() + m_Bag.GetPropertyData().GetProperty(PropertyType::baoji);
}

std::int64_t Hero::GetBaoJiLv() const {
    return MoveableCreature::GetBaoJiLv() + m_Bag.GetPropertyData().GetProperty(PropertyType::baojilv);
}

std::int64_t Hero::GetIntelligence() const {
    return Total(MoveableCreature::GetIntelligence(), PropertyType::intelligence,
                 PropertyType::base_intelligence);
}

std::int64_t Hero::GetAgile() const {
    return Total(MoveableCreature::GetAgile(), PropertyType::agile, PropertyType::base_agile);
}

std::int64_t Hero::GetStrength() const {
    return Total(MoveableCreature::GetStrength(), PropertyType::strength, PropertyType::base_strength);
}

std::int64_t Hero::GetSpellResistance() const {
    return Total(MoveableCreature::GetSpellResistance(), PropertyType::spell_resistance,
                 PropertyType::base_spell_resistance);
}

std::int64_t Hero::GetArmor() const {
    return Total(MoveableCreature::GetArmor(), PropertyType::armor, PropertyType::base_armor);
}

std::int64_t Hero::GetMaxHP() const {
    return Total(MoveableCreature::GetMaxHP(), PropertyType::maxHp, PropertyType::base_hp);
}

void Hero::InitProperties(std::int64_t cfgId) {
    // The row is kept because GetWarningDist falls back to its attack range.
    m_PropertyBean = InitHeroProperties(*this, cfgId);
}

std::int32_t Hero::GetWarningDist() const {
    // A positive distance set explicitly wins. Otherwise the attack range applies, or the stored
    // value when there is no property row.
    if (m_WarningDist > 0 || !m_PropertyBean)
        return m_WarningDist;
    return m_PropertyBean->t_attack_range;
}

void Hero::SearchItem() {
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    // Only the hero's own cell is searched, so an item just across the cell border is not found
    // even when it is within reach.
    const GridEntity* bucket = grid->GetEntity(m_GridX, m_GridY);
    if (bucket == nullptr)
        return;
    TryFirstItem(bucket->GetItems());
}

// Handles at most one item per call: the first item entry ends the search, whether it was picked
// up, refused or already destroyed.
void Hero::TryFirstItem(const std::vector<IEntity*>& entries) {
    for (IEntity* entry : entries) {
        if (entry == nullptr || entry->GetObjectType() != em_EntityType_Item)
            continue;
        // The static cast relies on the type check above, as the factory makes a PickableItem for
        // that kind.
        if (!entry->IsDestroy())
            TryPickItem(static_cast<PickableItem*>(entry));
        // Returning here also keeps the loop from walking on through a list that a pickup may have
        // changed.
        return;
    }
}

void Hero::OnPickItem(PickableItem* item) {
    TM_HOTFIX_SLOT(BattleDll::Hero, OnPickItem, this, item);
    const auto row = t_itemBean::GetConfig(item->GetItemCfgId());
    // Without a row the item's use is unknown, so it is logged and the item is not removed.
    if (!row) {
        Engine::Debug::LogError("道具配置表没有找到， item cfg id:" + std::to_string(item->GetItemCfgId()));
        return;
    }
    ObjectManager* registry = IBattle::RunningRegistry();
    const auto removeItem = [registry, item] {
        if (registry != nullptr)
            registry->RemoveItem(item, true);
    };
    switch (static_cast<ItemEffType>(row->t_use)) {
        case ItemEffType::AddMoney:
        case ItemEffType::AddHp:
            // The item leaves the world before its effect runs, and from here only the row is
            // read, not the item.
            removeItem();
            OnUseEquip(row->t_use, row->t_use_value, std::string());
            return;
        case ItemEffType::ThreeOne:
            removeItem();
            // The item is used up even when no bonus manager is running.
            if (ThreeOneManager* bonus = ThreeOneManager::GetRunning())
                bonus->RollThreeOne(GetId());
            return;
        default:
            // A kind the bag already holds, or a full bag: the item is used up without effect.
            if (m_Bag.GetEquipByCfgId(item->GetItemCfgId()) == nullptr && m_Bag.HasEmptySlot())
                OnPutBag(item->GetItemCfgId(), item->GetItemCount());
            // Removal comes last in this branch because the bag step still reads the id and count
            // from the item.
            removeItem();
            return;
    }
}

// Returns false when no slot can take the item. A kind already in the bag reuses its slot even if
// the others are full.
bool Hero::OnPutBag(std::int64_t cfgId, std::int64_t count) {
    std::int32_t slot = -1;
    if (const BagCell* same = m_Bag.GetEquipByCfgId(cfgId)) {
        slot = same->m_SlotId;
    } else {
        const auto& cells = m_Bag.GetItems();
        // The slot test in the condition stops the loop at the first free cell. A cell is free
        // when it is null or its id is 0, so with cells 0 and 1 filled and cell 2 holding id 0,
        // slot 2 is taken.
        for (std::size_t i = 0; i < cells.size() && slot < 0; ++i)
            if (!cells[i] || cells[i]->m_EquipCfgId == 0)
                slot = static_cast<std::int32_t>(i);
    }
    if (slot < 0)
        return false;
    m_Bag.AddEquip(slot, cfgId, count);
    return true;
}

// Applies an item effect directly, without looking at the bag. Kinds not handled here return
// early, so they play no gain effect.
void Hero::OnUseEquip(std::int32_t use, std::int64_t value, const std::string& value2) {
    TM_HOTFIX_SLOT(BattleDll::Hero, OnUseEquip, this, use, value, value2);
    switch (static_cast<ItemEffType>(use)) {
        case ItemEffType::AddMoney:
            SetMoney(GetMoney() + value);
            break;
        case ItemEffType::AddHp:
            SetHpRuntime(GetHP() + value);  // no upper clamp and no notice: an item may overfill
            break;
        case ItemEffType::Duplex: {
            // The clone lifetime is table text; text that is no number is logged and summons nothing, alike
            // on every client.
            const auto time = BattleTool::ParseInts(value2, '+');
            // Exactly one number is accepted: "5000" passes, while "5000+1" parses to two values
            // and is rejected like plain text.
            if (!time || time->size() != 1) {
                Engine::Debug::LogError("道具t_use_value2不是数字:" + value2);
                return;
            }
            CreateDuplex(static_cast<std::int32_t>(value), time->front());
            return;
        }
        default:
            return;
    }
    if (IRenderObject* render = GetRender())
        render->PlayEffect(kGainEffect);
}

// Makes a configured copy but does not call InitInstance, so properties, bag and skills are not
// yet set when it returns. Null means that the row was missing or no hero could be made.
Hero* Hero::NewClone(ObjectManager& registry, emEntityType type, std::int32_t group,
                     std::int32_t resourceType) const {
    // The row is looked up before anything is created, so a missing one leaves no half-built
    // creature in the registry.
    const auto row = t_heroBean::GetConfig(GetBeanId());
    if (!row) {
        Engine::Debug::LogError("英雄配置表没有找到， hero id:" + std::to_string(GetBeanId()));
        return nullptr;
    }
    // The cast gives null both when the registry made nothing and when the kind is not a hero
    // class.
    auto* clone = dynamic_cast<Hero*>(registry.NewCreature(type));
    if (clone == nullptr)
        return nullptr;
    clone->SetBean(row);
    clone->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    clone->SetGroup(group);
    clone->SetId(registry.AssignClientId());
    // Comes after the row and id are set, because CreateRender reads the model and the id.
    clone->CreateRender(nullptr, resourceType);
    return clone;
}

void Hero::ArmClone(Hero& clone, std::int32_t lifeTime) const {
    constexpr std::int32_t kCloneWarningFactor = 3;  // clones look three times as far as their hero
    if (std::shared_ptr<AIBase> stand = AICreator::CreateAI(static_cast<std::int32_t>(AIEnum::AIStand))) {
        // The behaviour is bound to the clone before ownership moves to it; the pointer is empty
        // after the move. If no behaviour is made, the lifetime and distance below still apply.
        stand->Init(&clone);
        clone.UseAI(std::move(stand));
    }
    clone.SetWillDeadTime(lifeTime);
    // Uses this hero's effective distance, which may be its attack range: 6000 here gives the
    // clone 18000.
    clone.SetWarningDist(kCloneWarningFactor * GetWarningDist());
}

}  // namespace BattleDll
