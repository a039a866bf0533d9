// The minimap on a window built in code over a fake battle whose units are plain entities.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "PresentationFixture.h"
#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "app/tool/Tool.h"
#include "battle/host/LevelBridge.h"
#include "battle/units/Entity.h"
#include "battle/units/SealEvilWell.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "presentation/MiniMap.h"
#include "uikit/UiKitComponents.h"
#include "uikit/ZUIButton.h"

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Answers with whatever yaw the test has set. An empty value stands for a bridge that has no
// camera yaw to give.
class YawBridge : public BattleDll::LevelBridge {
public:
    std::optional<float> GetCameraYaw() override { return yaw; }
    std::optional<float> yaw;
};

// Builds a map rectangle of 200 x 200 and steps time by hand. The ground corners are left out of
// the setup, so a test decides when, or whether, the map learns them.
class MiniMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        UiKit::UiKitComponents::Register();  // icon copies keep their buttons
        BattleDll::LevelBridge::Install(bridge);
        runtime.Frame();
        GameObject* window = GameObject::Create("minimap");
        map = window->AddComponent<ZEL::MiniMap>();
        // The corners, templates and main well are filled in before Init, as the window has no
        // prefab to supply them.
        map->m_lbPos = Corner("lb", {0, 0, 0});
        map->m_rtPos = Corner("rt", {200, 200, 0});
        for (auto* templ : {&map->m_HeroTemplate, &map->m_MonsterTemplate, &map->m_TowerTemplate,
                            &map->m_WellTemplate, &map->m_CampTemplate}) {
            GameObject* icon = GameObject::Create("icon");
            icon->transform()->SetParent(window->transform(), false);
            // The button sits on the template, so the copies made for units can be clicked. The
            // click test reads it from a hero's icon.
            icon->AddComponent<UiKit::ZUIButton>();
            icon->SetActive(false);
            *templ = icon;
        }
        // The main well has an object of its own, unlike the other units, whose icons come from
        // the templates.
        map->m_MainWell = GameObject::Create("mainWell");
        map->Init();
    }
    void TearDown() override {
        // The bridge is installed through a static call and would otherwise stay in place after
        // this fixture is gone.
        BattleDll::LevelBridge::Install(nullptr);
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    static Engine::Transform* Corner(const char* name, Vector3 at) {
        GameObject* corner = GameObject::Create(name);
        corner->transform()->SetPosition(at);
        return corner->transform();
    }
    // A ground of 100 x 100 metres on x and z fills the 200 x 200 rectangle, so map units are
    // metres times two: (50, 25) lands on (100, 50).
    void SetGround() { map->SetSceneNode(Corner("lbScene", {0, 0, 0}), Corner("rtScene", {100, 0, 100})); }
    /// A registered unit of the type at a point in metres.
    template <class T = BattleDll::Entity>
    T* Unit(BattleDll::emEntityType type, Vector3 at) {
        auto owned = std::make_unique<T>();
        T* unit = owned.get();
        unit->SetId(nextId++);
        unit->SetObjectType(type);
        // Unit positions are whole thousandths of a metre. The casts cut off any smaller fraction.
        unit->SetPosition(VInt3(static_cast<int32_t>(at.x * 1000), static_cast<int32_t>(at.y * 1000),
                                static_cast<int32_t>(at.z * 1000)));
        // release() hands the unit to the registry, so the pointer returned below is only
        // borrowed.
        battle.registry.AddStatic(owned.release());
        return unit;
    }
    // Compares x and y only, because the map lies in that plane and z says nothing about the
    // placement.
    static void ExpectAt(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
    static Vector3 IconAt(const ZEL::MiniMap::EntityNode& node) {
        return node.m_Point->transform()->position();
    }

    std::shared_ptr<YawBridge> bridge = std::make_shared<YawBridge>();
    // Twenty frames make one second, which the monster refresh test relies on.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 0.05}};
    PresentationTest::FakeBattle battle;
    ZEL::MiniMap* map = nullptr;
    int32_t nextId = 1;
};

TEST_F(MiniMapTest, GroundPointsMapToTheRectangleAndTurnWithTheCamera) {
    SetGround();
    map->m_RotateWithCamera = false;
    // The height 7 plays no part: ground x and z become map x and y, each doubled.
    EXPECT_EQ(map->Convert2MiniMap({50, 7, 25}), (Vector3{100, 50, 0}));
    map->m_RotateWithCamera = true;
    // No frame runs between the changes of yaw and the calls, so each conversion has to ask the
    // bridge again.
    bridge->yaw = 90.0f;
    const Vector3 turned = map->Convert2MiniMap({50, 7, 25});
    EXPECT_NEAR(turned.x, 150.0f, 1e-3f);  // (100, 50) turned by 90 degrees about the centre (100, 100)
    EXPECT_NEAR(turned.y, 100.0f, 1e-3f);
    // The yaw is kept with its sign reversed. Relative to the centre, the point (0, -50) turns to
    // (50, 0).
    EXPECT_FLOAT_EQ(map->m_CameraRot, -90.0f);
    bridge->yaw = 0.0f;  // a yaw of 0 is a yaw like any other: the next one is read again
    EXPECT_NEAR(map->Convert2MiniMap({50, 7, 25}).y, 50.0f, 1e-3f);
    bridge->yaw = 90.0f;
    EXPECT_NEAR(map->Convert2MiniMap({50, 7, 25}).x, 150.0f, 1e-3f);
}

TEST_F(MiniMapTest, NoIconIsPlacedBeforeTheGroundIsGivenOrByCornersWithoutSizeWhichIsLoggedOnce) {
    Engine::LogCapture capture;
    auto* hero = Unit(BattleDll::em_EntityType_PushHero, {50, 0, 25});
    GameDll::GRenderEvent->AddMiniMap.Raise(hero);
    runtime.RunFrames(3);
    // The unit gets its node and icon even without a ground. Only the placement waits.
    ASSERT_EQ(map->m_HeroNodes.size(), 1u);
    EXPECT_EQ(IconAt(map->m_HeroNodes[0]).x, 0.0f);
    // A battle lists its units before its scene is in: waiting for the ground is no error.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "no ground"), 0);
    // Corners with equal z leave nothing to scale by. Three frames run with them, yet the error
    // may appear only once.
    map->SetSceneNode(Corner("a", {0, 0, 0}), Corner("b", {100, 0, 0}));  // no depth
    runtime.RunFrames(3);
    EXPECT_EQ(IconAt(map->m_HeroNodes[0]).x, 0.0f);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "no ground"), 1);
    // Proper corners after the useless ones must bring the map back to work, so the earlier error
    // may not block placement for good.
    SetGround();
    runtime.Frame();
    map->m_RotateWithCamera = false;
    runtime.Frame();
    ExpectAt(IconAt(map->m_HeroNodes[0]), {100, 50, 0});
}

