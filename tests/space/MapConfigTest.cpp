// Map configuration and spawn points: the authoring step that stores integers, reading points and their
// references from a scene description, bad fields, the campaign's markers, and the bundled main-match map
// configuration and campaign stage.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "space/SpaceComponents.h"
#include "space/grid/BrushGrid.h"
#include "space/map/BRKMapConfig.h"
#include "space/map/PassSpawPoint.h"
#include "support/SourcePaths.h"

namespace {

// Base for the map tests: it makes the component types known by name, so scene descriptions can be
// written as JSON, and collects the log so that tests can count the errors a description causes.
class MapConfigTest : public SpaceTest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and the registrations come before any description is built,
        // because a description names its components by type string.
        EngineTest::SetUp();
        BattleDll::RegisterSpaceComponents();
        Engine::RegisterRenderComponents();  // the stage scenes' camera rig
    }

    // Checks the description and then builds it, returning the first object made. The check does
    // not stop the test, so a malformed description is reported and the build is still attempted.
    static Engine::GameObject* Build(const nlohmann::json& description) {
        EXPECT_EQ(Engine::ObjectBuilder::CheckObject(description), "");
        return Engine::ObjectBuilder::Build({&description}, nullptr).front();
    }

    // Holds the errors logged since the fixture was made, including those from building, which
    // makes exact counts possible.
    std::vector<std::string> Errors() const { return log.Texts(Engine::LogLevel::Error); }

    Engine::LogCapture log;
};

/// The content folder as the resource root while it lives, so built-in scenes load from it.
struct ContentRoot {
    // The old root is saved in the initialiser list, before the body replaces it; the destructor
    // puts it back even when an assertion leaves the test early.
    ContentRoot() : previous(Engine::Resources::Root()) {
        Engine::Resources::SetRoot(TestSupport::ContentDir().string());
    }
    ~ContentRoot() { Engine::Resources::SetRoot(previous); }
    std::string previous;
};

// Places the object before adding the component. Tests call InitData themselves afterwards, so the
// stored integers come from this transform.
template <typename T>
T* AddAt(Engine::Vector3 position, Engine::Vector3 eulerDegrees) {
    Engine::GameObject* object = Engine::GameObject::Create("point");
    object->transform()->SetPosition(position);
    object->transform()->SetEulerAngles(eulerDegrees);
    return object->AddComponent<T>();
}

TEST_F(MapConfigTest, InitDataTruncatesTowardZeroAndLooksAThousandMetresAhead) {
    auto* point = AddAt<ZEL::GuardTowerSpawPoint>({1.2345f, 0.5f, -1.2345f}, {0, 0, 0});
    point->InitData();
    // 1.2345 m is 1234.5 mm and becomes 1234, while -1.2345 m becomes -1234 and not -1235: the
    // fraction is dropped on both sides of zero.
    EXPECT_EQ(point->m_X, 1234);
    EXPECT_EQ(point->m_Y, 500);
    EXPECT_EQ(point->m_Z, -1234);
    EXPECT_EQ(point->m_LookAtX, 1234);
    EXPECT_EQ(point->m_LookAtY, 500);
    // Without rotation the forward direction is positive z, so only z moves by 1000 m. The
    // expected value repeats the calculation in float, because at this size a float cannot hold
    // every digit and a decimal literal could differ.
    EXPECT_EQ(point->m_LookAtZ, static_cast<std::int32_t>((-1.2345f + 1000.0f) * 1000.0f));
    // A rough bound that does not depend on the formula above: about 998.8 m has to be well over
    // 998000.
    EXPECT_GT(point->m_LookAtZ, 998000);
}

