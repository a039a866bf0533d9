/*
 * Tests the conversions between screen, world and canvas positions, the ray casts built on them,
 * transform copying and the debug shapes. The fixture puts one 800 by 600 camera into the scene,
 * so pixel (400, 300) lies on its axis and expected values can be worked out by hand. Ray cast
 * tests place box colliders along that axis and tell them apart by layer. Canvas tests pass a null
 * canvas camera, which makes screen pixels and canvas world units the same.
 */
#include <gtest/gtest.h>

#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/ui/RectTransform.h"

using Engine::Camera;
using Engine::GameObject;
using Engine::Vector3;
using GameDll::Tool;

namespace {

class ToolScreen : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because Make is used straight afterwards.
        SceneFixture::SetUp();
        GameObject* eye = Make("Camera");
        camera = eye->AddComponent<Camera>();
        camera->SetPixelSize(800, 600);
    }

    // The collider keeps its default size, one unit per side, so its front face is half a unit
    // nearer than the given position.
    GameObject* Box(const char* name, Vector3 position, int layer) {
        GameObject* object = Make(name);
        object->transform()->SetPosition(position);
        object->SetLayer(layer);
        object->AddComponent<Engine::BoxCollider>();
        return object;
    }

    Camera* camera = nullptr;
};

TEST_F(ToolScreen, ScreenCentreLooksAlongTheCameraAxis) {
    const Engine::Vector2 screen = Tool::WorldToScreenPoint({0, 0, 10}, camera);
    EXPECT_NEAR(screen.x, 400, 1e-3);
    EXPECT_NEAR(screen.y, 300, 1e-3);
    // The second argument is the depth along the camera axis, so the centre pixel at depth 7 maps
    // to z = 7.
    AppTest::ExpectNear(Tool::ScreenToWorldPoint({400, 300}, 7, camera), {0, 0, 7});
    const Engine::Ray ray = Tool::ScreenPointToRay({400, 300, 0}, camera);
    AppTest::ExpectNear(ray.direction, {0, 0, 1});
    // A world point off the axis comes back where it was.
    const Engine::Vector2 off = Tool::WorldToScreenPoint({2, 1, 10}, camera);
    AppTest::ExpectNear(Tool::ScreenToWorldPoint(off, 10, camera), {2, 1, 10});
}

TEST_F(ToolScreen, HitsAreSortedAndFilteredByMask) {
    // The farther box is created first, so creation order alone would put it in front; the
    // expected order can only come from sorting by distance.
    GameObject* far = Box("far", {0, 0, 20}, 13);
    GameObject* near = Box("near", {0, 0, 10}, 14);
    const auto all = Tool::ScreenHitWorldObjs({400, 300, 0}, camera);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject(), near);
    // Distances count from the near plane, where the camera ray starts.
    EXPECT_NEAR(all[0].distance, 9.5f - camera->nearClipPlane, 1e-3);
    EXPECT_EQ(all[1].collider->gameObject(), far);
    // The mask has one bit per layer, so 1 << 13 lets the ray pass through the nearer box on layer
    // 14.
    const auto towers = Tool::ScreenHitWorldObjs({400, 300, 0}, camera, 1 << 13);
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_EQ(towers[0].collider->gameObject(), far);
    // This is the point on the surface and not the centre of the box: 20 - 0.5 = 19.5.
    AppTest::ExpectNear(Tool::ScreenHitWorldPos({400, 300, 0}, camera, 1 << 13), {0, 0, 19.5f});
    EXPECT_EQ(Tool::MouseHitWorldObj({400, 300, 0}, camera, 1 << 14).collider->gameObject(), near);
}