TEST_F(MiniMapTest, UnitsListedBeforeTheGroundIsGivenArePlacedWhenItIs) {
    map->m_RotateWithCamera = false;
    auto* tower = Unit(BattleDll::em_EntityType_GuardTower, {50, 0, 25});
    auto* camp = Unit(BattleDll::em_EntityType_PushCamp, {0, 0, 100});
    GameDll::GRenderEvent->AddMiniMap.Raise(tower);
    GameDll::GRenderEvent->AddMiniMap.Raise(camp);
    runtime.Frame();
    ASSERT_EQ(map->m_TowerNodes.size(), 1u);
    ASSERT_EQ(map->m_CampNodes.size(), 1u);
    EXPECT_EQ(IconAt(map->m_TowerNodes[0]).x, 0.0f);
    // No frame runs after this call, so the corners being set is what places the icons already
    // listed.
    SetGround();
    // Towers and camps are placed nowhere else: the frame loop moves only heroes and monsters.
    ExpectAt(IconAt(map->m_TowerNodes[0]), {100, 50, 0});
    ExpectAt(IconAt(map->m_CampNodes[0]), {0, 200, 0});
}

TEST_F(MiniMapTest, IconKindsByTypeAndTheErrorForOthers) {
    SetGround();
    Engine::LogCapture capture;
    const struct {
        BattleDll::emEntityType type;
        // A pointer to member names the list each type belongs in, so one loop can check several
        // lists of the same map.
        std::vector<ZEL::MiniMap::EntityNode> ZEL::MiniMap::*list;
    } cases[] = {{BattleDll::em_EntityType_PushHero, &ZEL::MiniMap::m_HeroNodes},
                 {BattleDll::em_EntityType_GuardHero, &ZEL::MiniMap::m_HeroNodes},
                 {BattleDll::em_EntityType_MasterHero, &ZEL::MiniMap::m_HeroNodes},
                 {BattleDll::em_EntityType_PushMonster, &ZEL::MiniMap::m_MonsterNodes},
                 {BattleDll::em_EntityType_WildMonster, &ZEL::MiniMap::m_MonsterNodes},
                 {BattleDll::em_EntityType_MasterMonster, &ZEL::MiniMap::m_MonsterNodes},
                 {BattleDll::em_EntityType_GuardTower, &ZEL::MiniMap::m_TowerNodes},
                 {BattleDll::em_EntityType_PushCamp, &ZEL::MiniMap::m_CampNodes}};
    for (const auto& c : cases) {
        // Several types share a list, so the check is for growth by one and not for a fixed size.
        // The hero list goes from 0 to 3 over the first three cases.
        const size_t before = (map->*c.list).size();
        map->AddMiniMap(Unit(c.type, {1, 0, 1}));
        EXPECT_EQ((map->*c.list).size(), before + 1) << c.type;
    }
    map->AddMiniMap(Unit(BattleDll::em_EntityType_Item, {0, 0, 0}));
    // The type alone is not enough for a well: this unit is a plain Entity, so it ends in the same
    // error as an unsupported type.
    map->AddMiniMap(Unit(BattleDll::em_EntityType_Well, {0, 0, 0}));  // not a seal well
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "minimap not find, entityType:em_EntityType_Item"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "minimap not find, entityType:em_EntityType_Well"));
    EXPECT_TRUE(map->m_WellNodes.empty());
}