TEST_F(MapConfigTest, APointFacingStraightUpLooksAtAPointAboveItself) {
    // A pitch of -90 degrees turns forward from positive z to straight up.
    auto* point = AddAt<ZEL::GuardHeroSpawPoint>({3, 0, 4}, {-90, 0, 0});
    point->InitData();
    // Only the rounding of the turned forward direction separates x and z from the position.
    EXPECT_NEAR(point->m_LookAtX, point->m_X, 1);
    EXPECT_NEAR(point->m_LookAtZ, point->m_Z, 1);
    // The height starts at 0 and gains 1000 m, which is 1000000 in millimetres.
    EXPECT_NEAR(point->m_LookAtY, 1000000, 1);
}

TEST_F(MapConfigTest, ACampTakesItsMarkerPointsAndTheIdsOfItsTowersInOrder) {
    // The camp lists its towers as t2, t1, the reverse of their order in the scene, and starts
    // with a stale id 99, so the result shows both which order counts and whether old ids survive.
    // The second camp has an old id but neither towers nor markers.
    Engine::GameObject* root = Build(nlohmann::json::parse(R"({"name": "map", "children": [
      {"name": "t1", "id": "t1", "components": [{"type": "ZEL.GuardTowerSpawPoint", "fields": {"m_MapConfigId": 7}}]},
      {"name": "t2", "id": "t2", "components": [{"type": "ZEL.GuardTowerSpawPoint", "fields": {"m_MapConfigId": 3}}]},
      {"name": "soldiers", "id": "m", "transform": {"position": [2.5, 9, -0.0015]}},
      {"name": "hero", "id": "h", "transform": {"position": [-4.0009, 0, 6]}},
      {"name": "camp", "transform": {"position": [1, 0, 1]}, "components": [{"type": "ZEL.PushCampSpawPoint",
        "fields": {"m_GuardTowerIds": [99], "m_Monster": {"ref": "m"}, "m_Hero": {"ref": "h"},
                   "m_GuardTowers": [{"ref": "t2"}, {"ref": "t1"}]}}]},
      {"name": "lonely", "components": [{"type": "ZEL.PushCampSpawPoint", "fields": {"m_GuardTowerIds": [5]}}]}]})"));
    ASSERT_NE(root, nullptr);
    std::vector<ZEL::PushCampSpawPoint*> camps;
    // Walks the children in scene order, so camps[0] is the one with references and camps[1] the
    // one without.
    for (int i = 0; i < root->transform()->childCount(); ++i)
        if (auto* camp = root->transform()->GetChild(i)->gameObject()->GetComponent<ZEL::PushCampSpawPoint>())
            camps.push_back(camp);
    ASSERT_EQ(camps.size(), 2u);
    EXPECT_EQ(camps[0]->m_Level, 1);
    camps[0]->InitData();
    // The values come from the referenced markers and not from the camp's own place at (1, 0, 1).
    // Truncation again goes toward zero: -0.0015 m is -1.5 mm and gives -1, and -4.0009 m gives
    // -4000.
    EXPECT_EQ(camps[0]->m_MonsterX, 2500);
    EXPECT_EQ(camps[0]->m_MonsterZ, -1);
    EXPECT_EQ(camps[0]->m_HeroX, -4000);
    EXPECT_EQ(camps[0]->m_HeroZ, 6000);
    // The ids follow the camp's own list: t2 carries 3 and t1 carries 7. The old 99 is replaced
    // and not kept beside them.
    EXPECT_EQ(camps[0]->m_GuardTowerIds, (std::vector<std::int32_t>{3, 7}));
    camps[1]->InitData();
    // An empty tower list clears the stored ids as well, and InitData accepts a camp whose marker
    // references are unset.
    EXPECT_TRUE(camps[1]->m_GuardTowerIds.empty());
}

TEST_F(MapConfigTest, DefaultsAreTheAuthoringStartValues) {
    // Created without a game object or a description, so what is read here are the types' own
    // starting values.
    ZEL::MainWellSpawPoint mainWell;
    ZEL::WellSpawPoint well;
    ZEL::DropConfig drop;
    EXPECT_EQ(mainWell.m_BuildLevel, 40);
    EXPECT_EQ(mainWell.m_AutoUnsealTime, 15000);
    EXPECT_EQ(well.m_AutoUnsealTime, 15000);
    EXPECT_EQ(well.m_PerSpawMonsterCount, 5);
    EXPECT_EQ(well.m_SpawerInterval, 15000);
    EXPECT_EQ(drop.m_Probability, 1000);
    EXPECT_TRUE(ZEL::BRKMapConfig().m_GuardTowers.empty());
}

