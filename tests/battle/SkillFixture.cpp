/*
 * Provides skill tests with their own config tables and with units that can cast. SkillTables
 * writes the given rows as CSV files under a temporary root, points the resource and config
 * loaders at it and puts the previous root back when destroyed. Caster passes its attacks to
 * SkillCasts together with its own skill set, which its Update advances each tick. NearestEnemyAI
 * picks the targets. Tables have to be loaded before AddSkill, which builds a skill from its id.
 */
#include "SkillFixture.h"

#include <fstream>
#include <sstream>

#include "battle/units/RecordingRenderObject.h"
#include "battle/units/SkillCasts.h"
#include "battle/units/skills/SkillTemplate.h"
#include "config/DataManager.h"
#include "config/TableCatalogue.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "support/SourcePaths.h"

namespace UnitsTest {

using namespace BattleDll;

namespace {
// An empty last cell is not returned: "a,b," gives two cells, and an empty line gives none.
std::vector<std::string> SplitLine(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, ',')) cells.push_back(cell);
    return cells;
}

/// The bundled table's four header lines followed by the given rows.
std::string TableText(const std::string& name, const std::vector<Row>& rows) {
    std::ifstream bundled(TestSupport::ContentDir() / "config" / (name + ".csv"));
    std::string header[4];
    for (std::string& line : header) std::getline(bundled, line);
    const std::vector<std::string> columns = SplitLine(header[0]);
    const std::vector<std::string> types = SplitLine(header[2]);
    std::string text = header[0] + "\n" + header[1] + "\n" + header[2] + "\n" + header[3] + "\n";
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            auto found = row.find(columns[i]);
            // A column the row leaves out becomes empty text if its type is string and 0
            // otherwise, so a test names only the columns it cares about.
            text += found != row.end() ? found->second : (types[i] == "string" ? "" : "0");
            text += i + 1 < columns.size() ? "," : "\n";
        }
    }
    return text;
}
}  // namespace

SkillTables::SkillTables(const std::map<std::string, std::vector<Row>>& tables) {
    Engine::Application::SetPersistentDataPath(m_Persistent.String());
    ZEL::CoreTool::ResetCachedPaths();
    // Remembered before the root is replaced, because the destructor has to restore it.
    m_PreviousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(m_BuiltIn.String());
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    // Follows the same four-line header as the other tables. The rows after it number the tables
    // from 1 in the map's order, which is by name.
    std::string catalogue = "t_id,t_csv\nid,csv\nint32,string\nall,all\n";
    std::int32_t id = 1;
    for (const auto& [name, rows] : tables) {
        catalogue += std::to_string(id++) + "," + name + "\n";
        m_BuiltIn.Write("config/" + name + ".csv", TableText(name, rows));
    }
    m_BuiltIn.Write("config/t_tableBean.csv", catalogue);
    // Loading comes last, once the catalogue and every table it lists are on disk.
    GameDll::DataManager::Init();
    if (tables.count("t_languageENBean") != 0)
        GameDll::DataManager::LoadLanguage("EN");
}

SkillTables::~SkillTables() {
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    Engine::Resources::SetRoot(m_PreviousRoot);
    ZEL::CoreTool::ResetCachedPaths();
}

void Caster::Update(std::int32_t dt) {
    Walker::Update(dt);
    m_Skills.Update(dt);
}

void Caster::AttackFinish(AttackFinishReason reason) {
    ++m_Finished;
    SkillCasts::Finish(*this, m_Skills, reason);
}

void Caster::Attack(std::int32_t slot, const VInt3& forward, const VInt3& position, std::int32_t targetId) {
    SkillCasts::BySlot(*this, m_Skills, slot, forward, position, targetId);
}

void Caster::AttackDir(std::int32_t slot, const VInt3& forward) {
    SkillCasts::ByDirection(*this, m_Skills, slot, forward);
}

void Caster::Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
    SkillCasts::BySkill(*this, m_Skills, skill, dir, pos, defender);
}

// Returns false and leaves the slot alone when no skill can be prepared for the id; otherwise the
// skill set takes ownership.
bool Caster::AddSkill(std::int64_t skillId, std::int32_t slot, std::int64_t level) {
    std::unique_ptr<Skill> skill = SkillTemplate::prepareSkill(skillId, level);
    if (!skill)
        return false;
    m_Skills.RegisterSkill(std::move(skill), this, slot);
    return true;
}

// Does nothing while a skill is running, so a cast is not interrupted by a new target.
void NearestEnemyAI::Update() {
    if (m_Owner.IsDead() || m_Owner.m_Skills.GetCurrentSkill() != nullptr)
        return;
    const VInt3 own = m_Owner.GetPosition();
    Entity* nearest = nullptr;
    std::int32_t best = 0;
    for (IEntity* found : IBattle::RunningRegistry()->GetCreatures()) {
        Entity* enemy = AsEntity(found);
        if (enemy == nullptr || enemy->IsDestroy() || enemy->IsDead() ||
            enemy->GetGroup() == m_Owner.GetGroup())
            continue;
        const std::int32_t d = VInt3::Distance2D(own, enemy->GetPosition()).i;
        // Only a strictly smaller distance replaces the choice, so of two enemies equally far away
        // the first in the registry's order wins, which keeps runs repeatable.
        if (nearest == nullptr || d < best) {
            nearest = enemy;
            best = d;
        }
    }
    if (nearest != nullptr)
        m_Owner.AttackRange(nearest);
}

// The order matters: type, group, id, render object and base HP are set before InitInstance and
// InitLevel, and the unit joins the registry only when it is complete.
Caster* SpawnCaster(SpaceTest::TestBattle& battle, const VInt3& position, std::int32_t group,
                    emEntityType type) {
    auto* unit = new Caster();
    unit->SetObjectType(type);
    unit->SetGroup(group);
    unit->SetId(battle.registry.AssignClientId());
    unit->SetResource(std::make_unique<RecordingRenderObject>(3, type));
    unit->SetBaseHp(1000);
    unit->SetPosition(position);
    unit->InitInstance();
    unit->InitLevel(1);
    battle.registry.AddPropertyEntity(unit);
    return unit;
}

}  // namespace UnitsTest