TEST_F(MiniMapTest, FreedIconsAreReusedLastFirstAndAMainWellKeepsItsIcon) {
    SetGround();
    auto* first = Unit(BattleDll::em_EntityType_PushHero, {10, 0, 10});
    auto* second = Unit(BattleDll::em_EntityType_PushHero, {20, 0, 20});
    map->AddMiniMap(first);
    map->AddMiniMap(second);
    // The icons are remembered now because removing the units takes their nodes off the list.
    GameObject* firstIcon = map->m_HeroNodes[0].m_Point.Get();
    GameObject* secondIcon = map->m_HeroNodes[1].m_Point.Get();
    // The icons are freed in the order first, second. The cache hands out its newest entry, so the
    // next hero gets the second icon, even though it is a hero of another type.
    GameDll::GRenderEvent->RemoveMiniMap.Raise(first);
    GameDll::GRenderEvent->RemoveMiniMap.Raise(second);
    EXPECT_EQ(firstIcon->transform()->position(), ZEL::MiniMap::kParking);
    map->AddMiniMap(Unit(BattleDll::em_EntityType_GuardHero, {5, 0, 5}));
    EXPECT_EQ(map->m_HeroNodes[0].m_Point.Get(), secondIcon);  // the last freed
    GameDll::GRenderEvent->RemoveMiniMap.Raise(first);         // no node: ignored
    // The first icon is still the only one cached. Had the repeated removal stored it again, two
    // units could later share one icon.
    EXPECT_EQ(map->m_CacheHeroNodes.size(), 1u);

    auto* mainWell = Unit<BattleDll::SealEvilWell>(BattleDll::em_EntityType_Well, {50, 0, 50});
    // The well type is read when the unit is added, so it has to be set before that.
    mainWell->m_WellType = BattleDll::WellType::MainWell;
    map->AddMiniMap(mainWell);
    EXPECT_EQ(map->m_MainWellNode.m_Point.Get(), map->m_MainWell.Get());
    map->RemoveMiniMap(mainWell);
    // Removing the main well leaves its node filled and its object in place, whereas other icons
    // go to the parking position.
    EXPECT_EQ(map->m_MainWellNode.m_EntityId, mainWell->GetId());
    EXPECT_NE(map->m_MainWell->transform()->position(), ZEL::MiniMap::kParking);
}