TEST_F(MapConfigTest, BadFieldsAreLoggedAndLeaveTheirDefaults) {
    // Each fault below is meant to cost one error: a string for a number, a bare 7 in a list of
    // objects, a reference to nothing, a fraction for an integer, a reference to an object without
    // a monster group, another to one without a well, and a single reference where a list belongs.
    // That makes the seven counted at the end.
    Build(nlohmann::json::parse(R"({"name": "map", "children": [
      {"name": "group", "id": "g", "components": [{"type": "ZEL.SpawMonsterGroupConfig",
        "fields": {"m_MonsterCfgs": [{"m_MonsterCfgId": "3001"}, 7, {"m_MonsterCfgId": 3002, "m_DropItemConfig": {"ref": "nowhere"}}]}}]},
      {"name": "well", "id": "w", "components": [{"type": "ZEL.WellSpawPoint",
        "fields": {"m_X": 1.5, "m_BuildCfgId": 7002, "m_MonsterCfgs": {"ref": "w"}, "m_SpawerInterval": 9000}}]},
      {"name": "config", "components": [{"type": "ZEL.BRKMapConfig",
        "fields": {"m_Wells": [{"ref": "w"}, {"ref": "g"}], "m_GuardTowers": {"ref": "w"}}}]}]})"));
    const auto* group = Engine::FindObjectOfType<ZEL::SpawMonsterGroupConfig>();
    // The bare 7 is dropped from the list, whereas an entry with one bad field stays and only that
    // field falls back to 0.
    ASSERT_EQ(group->m_MonsterCfgs.size(), 2u);
    EXPECT_EQ(group->m_MonsterCfgs[0].m_MonsterCfgId, 0);
    EXPECT_EQ(group->m_MonsterCfgs[1].m_MonsterCfgId, 3002);
    EXPECT_EQ(group->m_MonsterCfgs[1].m_DropItemConfig.Get(), nullptr);
    const auto* well = Engine::FindObjectOfType<ZEL::WellSpawPoint>();
    // 1.5 is refused outright instead of being cut to 1.
    EXPECT_EQ(well->m_X, 0);
    EXPECT_EQ(well->m_BuildCfgId, 7002);
    EXPECT_EQ(well->m_MonsterCfgs.Get(), nullptr);  // the object carries no monster group
    // A good field listed after bad ones is still read, so one fault does not end the reading of a
    // component.
    EXPECT_EQ(well->m_SpawerInterval, 9000);
    const auto* config = Engine::FindObjectOfType<ZEL::BRKMapConfig>();
    // In a list a reference that finds no fitting component is left out, whereas a single
    // reference field stays and is null.
    ASSERT_EQ(config->m_Wells.size(), 1u);
    EXPECT_EQ(config->m_Wells[0].Get(), well);
    EXPECT_TRUE(config->m_GuardTowers.empty());
    EXPECT_EQ(Errors().size(), 7u);
}

