#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;

/// A rectangle that stretches over its parent's with a margin: its size follows every ancestor's.
RectTransform* Stretched(GameObject* object, Vector2 margin) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = margin;
    return rect;
}

RectTransform* Sized(GameObject* object, Vector2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->sizeDelta = size;
    return rect;
}

void ExpectSize(const RectTransform* rect, Vector2 size) {
    const Rect area = rect->rect();
    EXPECT_FLOAT_EQ(area.width, size.x);
    EXPECT_FLOAT_EQ(area.height, size.y);
}

class RectTransformTest : public EngineFixture {
protected:
    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
    RectTransform* rootRect = nullptr;
    RectTransform* middleRect = nullptr;
    RectTransform* leafRect = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("root");
        middle = GameObject::Create("middle");
        leaf = GameObject::Create("leaf");
        rootRect = Sized(root, {800, 600});
        middleRect = Stretched(middle, {-100, -100});
        leafRect = Stretched(leaf, {-10, -20});
        middle->transform()->SetParent(root->transform(), false);
        leaf->transform()->SetParent(middle->transform(), false);
    }
};

TEST_F(RectTransformTest, AnAncestorsChangeReachesEveryRectangleBelowIt) {
    ExpectSize(leafRect, {690, 480});
    rootRect->sizeDelta = {400, 300};
    ExpectSize(middleRect, {300, 200});
    ExpectSize(leafRect, {290, 180});
    middleRect->anchorMin = {0.5f, 0.0f};  // half the root's width, all its height
    ExpectSize(leafRect, {90, 180});
    EXPECT_EQ(leafRect->parentRect(), middleRect);
    EXPECT_EQ(middleRect->parentRect(), rootRect);
    EXPECT_EQ(rootRect->parentRect(), nullptr);
}

TEST_F(RectTransformTest, ReparentingChangesTheParentRectangle) {
    ExpectSize(leafRect, {690, 480});
    leaf->transform()->SetParent(root->transform(), false);
    EXPECT_EQ(leafRect->parentRect(), rootRect);
    ExpectSize(leafRect, {790, 580});
    leaf->transform()->SetParent(nullptr, false);
    EXPECT_EQ(leafRect->parentRect(), nullptr);
    ExpectSize(leafRect, {-10, -20});  // stretched over nothing: the size delta alone
    leaf->transform()->SetParent(middle->transform(), false);
    ExpectSize(leafRect, {690, 480});
}

TEST_F(RectTransformTest, AParentRectangleAddedOrDestroyedLaterIsSeen) {
    // An object between the two without a rectangle: the leaf has no parent rectangle until it gets one.
    GameObject* plain = GameObject::Create("plain");
    plain->transform()->SetParent(middle->transform(), false);
    leaf->transform()->SetParent(plain->transform(), false);
    EXPECT_EQ(leafRect->parentRect(), nullptr);
    ExpectSize(leafRect, {-10, -20});

    RectTransform* added = Sized(plain, {50, 60});
    EXPECT_EQ(leaf->GetComponent<RectTransform>(), leafRect);
    EXPECT_EQ(plain->GetComponent<RectTransform>(), added);
    EXPECT_EQ(leafRect->parentRect(), added);
    ExpectSize(leafRect, {40, 40});

    // A second rectangle on the object takes over only when the first is destroyed.
    RectTransform* second = Sized(plain, {20, 30});
    EXPECT_EQ(plain->GetComponent<RectTransform>(), added);
    Engine::Object::DestroyImmediate(added);
    EXPECT_EQ(plain->GetComponent<RectTransform>(), second);
    EXPECT_EQ(leafRect->parentRect(), second);
    ExpectSize(leafRect, {10, 10});
    Engine::Object::DestroyImmediate(second);
    EXPECT_EQ(plain->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(leafRect->parentRect(), nullptr);
    runtime.RunFrames(1);  // the destroyed components are freed
    EXPECT_EQ(leafRect->parentRect(), nullptr);
    ExpectSize(leafRect, {-10, -20});
}

TEST_F(RectTransformTest, ADestroyedParentObjectTakesItsChildrenAlong) {
    GameObject* other = GameObject::Create("other");
    Sized(other, {100, 100});
    GameObject* child = GameObject::Create("child");
    RectTransform* childRect = Stretched(child, {0, 0});
    child->transform()->SetParent(other->transform(), false);
    ExpectSize(childRect, {100, 100});
    Engine::Object::Destroy(other);
    runtime.RunFrames(1);
    // The rest of the tree still reads its own rectangles.
    EXPECT_EQ(leafRect->parentRect(), middleRect);
    ExpectSize(leafRect, {690, 480});
}

TEST_F(RectTransformTest, ActivationFollowsTheHierarchyThroughReparenting) {
    middle->SetActive(false);
    EXPECT_FALSE(leafRect->isActiveAndEnabled());
    leaf->transform()->SetParent(root->transform(), false);
    EXPECT_TRUE(leafRect->isActiveAndEnabled());
    leaf->transform()->SetParent(middle->transform(), false);
    EXPECT_FALSE(leafRect->isActiveAndEnabled());
    middle->SetActive(true);
    EXPECT_TRUE(leafRect->isActiveAndEnabled());
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(middleRect->isActiveAndEnabled());
}

}  // namespace
}  // namespace EngineTest
