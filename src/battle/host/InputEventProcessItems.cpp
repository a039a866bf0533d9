// Handlers of the hero's bag, money, skills and the pick-one-of-three offers.
#include <string>

#include "battle/host/InputEventProcess.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Hero.h"
#include "battle/units/PickableItem.h"
#include "battle/units/SkillManager.h"
#include "battle/units/ThreeOneManager.h"
#include "config/tables/SkillTables.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {

// Handle_UseItem accepts only items whose t_type has this value; others stay in the bag unchanged.
constexpr int32_t kUsableItemType = 3;

// Called straight on the result of a lookup or cast, which may be null; the handlers touch the
// entity only after this returned true.
bool IsValid(const Entity* entity) {
    return BattleTool::IsEntityValide(entity, 0);
}

// A missing entity and one that is not a hero end in the same log line, since a dynamic_cast of
// null is null.
Hero* AsHero(Entity* entity, int32_t entId) {
    auto* hero = dynamic_cast<Hero*>(entity);
    if (hero == nullptr)
        Engine::Debug::Log("not find hero, entId:" + std::to_string(entId));
    return hero;
}

// A filled cell of a slot, else null.
BagCell* FilledCell(const Hero& hero, int32_t slot) {
    // A cell can exist and still be empty: a config id of 0 marks that.
    BagCell* cell = hero.GetHeroBag().GetEquipBySlot(slot);
    return cell != nullptr && cell->m_EquipCfgId != 0 ? cell : nullptr;
}

}  // namespace

// Money is taken last, after the item is in the bag, so a full bag or a refused AddEquip costs
// nothing. With 500 money and a cost of 300 the hero keeps 200.
void InputEventProcess::Handle_BuyItem(int32_t entId, int64_t item_cfg_id) {
    Hero* hero = AsHero(FindCreature(entId), entId);
    if (hero == nullptr)
        return;
    const int64_t money = hero->GetMoney();
    const auto row = t_itemBean::GetConfig(item_cfg_id);
    if (row == nullptr)
        return;
    // Exact money is enough: 300 buys an item that costs 300, 299 does not.
    if (money < row->t_cost) {
        Engine::Debug::Log("money not , total:" + std::to_string(money) +
                           " cost:" + std::to_string(row->t_cost));
        return;
    }
    HeroBag& bag = hero->GetHeroBag();
    const int32_t slot = bag.GetEmptySlot();
    if (slot < 0 || !bag.AddEquip(slot, item_cfg_id, 1))
        return;
    hero->SetMoney(money - row->t_cost);
}

void InputEventProcess::Handle_SellItem(int32_t entId, int32_t slot) {
    Hero* hero = AsHero(FindCreature(entId), entId);
    if (hero == nullptr)
        return;
    // The cell's config id is needed for the price, so the row is looked up before RemoveEquip
    // empties the slot. The hero gets the full t_cost, and only when the removal succeeded.
    const BagCell* cell = FilledCell(*hero, slot);
    if (cell == nullptr)
        return;
    const int64_t money = hero->GetMoney();
    const auto row = t_itemBean::GetConfig(cell->m_EquipCfgId);
    if (row == nullptr)
        return;
    if (hero->GetHeroBag().RemoveEquip(slot))
        hero->SetMoney(money + row->t_cost);
}

// Applies the item's effect, then takes one from the stack: a count of 3 becomes 2 and stays, a
// count of 1 becomes 0 and the slot is cleared.
void InputEventProcess::Handle_UseItem(int32_t entId, int32_t slot) {
    Hero* hero = AsHero(FindCreature(entId), entId);
    if (hero == nullptr)
        return;
    BagCell* cell = FilledCell(*hero, slot);
    if (cell == nullptr || cell->m_Count <= 0)
        return;
    const auto row = t_itemBean::GetConfig(cell->m_EquipCfgId);
    if (row == nullptr || row->t_type != kUsableItemType)
        return;
    hero->OnUseEquip(row->t_use, row->t_use_value, row->t_use_value2);
    // Copied before RemoveEquip, because the event below still needs the slot after the cell may
    // have been emptied.
    const int32_t cellSlot = cell->m_SlotId;
    cell->m_Count -= 1;
    if (cell->m_Count <= 0)
        hero->GetHeroBag().RemoveEquip(slot);
    if (BattleUiLink::IsUIUnit(entId))
        BattleUiLink::Events().OnUseEquip.Raise(entId, cellSlot);
}

void InputEventProcess::Handle_PickItemBox(int32_t entityId, int32_t itemBoxId) {
    auto* hero = dynamic_cast<Hero*>(FindActor(entityId));
    if (!IsValid(hero))
        return;
    // No null test is needed here: the hero was found through this same battle and registry.
    ObjectManager* registry = m_Battle->GetObjectManager();
    auto* item = dynamic_cast<PickableItem*>(registry->GetItem(itemBoxId));
    if (item == nullptr)
        return;
    // The range itself is already too far: with a pick range of 1500, a distance of 1499 picks the
    // item up and 1500 does not.
    if (VInt3::Distance2D(hero->GetPosition(), item->GetPosition()).i >= item->GetPickRange())
        return;
    HeroBag& bag = hero->GetHeroBag();
    const int32_t slot = bag.GetEmptySlot();
    const bool local = BattleUiLink::IsUIUnit(entityId);
    // The box stays on the map when the bag is full. All clients run this, but only the one
    // showing this unit sees the tip.
    if (slot == -1) {
        if (local)
            BattleUiLink::Events().OnShowTipLanId.Raise("bag_full");
        return;
    }
    bag.AddEquip(slot, item->GetItemCfgId(), item->GetItemCount());
    if (local)
        BattleUiLink::Events().OnPickItem.Raise(item->GetItemCfgId(), slot, item->GetItemCount(), entityId);
    // Removal comes last because the bag and the event still read the item above.
    registry->RemoveItem(item, true);
}

void InputEventProcess::Handle_SkillLevelUp(int32_t entityId, int32_t slot) {
    auto* hero = dynamic_cast<Hero*>(FindActor(entityId));
    if (!IsValid(hero) || hero->GetSkillLevelUpPoint() <= 0)
        return;
    SkillManager* skills = hero->GetSkillManager();
    Skill* skill = skills != nullptr ? skills->GetSkillBySlot(slot) : nullptr;
    if (skill == nullptr || !skill->CanLevelUp())
        return;
    // LevelUp takes the new level, not a step: a skill at level 2 is raised with 3. One point is
    // then paid, which the test above made sure is there.
    skill->LevelUp(skill->GetLevel() + 1);
    skills->SubLevelUpPoint(1);
    if (BattleUiLink::IsUIUnit(entityId))
        BattleUiLink::Events().OnSkillLevelUp.Raise(entityId, slot);
}

// Does nothing when no offer manager is running or the hero is not valid; the choice itself is
// resolved by ApplyProperty.
void InputEventProcess::Handle_ThreeOne(int32_t entityId, int32_t chooseIndex) {
    auto* hero = dynamic_cast<Hero*>(FindCreature(entityId));
    ThreeOneManager* offers = ThreeOneManager::GetRunning();
    if (IsValid(hero) && offers != nullptr)
        offers->ApplyProperty(hero, chooseIndex);
}

void InputEventProcess::Handle_RollThreeOne(int32_t entityId) {
    if (ThreeOneManager* offers = ThreeOneManager::GetRunning())
        offers->RollThreeOne(entityId);
}

}  // namespace BattleDll