TEST_F(MapConfigTest, CampaignMarkersReadTheirFieldsAndTheirPlaceInMillimetres) {
    Build(nlohmann::json::parse(R"({"name": "stage", "children": [
      {"name": "anchor", "transform": {"position": [1.2345, 0, -2.0009]},
       "components": [{"type": "ZEL.PassActorSpawPoint", "fields": {"m_MapConfigId": 1}}]},
      {"name": "spawn", "components": [{"type": "ZEL.PassSpawPoint", "fields": {"m_MapConfigId": 4}}]},
      {"name": "seat", "components": [{"type": "ZEL.PassTowerSpawPoint", "fields": {"m_MapConfigId": 2}}]},
      {"name": "house", "transform": {"position": [10, 0, 20], "rotation": [0, 90, 0]},
       "components": [{"type": "ZEL.PassBuildingSpawPoint", "fields": {"m_MapConfigId": 3, "m_BuildingCfgId": 7004}}]},
      {"name": "mine", "id": "mine", "transform": {"position": [-5.5, 0, 7.25]}},
      {"name": "works", "components": [{"type": "ZEL.PassWorkerBuildingSpawPoint",
        "fields": {"m_MapConfigId": 5, "m_BuildingCfgId": 7007, "m_ResPoint": {"ref": "mine"}}}]},
      {"name": "drops", "id": "d", "components": [{"type": "ZEL.DropItemConfig",
        "fields": {"m_MonsterDropConfigs": [{"m_ItemCfgId": 4001, "m_ItemCount": 2}]}}]},
      {"name": "group", "id": "g", "components": [{"type": "ZEL.SpawMonsterGroupConfig",
        "fields": {"m_MonsterCfgs": [{"m_MonsterCfgId": 3002, "m_MonsterLevel": 1, "m_DropItemConfig": {"ref": "d"}}]}}]},
      {"name": "wild", "components": [{"type": "ZEL.PassWildMonsterSpawPoint",
        "fields": {"m_MapConfigId": 6, "m_MonsterDatas": {"ref": "g"}, "m_MinLevel": 1, "m_MaxLevel": 3}}]}]})"));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    const auto* anchor = Engine::FindObjectOfType<ZEL::PassActorSpawPoint>();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->m_MapConfigId, 1);
    // These markers keep no integers of their own for their place; it is taken from the transform
    // on request, so no InitData call is needed.
    const VInt3 at = ZEL::MarkerPosition(*anchor);
    EXPECT_EQ(at.x, 1234);
    EXPECT_EQ(at.z, -2000);  // truncated toward zero
    ASSERT_NE(Engine::FindObjectOfType<ZEL::PassSpawPoint>(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<ZEL::PassSpawPoint>()->m_MapConfigId, 4);
    ASSERT_NE(Engine::FindObjectOfType<ZEL::PassTowerSpawPoint>(), nullptr);

    const auto* works = Engine::FindObjectOfType<ZEL::PassWorkerBuildingSpawPoint>();
    ASSERT_NE(works, nullptr);
    EXPECT_EQ(works->m_BuildingCfgId, 7007);
    // The referenced object "mine" has no components, so the gathering point needs nothing more
    // than an object with a place.
    ASSERT_NE(works->m_ResPoint.Get(), nullptr);
    EXPECT_EQ(ZEL::MarkerPosition(*works->m_ResPoint.Get()), VInt3(-5500, 0, 7250));
    // A worker building is a building marker too: the search for buildings finds both, in scene order.
    const auto buildings = Engine::FindObjectsOfType<ZEL::PassBuildingSpawPoint>();
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0]->m_BuildingCfgId, 7004);
    // A yaw of 90 degrees turns forward from positive z to positive x. Directions are scaled to
    // 1000, and the tolerance of 1 absorbs the rounding of the rotation.
    const VInt3 facing = ZEL::MarkerForward(*buildings[0]);
    EXPECT_NEAR(facing.x, 1000, 1);
    EXPECT_NEAR(facing.z, 0, 1);

    const auto* wild = Engine::FindObjectOfType<ZEL::PassWildMonsterSpawPoint>();
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(wild->m_MinLevel, 1);
    EXPECT_EQ(wild->m_MaxLevel, 3);
    ASSERT_NE(wild->m_MonsterDatas.Get(), nullptr);
    ASSERT_EQ(wild->m_MonsterDatas->m_MonsterCfgs.size(), 1u);
    // Follows the whole chain of references: marker, monster group, monster, drop list. With at()
    // a missing entry throws and fails the test instead of reading past the end.
    EXPECT_EQ(wild->m_MonsterDatas->m_MonsterCfgs[0].m_DropItemConfig->m_MonsterDropConfigs.at(0).m_ItemCount,
              2);
}

