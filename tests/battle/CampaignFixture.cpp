/*
 * Sets up a campaign battle for tests and puts single units into it. The table set is put together
 * first, then the constructor installs the factory, the recording render objects and the event
 * table, and the destructor ends the battle before it clears the shared hooks and flags. Units get
 * their row, group, id and render object before InitInstance, their level after it, and join the
 * registry last, so an update only meets a finished unit.
 */
#include "CampaignFixture.h"

#include <algorithm>

#include "battle/units/AI.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/RecordingRenderObject.h"
#include "config/DataManager.h"

namespace CampaignTest {

using namespace BattleDll;

std::vector<std::pair<std::string, std::string>> CampaignTables() {
    auto tables = UnitsTest::HeroTables();
    // The added rows are joined on as plain text, so the bundled text must end with a line break
    // and each added row must bring its own.
    tables.emplace_back("t_monsterBean", UnitsTest::ContentTable("t_monsterBean") +
                                             "5099,n,d,2002,30001,30002+x3+30003,1,7000,12,4\n");
    for (const char* name : {"t_smallMonsterBean", "t_propertyMonsterBean", "t_towerBean",
                             "t_propertyTowerBean", "t_heroBuildingBean", "t_languageENBean"})
        tables.emplace_back(name, UnitsTest::ContentTable(name));
    tables.emplace_back("t_buildingBean",
                        UnitsTest::ContentTable("t_buildingBean") +
                            "7009,building_name_7009,1,3,0,building_name_7009,model/gold_mine,"
                            "0+-1+5,0+180+0,1000,head/building,1500,1500,2000,200,0,6\n");
    tables.emplace_back("t_resBuildingBean",
                        UnitsTest::ContentTable("t_resBuildingBean") + "3,1,20,5000,model/worker_miner\n");
    tables.emplace_back("t_itemBean", UnitsTest::ContentTable("t_itemBean"));
    return tables;
}

namespace {

// A table in `extra` replaces the whole text of the same name, not single rows: passing
// t_monsterBean also drops row 5099 unless the new text repeats it. If `extra` names a table
// twice, the later one wins.
std::vector<std::pair<std::string, std::string>> WithExtra(
    std::vector<std::pair<std::string, std::string>> tables,
    const std::vector<std::pair<std::string, std::string>>& extra) {
    for (const auto& table : extra) {
        const auto same =
            std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == table.first; });
        if (same != tables.end())
            same->second = table.second;
        else
            tables.push_back(table);
    }
    return tables;
}

}  // namespace

// `tables` is declared before `battle`, so the rows are loaded before the battle is made and
// outlive it.
CampaignBattle::CampaignBattle(std::int32_t xCount, std::int32_t yCount, const std::vector<std::string>& rows,
                               const std::vector<std::pair<std::string, std::string>>& extraTables)
    : tables(WithExtra(CampaignTables(), extraTables)), battle(xCount, yCount, rows) {
    GameDll::DataManager::LoadLanguage("EN");
    EntityFactory::Install();
    RecordingRenderObject::Install();
    BattleUiLink::SetEvents(events);
    battle.registry.Init();
}

CampaignBattle::~CampaignBattle() {
    // The battle ends while the event table and the render hook are still set. The statics after
    // it would otherwise carry over into the next test of the process.
    UnitsTest::EndBattle(battle);
    PassHero::SetHeroBuildingSource(nullptr);
    GameDll::PassResBuilding::m_EnableWorker = true;
    BattleUiLink::SetEvents(nullptr);
    RecordingRenderObject::Uninstall();
}

PassHero* CampaignBattle::Hero(const VInt3& at, std::int64_t heroId, PassHero* made) {
    PassHero* hero = UnitsTest::SpawnHero<PassHero>(battle, em_EntityType_PassHero, heroId, at, 0, made);
    return hero;
}

PassMonsterHero* CampaignBattle::Boss(const VInt3& at, std::int64_t level, std::int64_t rowId) {
    auto* boss = static_cast<PassMonsterHero*>(battle.registry.NewCreature(em_EntityType_PassMonsterHero));
    boss->SetGroup(1);
    boss->SetId(battle.registry.AssignClientId());
    // The row is used unchecked, so `rowId` must exist in t_monsterBean; wave and wild monsters
    // read t_smallMonsterBean instead.
    const auto row = t_monsterBean::GetConfig(rowId);
    boss->SetBean(row);
    boss->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    boss->CreateRender(nullptr, PassHero::kResourceType);
    boss->SetPosition(at);
    boss->SetBornPosition(at);
    boss->InitInstance();
    boss->InitLevel(level);
    battle.registry.AddPropertyEntity(boss);
    return boss;
}

PassTower* CampaignBattle::Tower(const VInt3& at, std::int32_t group) {
    const auto row = t_towerBean::GetConfig(kTower);
    // The row's job picks the tower class, and the cast holds only because the battle type is
    // PassLevel.
    auto* tower = static_cast<PassTower*>(
        battle.registry.NewTower(static_cast<TowerType>(row->t_job), BattleType::PassLevel));
    tower->SetBean(row);
    tower->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    tower->SetGroup(group);
    tower->SetId(battle.registry.AssignClientId());
    tower->CreateRender(nullptr, 4);
    tower->SetPosition(at);
    tower->InitInstance();
    tower->InitLevel(1);
    auto ai = AICreator::CreateAI(static_cast<std::int32_t>(AIEnum::AIStand));
    ai->Init(tower);
    tower->UseAI(ai);
    tower->SetAutoRecAI(false);
    tower->SetEnableAI(true);
    battle.registry.AddPropertyEntity(tower);
    return tower;
}

void CampaignBattle::Tick() {
    // The clock moves first, so units update with the new time: the first tick from 0 runs at 40.
    battle.battleTime += 40;
    battle.registry.Update(40);
}

}  // namespace CampaignTest
