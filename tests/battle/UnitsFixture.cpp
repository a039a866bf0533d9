/*
 * Supplies the unit tests with building rows, walking heroes and configuration tables. The two
 * table classes share one pattern: they point the global resource root at their own content, empty
 * what earlier tests loaded and start the data manager, and their destructors clear the tables and
 * put the old root back. As they change global state, two of them should be nested and not
 * overlap.
 */
#include "UnitsFixture.h"

#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "config/TableCatalogue.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "support/SourcePaths.h"

namespace UnitsTest {

std::shared_ptr<t_buildingBean> BuildingRow(std::int32_t size, std::int32_t baseHp, std::int32_t addHp,
                                            std::int64_t addExp, std::int32_t hitPoint) {
    auto row = std::make_shared<t_buildingBean>();
    row->t_id = 7000;
    row->t_size = size;
    row->t_base_hp = baseHp;
    row->t_add_hp = addHp;
    row->t_add_exp = addExp;
    row->t_hit_point = hitPoint;
    return row;
}

BattleDll::PushHero* SpawnWalker(SpaceTest::TestBattle& battle, const VInt3& from, std::int32_t speed) {
    auto* hero = Spawn<BattleDll::PushHero>(battle, BattleDll::em_EntityType_PushHero, from);
    hero->SetMoveSpeed(speed);
    return hero;
}

// Each row needs at least three values, as the first three are read without a check. Both files
// must be written before Init, which loads the tables from them. The cached paths are reset
// because they would still lead to the earlier folder.
LevelTable::LevelTable(const std::vector<std::vector<std::int64_t>>& rows) {
    Engine::Application::SetPersistentDataPath(m_Persistent.String());
    ZEL::CoreTool::ResetCachedPaths();
    m_PreviousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(m_BuiltIn.String());
    GameDll::DataManager::Reset();
    t_levelBean::ClearConfig();
    t_levelBean::m_Keys.clear();
    m_BuiltIn.Write("config/t_tableBean.csv", "t_id,t_csv\nid,csv\nint32,string\nall,all\n1,t_levelBean\n");
    std::string text = "a\nb\nint64,int64\nd\n";
    for (const auto& row : rows)
        text += std::to_string(row[0]) + "," + std::to_string(row[1]) + "," + std::to_string(row[2]) +
                ",0,0,,,,0\n";
    m_BuiltIn.Write("config/t_levelBean.csv", text);
    GameDll::DataManager::Init();
}

LevelTable::~LevelTable() {
    GameDll::DataManager::Reset();
    t_levelBean::ClearConfig();
    t_levelBean::m_Keys.clear();
    Engine::Resources::SetRoot(m_PreviousRoot);
    ZEL::CoreTool::ResetCachedPaths();
}

// Loads the real content folder, so all tables are cleared here and not just the level table.
BundledTables::BundledTables() {
    Engine::Application::SetPersistentDataPath(m_Persistent.String());
    ZEL::CoreTool::ResetCachedPaths();
    m_PreviousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(TestSupport::ContentDir().string());
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    GameDll::DataManager::Init();
}

BundledTables::~BundledTables() {
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    Engine::Resources::SetRoot(m_PreviousRoot);
    ZEL::CoreTool::ResetCachedPaths();
}

}  // namespace UnitsTest