TEST_F(MapConfigTest, CampaignMarkerFieldsOfTheWrongKindAreLoggedAndLeaveTheirDefaults) {
    // Six faults, one error each: a string and a fraction on the house, a reference to nothing on
    // the works, and on the wild marker a reference to an object without a monster group, a string
    // and a list where a number belongs.
    Build(nlohmann::json::parse(R"({"name": "stage", "children": [
      {"name": "house", "components": [{"type": "ZEL.PassBuildingSpawPoint",
        "fields": {"m_MapConfigId": "3", "m_BuildingCfgId": 7004.5}}]},
      {"name": "works", "id": "w", "components": [{"type": "ZEL.PassWorkerBuildingSpawPoint",
        "fields": {"m_BuildingCfgId": 7007, "m_ResPoint": {"ref": "nowhere"}}}]},
      {"name": "wild", "components": [{"type": "ZEL.PassWildMonsterSpawPoint",
        "fields": {"m_MonsterDatas": {"ref": "w"}, "m_MinLevel": "1", "m_MaxLevel": [3]}}]}]})"));
    const auto buildings = Engine::FindObjectsOfType<ZEL::PassBuildingSpawPoint>();
    // The search for building markers returns the worker building as well, hence two; the house
    // comes first in scene order and is the one checked by index.
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0]->m_MapConfigId, 0);
    EXPECT_EQ(buildings[0]->m_BuildingCfgId, 0);
    const auto* works = Engine::FindObjectOfType<ZEL::PassWorkerBuildingSpawPoint>();
    // The bad reference beside it does not cost the component its valid building id.
    EXPECT_EQ(works->m_BuildingCfgId, 7007);
    EXPECT_EQ(works->m_ResPoint.Get(), nullptr);
    const auto* wild = Engine::FindObjectOfType<ZEL::PassWildMonsterSpawPoint>();
    EXPECT_EQ(wild->m_MonsterDatas.Get(), nullptr);  // the object carries no monster group
    EXPECT_EQ(wild->m_MinLevel, 0);
    EXPECT_EQ(wild->m_MaxLevel, 0);
    EXPECT_EQ(Errors().size(), 6u);
}

TEST_F(MapConfigTest, TheBundledMainMatchConfigurationNamesEveryPointOfTheMap) {
    std::ifstream file(TestSupport::ContentDir() / "mapconfig" / "chess_battle.json");
    // If the file cannot be opened, the parser gets no input and throws, so a missing
    // configuration fails here.
    Build(nlohmann::json::parse(file));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    ASSERT_NE(Engine::FindObjectOfType<ZEL::MapConfig>(), nullptr);
    const auto* config = Engine::FindObjectOfType<ZEL::BRKMapConfig>();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->m_MainWell.Get(), nullptr);
    EXPECT_EQ(config->m_MainWell->m_BuildCfgId, 7001);
    EXPECT_EQ(config->m_Wells.size(), 2u);
    EXPECT_EQ(config->m_GuardTowers.size(), 6u);
    EXPECT_EQ(config->m_GuardHeroes.size(), 5u);
    // Stops the test on a wrong count, because the loop below takes its camps from this list.
    ASSERT_EQ(config->m_PushCamps.size(), 5u);
    EXPECT_EQ(config->m_WildMonsters.size(), 4u);
    for (const auto& ref : config->m_PushCamps) {
        const ZEL::PushCampSpawPoint* camp = ref.Get();
        ASSERT_NE(camp->m_MonsterCfgs.Get(), nullptr);
        EXPECT_FALSE(camp->m_MonsterCfgs->m_MonsterCfgs.empty());
        // InitData is not called in this test, so these are the ids the built configuration
        // already carries.
        EXPECT_EQ(camp->m_GuardTowerIds.size(), 2u);
    }
    const ZEL::SpawMonsterGroupConfig* wolves = config->m_WildMonsters[0]->m_MonsterCfgs.Get();
    ASSERT_NE(wolves, nullptr);
    ASSERT_NE(wolves->m_MonsterCfgs[0].m_DropItemConfig.Get(), nullptr);
    EXPECT_EQ(wolves->m_MonsterCfgs[0].m_DropItemConfig->m_MonsterDropConfigs.at(0).m_ItemCfgId, 4001);
    // Both wolves drop: money and the pick-one-of-three item.
    ASSERT_NE(wolves->m_MonsterCfgs[1].m_DropItemConfig.Get(), nullptr);
    EXPECT_EQ(wolves->m_MonsterCfgs[1].m_DropItemConfig->m_MonsterDropConfigs.at(1).m_ItemCfgId, 4012);
}

