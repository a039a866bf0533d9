/*
 * Checks the Tool helpers that walk or change a scene hierarchy. Each test builds a small tree
 * with Make from the shared scene fixture, calls a helper on one object and then reads the state
 * of that object or its relatives. The trees are shaped so that a helper that stops too early, or
 * visits objects in another order, gives a different answer.
 */
#include <gtest/gtest.h>

#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

using Engine::GameObject;
using GameDll::GameLayer;
using GameDll::Tool;

namespace {

class ToolObjects : public AppTest::SceneFixture {};

TEST_F(ToolObjects, LayersReachEveryDescendant) {
    GameObject* root = Make("root");
    GameObject* child = Make("child", root);
    GameObject* grandchild = Make("grandchild", child);
    // The layer goes to the root itself as well as to objects two levels down. The enum form sets
    // layer 13; the name form below resolves "Char" to 14.
    Tool::SetLayerWithChild(root, GameLayer::Tower);
    EXPECT_EQ(root->layer(), 13);
    EXPECT_EQ(grandchild->layer(), 13);
    Tool::ChangeLayersRecursively(root->transform(), "Char");
    EXPECT_EQ(child->layer(), 14);
    EXPECT_EQ(grandchild->layer(), 14);
}

TEST_F(ToolObjects, VisibilityAndAlphaReachInactiveRenderers) {
    GameObject* root = Make("root");
    GameObject* hidden = Make("hidden", root);
    // The child is switched off before the helpers run, so a search limited to active objects
    // would miss its renderer.
    hidden->SetActive(false);
    auto* renderer = hidden->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Mobile/Diffuse")));
    Tool::SetObjectVisible(root, false);
    EXPECT_FALSE(renderer->enabled());
    Tool::SetObjectAlpha(root, -0.5f);
    // Alpha is limited at the bottom only: -0.5 is raised to 0, while 1.5 is stored unchanged.
    EXPECT_EQ(renderer->material()->color.a, 0.0f);
    Tool::SetObjectAlpha(root, 1.5f);
    EXPECT_EQ(renderer->material()->color.a, 1.5f);
}

// Two objects share the name "target". The deeper one wins because the whole branch under "a" is
// searched before the root's next child; a breadth-first search would return the other. The start
// object is itself a candidate.
TEST_F(ToolObjects, FindTransformIsDepthFirstPreOrder) {
    GameObject* root = Make("root");
    GameObject* a = Make("a", root);
    GameObject* deep = Make("target", a);
    Make("target", root);
    EXPECT_EQ(Tool::FindTransform(root->transform(), "target"), deep->transform());
    EXPECT_EQ(Tool::FindTransform(root->transform(), "root"), root->transform());
    EXPECT_EQ(Tool::FindTransform(root->transform(), "none"), nullptr);
}

// After 51 links, top is 51 levels above the last object and lies just out of reach, while top's
// first child is exactly 50 levels above it and is found. An object does not count as its own
// parent.
TEST_F(ToolObjects, IsParentLooksFiftyAncestorsUp) {
    GameObject* top = Make("top");
    GameObject* at = top;
    for (int i = 0; i < 51; ++i) at = Make("link", at);
    EXPECT_FALSE(Tool::IsParent(top, at));
    EXPECT_TRUE(Tool::IsParent(top->transform()->GetChild(0)->gameObject(), at));
    EXPECT_FALSE(Tool::IsParent(at, at));
}

TEST_F(ToolObjects, AddChildTakesTheParentsLayerAndIsReset) {
    GameObject* parent = Make("parent");
    parent->SetLayer(10);
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* child = Tool::AddChild(parent);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->layer(), 10);
    // The local position is zero although the parent stands at x = 5, so the new child sits on its
    // parent and not at the world origin.
    EXPECT_EQ(child->transform()->localPosition(), Engine::Vector3::zero());
    // With no parent given, an object is still created, at the top of the hierarchy.
    EXPECT_EQ(Tool::AddChild(nullptr)->transform()->parent(), nullptr);
}

TEST_F(ToolObjects, GetGameObjectByPathAndBoundHeight) {
    GameObject* root = Make("GlobalUI");
    GameObject* canvas = Make("Canvas", root);
    GameObject* button = Make("Button", canvas);
    // Without a start object the path begins with the name of a top-level object; with one, the
    // path is relative and leaves out the start object's own name.
    EXPECT_EQ(Tool::GetGameObject(nullptr, "GlobalUI/Canvas"), canvas);
    EXPECT_EQ(Tool::GetGameObject(root, "Canvas/Button"), button);
    EXPECT_EQ(Tool::GetGameObject(root, "Missing"), nullptr);
    // With no collider on the object the height is 0 and not an error.
    EXPECT_EQ(Tool::GetBoundHigh(button), 0.0f);
    button->AddComponent<Engine::CapsuleCollider>()->height = 3.5f;
    EXPECT_EQ(Tool::GetBoundHigh(button), 3.5f);
}

TEST_F(ToolObjects, ResetTransformClearsLocalValues) {
    GameObject* object = Make("object");
    object->transform()->SetLocalPosition({1, 2, 3});
    object->transform()->SetLocalEulerAngles({0, 30, 0});
    object->transform()->SetLocalScale({2, 2, 2});
    Tool::ResetTransform(object->transform());
    EXPECT_EQ(object->transform()->localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(object->transform()->localRotation(), Engine::Quaternion::identity());
    EXPECT_EQ(object->transform()->localScale(), Engine::Vector3::one());
}

}  // namespace