// All seventeen boxes share one position, so their distances tie and only a stable sort keeps the
// ray cast order. The number matters: libstdc++ sorts up to sixteen elements by plain insertion,
// which would leave ties in order even with std::sort.
TEST_F(ToolScreen, HitsAtTheSameDistanceKeepTheirRayCastOrder) {
    std::vector<GameObject*> boxes;
    for (const char* name :
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q"})
        boxes.push_back(Box(name, {0, 0, 10}, 13));
    const auto hits = Tool::ScreenHitWorldObjs({400, 300, 0}, camera);
    ASSERT_EQ(hits.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(hits[i].collider->gameObject(), boxes[i]) << i;
}

TEST_F(ToolScreen, AMissGivesTheZeroVectorAndAnEmptyRecord) {
    Box("box", {0, 0, 10}, 13);
    // The zero vector is also a valid world position, so this result alone can't tell a miss from
    // a hit at the origin. The record form can, through its null collider.
    EXPECT_EQ(Tool::ScreenHitWorldPos({400, 300, 0}, camera, 1 << 9), Vector3::zero());
    EXPECT_EQ(Tool::MouseHitWorldObj({0, 0, 0}, camera, -1).collider, nullptr);
}

TEST_F(ToolScreen, IgnoreRaycastLayerIsOutsideThePhysicsDefault) {
    Box("ignored", {0, 0, 10}, 2);
    EXPECT_TRUE(Tool::ScreenHitWorldObjs({400, 300, 0}, camera).empty());
    // A mask of -1 has every bit set and so brings in layer 2, which the default mask leaves out.
    EXPECT_EQ(Tool::ScreenHitWorldObjs({400, 300, 0}, camera, -1).size(), 1u);
}

TEST_F(ToolScreen, CanvasConversionsOnAnOverlayCanvas) {
    GameObject* panel = Make("panel");
    auto* rect = panel->AddComponent<Engine::RectTransform>();
    panel->transform()->SetPosition({400, 300, 0});
    // The result is relative to the panel: (410, 280) minus its position (400, 300) is (10, -20).
    AppTest::ExpectNear({Tool::ScreenPointToCanvas(rect, {410, 280}, nullptr).x,
                         Tool::ScreenPointToCanvas(rect, {410, 280}, nullptr).y, 0},
                        {10, -20, 0});
    const Engine::Vector2 screen = Tool::CanvasToScreenPoint(rect, nullptr);
    EXPECT_EQ(screen.x, 400);
    EXPECT_EQ(screen.y, 300);
    // Two steps are chained here: the camera projects the world point to (400, 300), and that
    // pixel is then made relative to the panel, which gives zero.
    const Engine::Vector2 ui = Tool::WorldToCanvasPoint(rect, {0, 0, 10}, camera, nullptr);
    EXPECT_NEAR(ui.x, 0, 1e-3);
    EXPECT_NEAR(ui.y, 0, 1e-3);
    const Engine::Vector2 kept = Tool::ScreenPointToUIPoint(rect, {401, 302}, nullptr);
    EXPECT_NEAR(kept.x, 1, 1e-3);
    // TransformTool hands back the result of the conversion just made, so it is read before
    // another conversion runs.
    EXPECT_EQ(ZEL::TransformTool::GetScreenPointToLocalPointInRectangleLocalPosition(), kept);
    EXPECT_EQ(Tool::ScreenPointToCanvas(nullptr, {1, 1}, nullptr), Engine::Vector2::zero());
}

TEST_F(ToolScreen, CopyTransformTakesWorldPoseAndLocalScale) {
    GameObject* parent = Make("parent");
    parent->transform()->SetPosition({1, 0, 0});
    GameObject* source = Make("source", parent);
    source->transform()->SetLocalPosition({0, 2, 0});
    source->transform()->SetLocalScale({3, 3, 3});
    GameObject* target = Make("target");
    ZEL::TransformTool::CopyTransform(target->transform(), source->transform());
    // The source is at local (0, 2, 0) under a parent at (1, 0, 0), so its world position (1, 2,
    // 0) is what the parentless target receives.
    AppTest::ExpectNear(target->transform()->position(), {1, 2, 0});
    EXPECT_EQ(target->transform()->localScale(), (Vector3{3, 3, 3}));
}

TEST_F(ToolScreen, DebugShapesRestoreTheDrawingState) {
    // The records are shared by the whole program, so they are emptied here before counting and
    // again at the end for later tests.
    Engine::DebugDraw::Clear();
    Tool::DrawCircle({1, 2, 3}, 4, Engine::Color::red());
    Tool::DrawWireCube({0, 1, 0}, 2, Engine::Color::green());
    const auto& records = Engine::DebugDraw::Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].shape, Engine::DebugDraw::Shape::WireSphere);
    EXPECT_EQ(records[0].color, Engine::Color::red());
    EXPECT_EQ(records[0].size.x, 4);
    // The circle is a wire sphere flattened to a hundredth of its height by the matrix; its radius
    // stays in the size.
    EXPECT_NEAR(records[0].matrix(1, 1), 0.01f, 1e-6);
    EXPECT_EQ(records[0].matrix(0, 3), 1.0f);
    EXPECT_EQ(records[1].size, (Vector3{2, 2, 2}));
    // Both draw calls change the global colour and matrix, so anything drawn later would inherit
    // them if they were not put back.
    EXPECT_EQ(Engine::DebugDraw::color, Engine::Color::white());
    EXPECT_EQ(Engine::DebugDraw::matrix(1, 1), 1.0f);
    Engine::DebugDraw::Clear();
}

}  // namespace