TEST_F(MapConfigTest, TheBundledGridIsTheNavigationMeshsMapAndEveryPointStandsOnAWalkableCell) {
    // Has to exist before LoadScene, which looks for the scene under the resource root, and keeps
    // that root in place until the test ends.
    const ContentRoot root;
    ASSERT_TRUE(Engine::SceneManager::LoadScene("chess_battle"));
    const auto* grid = Engine::FindObjectOfType<BrushGrid>();
    ASSERT_NE(grid, nullptr);
    std::ifstream map(TestSupport::ContentDir() / "navmesh" / "chess_battle.txt");
    std::vector<std::string> rows;
    // Reads the text map into rows, skipping empty lines and those that begin with a semicolon, so
    // that the number of rows can be compared with the grid's row count.
    for (std::string line; std::getline(map, line);)
        if (!line.empty() && line[0] != ';')
            rows.push_back(line);
    // Both sizes must agree before the cells are compared one by one. The width is taken from the
    // first row.
    ASSERT_EQ(grid->GetYCount(), static_cast<std::int32_t>(rows.size()));
    ASSERT_EQ(grid->GetXCount(), static_cast<std::int32_t>(rows[0].size()));
    EXPECT_EQ(grid->GetGridSize() / grid->GetSizeFactor(), 2);  // the mesh's 2 m cells
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t x = 0; x < rows[r].size(); ++x) {
            const auto* cell =
                grid->GetCell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(rows.size() - 1 - r));
            ASSERT_NE(cell, nullptr);
            // Compares two yes-or-no answers, so it fails for a cell that is walkable only in the
            // grid as well as for one walkable only in the text map.
            ASSERT_EQ(cell->Attr == 1, rows[r][x] == '.') << "column " << x << ", line " << r;
        }

    std::ifstream file(TestSupport::ContentDir() / "mapconfig" / "chess_battle.json");
    Build(nlohmann::json::parse(file));
    // Finds the cell by plain division, which fits a grid of 2 m cells counted from zero: 5300 /
    // 2000 is column 2. The cell size was checked above. A point beyond the map finds no cell and
    // counts as not walkable.
    const auto walkable = [grid](std::int32_t xMm, std::int32_t zMm) {
        const auto* cell = grid->GetCell(xMm / 2000, zMm / 2000);
        return cell != nullptr && cell->Attr == 1;
    };
    const auto* config = Engine::FindObjectOfType<ZEL::BRKMapConfig>();
    // Gathers every kind of point under the common base type, so one loop at the end checks them
    // all.
    std::vector<const ZEL::SpawPoint*> points{config->m_MainWell.Get()};
    for (const auto& ref : config->m_Wells) points.push_back(ref.Get());
    for (const auto& ref : config->m_GuardTowers) points.push_back(ref.Get());
    for (const auto& ref : config->m_GuardHeroes) points.push_back(ref.Get());
    for (const auto& ref : config->m_WildMonsters) points.push_back(ref.Get());
    for (const auto& ref : config->m_PushCamps) {
        points.push_back(ref.Get());
        // A camp's monsters appear at a place of their own, apart from the camp's position, so it
        // is checked separately.
        EXPECT_TRUE(walkable(ref->m_MonsterX, ref->m_MonsterZ)) << ref->gameObject()->name();
    }
    for (const ZEL::SpawPoint* point : points)
        EXPECT_TRUE(walkable(point->m_X, point->m_Z)) << point->gameObject()->name();
}

