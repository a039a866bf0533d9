/*
 * Prepares design tables and ends battles for the hero tests. The CustomTables constructor points
 * the resource root and the persistent data path at two temporary directories, writes each given
 * table and a catalogue naming them, then has DataManager load the lot. Table caches and the
 * resource root are process-wide, so they are cleared or put back around each use and only one
 * CustomTables can be in force at a time. The text helpers supply its input: bundled files read
 * whole, or rows assembled field by field.
 */
#include "HeroFixture.h"

#include <fstream>
#include <sstream>

#include "battle/units/effects/PlayableEffectObjPool.h"
#include "config/DataManager.h"
#include "config/TableCatalogue.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "support/SourcePaths.h"

namespace UnitsTest {

namespace {
// Row caches, and the key lists the tests read, of every table.
void ClearTables() {
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    t_threeOneBean::m_Keys.clear();
    t_heroBean::m_Keys.clear();
}
}  // namespace

void EndBattle(SpaceTest::TestBattle& battle) {
    BattleDll::EffectObjPools::Release();
    battle.registry.ClearAll();
}

CustomTables::CustomTables(const std::vector<std::pair<std::string, std::string>>& tables) {
    Engine::Application::SetPersistentDataPath(m_Persistent.String());
    ZEL::CoreTool::ResetCachedPaths();
    m_PreviousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(m_BuiltIn.String());
    ClearTables();
    std::string catalogue = "t_id,t_csv\nid,csv\nint32,string\nall,all\n";
    std::int32_t id = 1;
    for (const auto& [name, text] : tables) {
        catalogue += std::to_string(id++) + "," + name + "\n";
        m_BuiltIn.Write("config/" + name + ".csv", text);
    }
    // The catalogue must be on disk before Init. Ids count up from 1 in list order.
    m_BuiltIn.Write("config/t_tableBean.csv", catalogue);
    GameDll::DataManager::Init();
}

CustomTables::~CustomTables() {
    // The temporary directories are members, so they outlive this body: the old root is back
    // before they go.
    ClearTables();
    Engine::Resources::SetRoot(m_PreviousRoot);
    ZEL::CoreTool::ResetCachedPaths();
}

std::string ContentTable(const std::string& name) {
    // A file that can't be opened yields an empty text, not an error.
    std::ifstream in(TestSupport::ContentDir() / "config" / (name + ".csv"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::pair<std::string, std::string>> HeroTables() {
    std::vector<std::pair<std::string, std::string>> tables;
    for (const char* name : {"t_heroBean", "t_modelBean", "t_propertyHeroBean", "t_levelBean", "t_skillBean",
                             "t_actionBean", "t_buff", "t_bullet", "t_effectBean"})
        tables.emplace_back(name, ContentTable(name));
    return tables;
}

std::string ItemTable(const std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int64_t,
                                                   std::string, std::int64_t>>& rows) {
    // Rows hold more fields than this header names, so field order matters. {8, 1, 6, 20, "", 650}
    // becomes "8,n,d,1,1,0,1,6,20,,model/item,icon/item,650,1".
    std::string text = "t_id\nid\nint64\nall\n";
    for (const auto& [id, type, use, value, value2, cost] : rows)
        text += std::to_string(id) + ",n,d,1," + std::to_string(type) + ",0,1," + std::to_string(use) + "," +
                std::to_string(value) + "," + value2 + ",model/item,icon/item," + std::to_string(cost) +
                ",1\n";
    return text;
}

std::string ThreeOneTable(
    const std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>>&
        rows) {
    // {11, 2, 7, 0, 5} becomes "11,icon,n,d,2,0,7,0,5,0".
    std::string text = "t_id\nid\nint64\nall\n";
    for (const auto& [id, effect, property, valueType, value] : rows)
        text += std::to_string(id) + ",icon,n,d," + std::to_string(effect) + ",0," +
                std::to_string(property) + "," + std::to_string(valueType) + "," + std::to_string(value) +
                ",0\n";
    return text;
}

}  // namespace UnitsTest