TEST_F(MiniMapTest, MonstersMoveEveryHalfSecondHeroesEveryFrameAndClicksReportTheUnit) {
    SetGround();
    map->m_RotateWithCamera = false;
    auto* hero = Unit(BattleDll::em_EntityType_PushHero, {0, 0, 0});
    auto* monster = Unit(BattleDll::em_EntityType_PushMonster, {0, 0, 0});
    map->AddMiniMap(hero);
    map->AddMiniMap(monster);
    runtime.Frame();
    hero->SetPosition(VInt3(50000, 0, 50000));
    monster->SetPosition(VInt3(50000, 0, 50000));
    int monsterMoves = 0;
    Vector3 last = IconAt(map->m_MonsterNodes[0]);
    for (int frame = 0; frame < 20; ++frame) {
        runtime.Frame();
        ExpectAt(IconAt(map->m_HeroNodes[0]), {100, 100, 0});
        if (IconAt(map->m_MonsterNodes[0]) != last) {
            ++monsterMoves;
            last = IconAt(map->m_MonsterNodes[0]);
        }
        // The monster moves on after each frame, so each refresh finds a new place and shows up as
        // a changed icon. With a fixed position the second refresh could not be counted.
        monster->SetPosition(VInt3(frame * 1000, 0, 0));
    }
    EXPECT_EQ(monsterMoves, 2);  // 1 s of frames: two refreshes

    std::vector<std::pair<int32_t, int32_t>> clicked;
    GameDll::GRenderEvent->OnClickMiniMapNode.AddFunction(
        [&clicked](int32_t type, int32_t id) { clicked.emplace_back(type, id); });
    Engine::PointerEventData click;
    auto* button = map->m_HeroNodes[0].m_Point->GetComponent<UiKit::ZUIButton>();
    ASSERT_NE(button, nullptr);
    // The click is delivered straight to the button, so no pointer position or raycast is
    // involved.
    button->OnPointerClick(click);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], (std::pair<int32_t, int32_t>{BattleDll::em_EntityType_PushHero, hero->GetId()}));

    Engine::Object::Destroy(map->gameObject());  // gone: the callbacks no longer reach it
    // Destroy takes effect with the frame, so the map is really gone before the event is raised.
    // Nothing is checked afterwards: the raise just has to return.
    runtime.Frame();
    GameDll::GRenderEvent->AddMiniMap.Raise(hero);
}

TEST_F(MiniMapTest, ARefreshPlacesEveryIconExactlyWhereConvert2MiniMapMapsItsUnitPatchedOrNot) {
    SetGround();
    std::vector<BattleDll::Entity*> heroes;
    // Coordinates such as 13.3 and 71.9 have no exact float form, so a refresh that calculates in
    // another order than Convert2MiniMap can show up in the exact comparison.
    for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{13.3f, 0, 71.9f}, Vector3{99.9f, 2, 0.7f}}) {
        heroes.push_back(Unit(BattleDll::em_EntityType_PushHero, at));
        map->AddMiniMap(heroes.back());
    }
    // Converts thousandths back to metres. The results are compared exactly, so even a last-bit
    // difference here, such as from dividing by 1000, could fail the test.
    const auto ground = [](const BattleDll::Entity* unit) {
        const VInt3 at = unit->GetPosition();
        return Vector3{static_cast<float>(at.x) * 0.001f, static_cast<float>(at.y) * 0.001f,
                       static_cast<float>(at.z) * 0.001f};
    };
    const std::string_view turnSlot =
        HotFix::SlotOf<GameDll::Tool, decltype(&GameDll::Tool::RotatePointAroundPivot),
                       "RotatePointAroundPivot">()
            .Name();
    const std::string_view mapSlot =
        HotFix::SlotOf<ZEL::MiniMap, decltype(&ZEL::MiniMap::Convert2MiniMap), "Convert2MiniMap">().Name();
    // Each replacement answers with a point of its own.
    const auto fixedPoint = [](const Variant&, const VariantArray&) {
        return HotFix::ToVariant(Vector3{7, 9, 0});
    };
    // The rows cover the map without turning, with two yaws, with turning on but no yaw, and with
    // either function replaced. The patched rows keep a yaw set, so there is a turn to replace.
    const struct {
        bool rotate;
        std::optional<float> yaw;
        std::string_view patched;
    } rows[] = {
        {false, std::nullopt, {}}, {true, 90.0f, {}},       {true, 33.3f, {}},
        {true, std::nullopt, {}},  {true, 33.3f, turnSlot}, {true, 33.3f, mapSlot},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rotate << " " << row.yaw.value_or(-1) << " " << row.patched);
        map->m_RotateWithCamera = row.rotate;
        bridge->yaw = row.yaw;
        if (!row.patched.empty()) {
            ASSERT_TRUE(HotFix::SlotRegistry::Set(row.patched, fixedPoint));
        }
        runtime.Frame();
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            // Calculated after the frame under the same yaw and the same patch, so both sides go
            // through the same mapping.
            const Vector3 expected = map->Convert2MiniMap(ground(heroes[i]));
            const Vector3 shown = IconAt(map->m_HeroNodes[i]);
            EXPECT_EQ(shown.x, expected.x) << i;
            EXPECT_EQ(shown.y, expected.y) << i;
        }
        if (!row.patched.empty()) {
            // Equality alone would also hold if both sides ignored the patch. The 7 from the
            // replacement proves that the refresh went through it.
            EXPECT_EQ(IconAt(map->m_HeroNodes[1]).x, 7.0f) << "the module's mapping";
            // Slots are set through static calls, so the replacement is taken out before the next
            // row runs.
            HotFix::SlotRegistry::Clear(row.patched);
        }
    }
}

}  // namespace