TEST_F(MapConfigTest, TheBundledStageHoldsEveryMarkerTheCampaignReadsOnWalkableGround) {
    const ContentRoot root;
    ASSERT_TRUE(Engine::SceneManager::LoadScene("pass_stage1"));
    const auto* grid = Engine::FindObjectOfType<BrushGrid>();
    ASSERT_NE(grid, nullptr);
    // The walkable check below divides by 2000 and relies on this cell size.
    EXPECT_EQ(grid->GetGridSize() / grid->GetSizeFactor(), 2);
    std::ifstream file(TestSupport::ContentDir() / "mapconfig" / "pass_stage1.json");
    Build(nlohmann::json::parse(file));
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    // Every unit may stand anywhere its spawn offsets reach: whole units around wave positions, a metre
    // around the hero anchor and the wild groups.
    const auto walkable = [grid](const VInt3& at, std::int32_t low, std::int32_t high) {
        // Tests the four corners that the two offsets make around the marker. With -1000 and 1000
        // these lie 2000 apart, one cell width. With 0 and 0 all four fall together on the
        // marker's own cell.
        for (const std::int32_t dx : {low, high})
            for (const std::int32_t dz : {low, high}) {
                const auto* cell = grid->GetCell((at.x + dx) / 2000, (at.z + dz) / 2000);
                if (cell == nullptr || cell->Attr != 1)
                    return false;
            }
        return true;
    };
    const auto anchors = Engine::FindObjectsOfType<ZEL::PassActorSpawPoint>();
    // Exactly one anchor is expected, since its position is then taken by index.
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_TRUE(walkable(ZEL::MarkerPosition(*anchors[0]), -1000, 1000));

    std::set<std::int32_t> spawnIds;
    for (const auto* spawn : Engine::FindObjectsOfType<ZEL::PassSpawPoint>()) {
        // insert reports false for an id already in the set, so a repeated id fails at the marker
        // that repeats it.
        EXPECT_TRUE(spawnIds.insert(spawn->m_MapConfigId).second) << "spawn ids order the positions";
        EXPECT_TRUE(walkable(ZEL::MarkerPosition(*spawn), -2000, 1000)) << spawn->gameObject()->name();
    }
    EXPECT_GE(spawnIds.size(), 2u);

    std::set<std::int32_t> seatIds;
    for (const auto* seat : Engine::FindObjectsOfType<ZEL::PassTowerSpawPoint>()) {
        EXPECT_TRUE(seatIds.insert(seat->m_MapConfigId).second);
        EXPECT_TRUE(walkable(ZEL::MarkerPosition(*seat), 0, 0)) << seat->gameObject()->name();
    }
    EXPECT_GE(seatIds.size(), 3u);  // the three tower rows fit at once

    // One marker for each campaign building row, facing the waves; the mines gather at a point of their own.
    std::map<std::int64_t, const ZEL::PassBuildingSpawPoint*> buildings;
    for (const auto* building : Engine::FindObjectsOfType<ZEL::PassBuildingSpawPoint>()) {
        // Keyed by the building row, so two markers for the same row are reported and the loop
        // below can look each row up.
        EXPECT_TRUE(buildings.emplace(building->m_BuildingCfgId, building).second)
            << building->m_BuildingCfgId;
        EXPECT_TRUE(walkable(ZEL::MarkerPosition(*building), 0, 0)) << building->gameObject()->name();
        // Compared exactly, without a tolerance, so the stage has to use a rotation that comes out
        // as pure positive x after conversion.
        EXPECT_EQ(ZEL::MarkerForward(*building), VInt3(1000, 0, 0));
    }
    ASSERT_EQ(buildings.size(), 5u);
    // Together with the count of five above, finding each of these rows means that the stage has
    // these buildings and no others.
    for (const std::int64_t row : {7004, 7005, 7006, 7007, 7008}) {
        ASSERT_EQ(buildings.count(row), 1u) << row;
        // The cast succeeds only for markers of the worker type. The next check works both ways:
        // rows 7004 and 7005 must be worker buildings and the other three must not.
        const auto* mine = dynamic_cast<const ZEL::PassWorkerBuildingSpawPoint*>(buildings[row]);
        EXPECT_EQ(mine != nullptr, row == 7004 || row == 7005) << row;
        if (mine != nullptr) {
            ASSERT_NE(mine->m_ResPoint.Get(), nullptr) << row;
            EXPECT_TRUE(walkable(ZEL::MarkerPosition(*mine->m_ResPoint.Get()), 0, 0)) << row;
        }
    }

    const auto wilds = Engine::FindObjectsOfType<ZEL::PassWildMonsterSpawPoint>();
    ASSERT_EQ(wilds.size(), 2u);
    // Collects the item ids of both wild groups. Repeated drops merge in the set, so the
    // comparison at the end is about which items can drop and not how often.
    std::set<std::int64_t> dropped;
    for (const auto* wild : wilds) {
        EXPECT_TRUE(walkable(ZEL::MarkerPosition(*wild), -1000, 1000)) << wild->gameObject()->name();
        EXPECT_LE(wild->m_MinLevel, wild->m_MaxLevel);
        ASSERT_NE(wild->m_MonsterDatas.Get(), nullptr);
        // Without this check a group with no monsters would pass the loop below unseen.
        ASSERT_FALSE(wild->m_MonsterDatas->m_MonsterCfgs.empty());
        for (const ZEL::SpawMonsterConfig& monster : wild->m_MonsterDatas->m_MonsterCfgs)
            if (const ZEL::DropItemConfig* drops = monster.m_DropItemConfig.Get())
                for (const ZEL::DropConfig& drop : drops->m_MonsterDropConfigs)
                    dropped.insert(drop.m_ItemCfgId);
    }
    EXPECT_EQ(dropped, (std::set<std::int64_t>{4001, 4002, 4013}));
}

