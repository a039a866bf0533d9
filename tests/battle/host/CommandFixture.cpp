/*
 * Builds a running match in one constructor and leaves it ready for input commands. CommandBattle
 * starts the battle, hooks callbacks that append to its vectors, loads a painted grid and then
 * places the units, so a test can apply commands and read the effects from those vectors and from
 * each hero's cast list. The factory has to be set before the first unit is placed, because Place
 * casts what the registry returns to the test's own classes. The destructor ends the battle and
 * then takes back the global hooks.
 */
#include "CommandFixture.h"

#include <type_traits>

#include "SpaceFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/States.h"
#include "space/registry/ObjectManager.h"

namespace HostTest {

using namespace BattleDll;

CommandSkill::CommandSkill(int32_t castDist, int32_t opType) : m_Row(std::make_shared<t_skillBean>()) {
    m_Row->t_cast_dist = castDist;
    m_Row->t_skill_op_type = opType;
}

void CommandSkill::SetAtk(Entity* /*attacker*/) {
    // The attacker is ignored: the base setter gets the value the test chose, so no unit's stats
    // enter into it.
    Skill::SetAtk(attack);
}

void CommandHero::Attack(int32_t slot, const VInt3& forward, const VInt3& position, int32_t targetId) {
    // The base Attack is not called, so a cast leaves this record and nothing else.
    casts.push_back({slot, forward, position, targetId});
}

void CommandHero::AttackDir(int32_t slot, const VInt3& forward) {
    // The empty point tells this call apart from an Attack aimed at the origin.
    casts.push_back({slot, forward, std::nullopt, 0});
}

IEntity* CommandFactory::NewCreature(emEntityType type) {
    if (type == em_EntityType_PushHero)
        return new CommandHero();
    if (type == em_EntityType_Building)  // campaign buildings are made by the campaign, not the factory
        return new PassBuilding();
    return m_Base.NewCreature(type);
}

IEntity* CommandFactory::NewItem(emEntityType type) {
    return m_Base.NewItem(type);
}

IEffectObject* CommandFactory::NewEffObject(emEffType type) {
    return m_Base.NewEffObject(type);
}

std::shared_ptr<const t_buildingBean> BuildingRow() {
    auto row = std::make_shared<t_buildingBean>();
    row->t_size = 1000;
    row->t_base_hp = 1000;
    return row;
}

namespace {

template <typename T>
T* Place(ObjectManager& registry, emEntityType type, const VInt3& position, int32_t group) {
    auto* unit = static_cast<T*>(registry.NewCreature(type));
    unit->SetGroup(group);
    unit->SetId(registry.AssignClientId());
    unit->SetBaseHp(1000);
    // Decided at compile time, so SetBean is only required of types derived from Building.
    if constexpr (std::is_base_of_v<Building, T>)
        unit->SetBean(BuildingRow());
    unit->SetPosition(position);
    unit->InitInstance();
    unit->InitLevel(1);
    registry.AddPropertyEntity(unit);
    return unit;
}

CommandHero* PlaceHero(ObjectManager& registry, const VInt3& position, int32_t group) {
    auto* hero = Place<CommandHero>(registry, em_EntityType_PushHero, position, group);
    hero->SetBornPosition(position);
    // Slot 0 reaches 2000, exactly the gap between the two heroes at x 1500 and x 3500.
    hero->skills.RegisterSkill(std::make_unique<CommandSkill>(2000, 0), hero, 0);
    hero->skills.RegisterSkill(std::make_unique<CommandSkill>(6000, 3), hero, 1);
    return hero;
}

}  // namespace

CommandBattle::CommandBattle(ServerMode mode)
    : tables({{"t_itemBean", UnitsTest::ItemTable({{kPotion, 3, 1, 50, "", 30}, {kSword, 1, 4, 7, "", 80}})},
              {"t_threeOneBean",
               UnitsTest::ThreeOneTable({{1, 2, 3, 0, 5}, {2, 2, 4, 0, 6}, {3, 2, 5, 0, 7}})}}) {
    // Takes the place of the level that env installed, so the battle asks this one for the camera
    // yaw.
    LevelBridge::Install(camera);
    EntityFactory::Install();
    BattleData data;
    data.m_FC_BattleData = MakeStartData(9, 5u);
    BattleManager::Init(data, static_cast<int32_t>(mode), false, 1);
    ObjectManager::SetEntityFactory(&factory);
    if (mode == ServerMode::Local_InputEvent)
        BattleManager::StartLocalServer(nullptr, 0);
    BattleUiLink::SetEvents(events);
    // Must match the id of hero, which therefore has to stay the first unit placed.
    BattleUiLink::SetUIUnitIdSource([] { return 1; });
    events->OnShowTipLanId.AddFunction([this](const std::string& tip) { tips.push_back(tip); });
    events->OnSkillCastFinish.AddFunction([this](int32_t id) { castFinished.push_back(id); });
    // The picture runs from the highest row down: the mark is in string 12 counted from 0, which
    // is row 15 - 12 = 3.
    brush.Fill(16, 16);
    // One blocked cell: column 8, row 3.
    SpaceTest::Paint(brush, {"................", "................", "................", "................",
                             "................", "................", "................", "................",
                             "................", "................", "................", "................",
                             "........#.......", "................", "................", "................"});
    BattleManager::GetBattle()->GetGridManager()->OnLoadMap(&brush);
    ObjectManager& registry = Registry();
    hero = PlaceHero(registry, VInt3(1500, 0, 1500), 0);
    enemy = PlaceHero(registry, VInt3(3500, 0, 1500), 1);
    well = Place<SealEvilWell>(registry, em_EntityType_Well, VInt3(1500, 0, 4500), 1);
    building = Place<PassBuilding>(registry, em_EntityType_Building, VInt3(8500, 0, 8500), 0);
    item = static_cast<PickableItem*>(registry.NewItem(em_EntityType_Item));
    item->SetId(registry.AssignClientId());
    item->SetItemCfgId(kSword);
    item->SetItemCount(1);
    // Halfway between the hero at z 1500 and the well at z 4500, so 1500 from either.
    item->SetPosition(VInt3(1500, 0, 3000));
    item->InitInstance();
    registry.AddItem(item);
}

CommandBattle::~CommandBattle() {
    BattleManager::Destroy();
    BattleUiLink::SetEvents(nullptr);
    BattleUiLink::SetUIUnitIdSource(nullptr);
    // The registry holds a pointer to the factory member, which dies with this object, so it is
    // pointed back at the standard factory.
    ObjectManager::SetEntityFactory(&EntityFactory::Install());
}

}  // namespace HostTest
