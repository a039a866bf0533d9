/*
 * Checks how a click on the screen becomes a list of hit objects, and the click marker, stored
 * unit id and scene light beside it. A click at a pixel goes through the battle's camera into the
 * scene, is filtered by the layer mask, and is raised as an OnClickScene event carrying the hits.
 * The fixture places boxes in a row before the camera and records each event. The mask and the
 * unit id are static, so the tests put them back.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "levels/BattleRenderData.h"
#include "levels/ClickSceneData.h"
#include "levels/IBattleScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "presentation/ModelComponents.h"
#include "space/event/BattleEvent.h"

using GameDll::BattleRenderData;

namespace {

class BattleRenderDataTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* eye = Engine::GameObject::Create("CameraEye");
        camera = eye->AddComponent<Engine::Camera>();
        // A fixed size makes pixel (100, 50) the centre of the view, which is where ClickCentre
        // clicks and where the boxes stand.
        camera->SetPixelSize(200, 100);
        battle.cameraManager.camera = camera;
        // Two boxes straight ahead of the camera, the far one made first.
        MakeBox("far", 10.0f, 0);
        MakeBox("near", 5.0f, 8);
        // The boxes are made from far to near, the reverse of the expected order, so hits in order
        // of creation would fail. Their layers 0, 8 and 31 let a mask pick them one by one.
        MakeBox("nearest", 3.0f, 31);
        BattleDll::IBattle::GetBattleEvent()->OnClickScene.Add(
            BattleDll::MulticastEvent<GameDll::ClickSceneData*>::MakeHandler(
                [this](GameDll::ClickSceneData* data) {
                    ++raised;
                    // Only the hits of the latest click are kept, while raised counts all clicks
                    // of the test.
                    hitNames.clear();
                    for (const auto& hit : data->m_Hits)
                        hitNames.push_back(hit.transform()->gameObject()->name());
                }));
    }
    void TearDown() override {
        BattleRenderData::ClearLayerMask();
        PresentationFixture::TearDown();
    }
    static void MakeBox(const char* name, float z, int layer) {
        Engine::GameObject* box = Engine::GameObject::Create(name);
        box->SetLayer(layer);
        box->transform()->SetPosition({0, 0, z});
        box->AddComponent<Engine::BoxCollider>();
    }
    void ClickCentre() { BattleRenderData::OnClickGrid({100, 50, 0}); }

    PresentationTest::FakeBattle battle;
    Engine::Camera* camera = nullptr;
    int raised = 0;
    std::vector<std::string> hitNames;
};

TEST_F(BattleRenderDataTest, ClickWithoutMaskHitsEveryLayerNearestFirst) {
    ClickCentre();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(hitNames, (std::vector<std::string>{"nearest", "near", "far"}));
}

TEST_F(BattleRenderDataTest, ClickWithMaskHitsOnlyItsLayers) {
    // The argument is a layer number, not a bit mask: 0 selects layer 0, which is bit value 1. The
    // list {0, 8} below becomes 1 + 256 = 257.
    BattleRenderData::SetLayerMask(0);
    ClickCentre();
    EXPECT_EQ(hitNames, std::vector<std::string>{"far"});
    BattleRenderData::SetLayerMask(std::vector<int32_t>{0, 8});
    ClickCentre();
    EXPECT_EQ(hitNames, (std::vector<std::string>{"near", "far"}));
    // No box stands on layer 3, so the mask excludes them all.
    BattleRenderData::SetLayerMask(3);
    ClickCentre();
    EXPECT_EQ(raised, 3);  // raised with no hits as well
    EXPECT_TRUE(hitNames.empty());
    BattleRenderData::ClearLayerMask();
    ClickCentre();
    EXPECT_EQ(hitNames.size(), 3u);
}

TEST_F(BattleRenderDataTest, LayerThirtyOneIsALayerLikeTheOthers) {
    // Its mask is the int32 minimum, which once meant "no mask".
    BattleRenderData::SetLayerMask(31);
    // Layer 31 is the sign bit: 1 shifted left by 31 reads as -2147483648 in an int32. Neither a
    // negative value nor the minimum may therefore stand for "no mask".
    EXPECT_EQ(BattleRenderData::m_LayerMask, std::numeric_limits<int32_t>::min());
    ClickCentre();
    EXPECT_EQ(hitNames, std::vector<std::string>{"nearest"});
}

TEST_F(BattleRenderDataTest, ClickWithoutBattleCameraRaisesNoHits) {
    battle.cameraManager.camera = nullptr;
    ClickCentre();
    // The event is raised even when there is no camera to cast from; listeners get an empty hit
    // list.
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(hitNames.empty());
}

TEST_F(BattleRenderDataTest, UIUnitIdIsTheStoredOne) {
    BattleRenderData::m_UIUnitId = 31;
    EXPECT_EQ(BattleRenderData::GetUIUnitId(), 31);
    BattleRenderData::m_UIUnitId = 0;
}

}  // namespace

namespace {

TEST_F(BattleRenderDataTest, TheClickMarkerIsMadeOnceForgottenByInitAndDestroyedByDestroy) {
    BattleRenderData::ShowClickEffect(1, 2);
    GameDll::UEffect* marker = BattleRenderData::GetClickFloorEff();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetABName(), "effect/l_blue_fire.jpg");
    EXPECT_EQ(marker->GetEntityType(), BattleDll::em_EntityType_Effect);
    BattleRenderData::ShowClickEffect(3, 4);
    EXPECT_EQ(BattleRenderData::GetClickFloorEff(), marker);
    // Init leaves no marker behind, so the next ShowClickEffect has to make one, which Destroy
    // then takes away.
    BattleRenderData::Init();
    EXPECT_EQ(BattleRenderData::GetClickFloorEff(), nullptr);
    BattleRenderData::ShowClickEffect(1, 2);
    ASSERT_NE(BattleRenderData::GetClickFloorEff(), nullptr);
    BattleRenderData::Destroy();
    EXPECT_EQ(BattleRenderData::GetClickFloorEff(), nullptr);
}

TEST(LevelLightTest, TheSceneLightLightsOnlyTheBattleLayersAndTakesItsAuthoredIntensity) {
    // This test runs without the fixture, so it registers the components itself; the light
    // parameters are added by name below.
    GameDll::RegisterModelComponents();
    Engine::GameObject* sun = Engine::GameObject::Create("sun");
    auto* light = sun->AddComponent<Engine::Light>();
    sun->AddComponent("RuntimeLightParams");
    EXPECT_FLOAT_EQ(light->intensity, 1.2f);  // set when the parameters wake
    GameDll::IBattleScene level;
    level.SetLightInfo();
    // 0xEE00 has bits 9, 10, 11, 13, 14 and 15 set, so the light reaches those six layers and no
    // others.
    EXPECT_EQ(light->cullingMask, 0xEE00);
    // Destroyed at once and not at the end of a frame, so the next call already finds no light.
    Engine::Object::DestroyImmediate(sun);
    level.SetLightInfo();  // without one: nothing
}

}  // namespace