TEST_F(MapConfigTest, TheStageIsPackedUnderTheNamesItsMapRowGives) {
    // Reads the packed bundles from the build output and not from the content folder, so they have
    // to be built before this test runs.
    const auto bundles = TestSupport::BinaryDir() / "src/main/tarnmoor_Data/StreamingAssets/windows";
    // The bundle files carry a .jpg ending but are loaded as asset bundles; the loader gets the
    // full file name.
    const auto scene = Engine::AssetBundle::LoadFromFile((bundles / "scenes/pass_stage1.jpg").string());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetAllScenePaths(), std::vector<std::string>{"pass_stage1"});
    const auto config = Engine::AssetBundle::LoadFromFile((bundles / "mapconfig/pass_stage1.jpg").string());
    ASSERT_NE(config, nullptr);
    // The configuration is stored as an object template under the stage's name, and its markers
    // can be found only after Instantiate has made objects from it.
    const auto configTemplate = config->LoadAsset<Engine::ObjectTemplate>("pass_stage1");
    ASSERT_NE(configTemplate, nullptr);
    ASSERT_NE(configTemplate->Instantiate(), nullptr);
    EXPECT_NE(Engine::FindObjectOfType<ZEL::PassActorSpawPoint>(), nullptr);
    EXPECT_EQ(Engine::FindObjectsOfType<ZEL::PassBuildingSpawPoint>().size(), 5u);
    // Comes last, because the template and the objects checked above were taken from these
    // bundles.
    Engine::AssetBundle::UnloadAllAssetBundles(true);
}

}  // namespace
