/*
 * Checks how nested rectangles derive their size and anchored position, and that both follow
 * changes made above them. The fixture builds root, middle and leaf; sizes run from the root down,
 * each stretched rectangle adding its size delta to its parent's size. Many cases read a value
 * before changing something, so that a result kept from the earlier read would show up as a wrong
 * number. The last cases run frames, which deliver size reports and mesh rebuilds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

/// A rectangle that stretches over its parent's with a margin: its size follows every ancestor's.
RectTransform* Stretched(GameObject* object, Vector2 margin) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // With anchors at 0 and 1 the size is the parent's plus this delta, so a negative margin
    // shrinks it: 800 - 100 = 700.
    rect->SetSizeDelta(margin);
    return rect;
}

// Leaves the anchors at their defaults, with which the size does not depend on the parent: it is
// the size delta itself.
RectTransform* Sized(GameObject* object, Vector2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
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
        // Once parented, the middle comes to 800 - 100 by 600 - 100, which is 700 by 500, and the
        // leaf to 690 by 480, the numbers the cases start from.
        middleRect = Stretched(middle, {-100, -100});
        leafRect = Stretched(leaf, {-10, -20});
        middle->transform()->SetParent(root->transform(), false);
        leaf->transform()->SetParent(middle->transform(), false);
    }
};

TEST_F(RectTransformTest, AnAncestorsChangeReachesEveryRectangleBelowIt) {
    ExpectSize(leafRect, {690, 480});
    rootRect->SetSizeDelta({400, 300});
    ExpectSize(middleRect, {300, 200});
    ExpectSize(leafRect, {290, 180});
    middleRect->SetAnchorMin({0.5f, 0.0f});  // half the root's width, all its height
    // The middle is now 400 * 0.5 - 100 = 100 wide and still 200 high, so the leaf is 90 by 180.
    ExpectSize(leafRect, {90, 180});
    EXPECT_EQ(leafRect->parentRect(), middleRect);
    EXPECT_EQ(middleRect->parentRect(), rootRect);
    EXPECT_EQ(rootRect->parentRect(), nullptr);
}

// The leaf keeps its margin and only the parent's size changes: 800 - 10 by 600 - 20 under the
// root.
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
    // The search for a parent rectangle looks at the direct parent only; it does not pass over
    // plain to reach the middle.
    EXPECT_EQ(leafRect->parentRect(), nullptr);
    ExpectSize(leafRect, {-10, -20});

    // The new rectangle must reach the leaf although nothing on the leaf itself changed: 50 - 10
    // by 60 - 20.
    RectTransform* added = Sized(plain, {50, 60});
    EXPECT_EQ(leaf->GetComponent<RectTransform>(), leafRect);
    EXPECT_EQ(plain->GetComponent<RectTransform>(), added);
    EXPECT_EQ(leafRect->parentRect(), added);
    ExpectSize(leafRect, {40, 40});

    // A second rectangle on the object takes over only when the first is destroyed.
    RectTransform* second = Sized(plain, {20, 30});
    EXPECT_EQ(plain->GetComponent<RectTransform>(), added);
    // The lookups must turn to the second rectangle at once, before a frame frees the first;
    // otherwise they would hand out a destroyed component.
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
    // Takes the child with it at the end of the frame, so childRect must not be read after the
    // next line.
    Engine::Object::Destroy(other);
    runtime.RunFrames(1);
    // The rest of the tree still reads its own rectangles.
    EXPECT_EQ(leafRect->parentRect(), middleRect);
    ExpectSize(leafRect, {690, 480});
}

// The leaf's own flag is never touched; only its ancestors' activity and its place in the tree
// decide the result.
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

TEST_F(RectTransformTest, APivotOrValuesAuthoredAfterAReadAreSeen) {
    ExpectSize(leafRect, {690, 480});
    leaf->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(leafRect->anchoredPosition(), Vector2(0, 0));
    middleRect->SetPivot({0.0f, 0.0f});  // the middle's rectangle now starts at its origin
    EXPECT_EQ(middleRect->rect(), Rect(0, 0, 700, 500));
    // The leaf has not moved, but its anchor point went from (0, 0) to (350, 250), so the same
    // local position now reads as 0 - 350, 0 - 250.
    EXPECT_EQ(leafRect->anchoredPosition(), Vector2(-350, -250));
    ExpectSize(leafRect, {690, 480});
    // Only the size delta is given and the anchors stay as they were: the middle is 800 - 300 =
    // 500 wide, and the leaf 490.
    middleRect->Deserialize(nlohmann::json::parse(R"({"sizeDelta": [-300, -300]})"));
    ExpectSize(leafRect, {490, 280});
    middleRect->SetAnchorMax({0.5f, 1.0f});
    ExpectSize(leafRect, {90, 280});
}

/// Where an anchored position lands in the parent's space, worked out from scratch: the anchor point of the
/// parent's rectangle plus the position.
Vector2 LocalOfAnchored(const RectTransform* rect, Vector2 anchored) {
    const RectTransform* parent = rect->parentRect();
    if (parent == nullptr)
        return anchored;
    const Rect area = parent->rect();
    // Anchors that are apart count by their midpoint: 0 and 1 give 0.5, the centre of the parent's
    // rectangle.
    const Vector2 anchor{(rect->anchorMin().x + rect->anchorMax().x) * 0.5f,
                         (rect->anchorMin().y + rect->anchorMax().y) * 0.5f};
    return {area.x + area.width * anchor.x + anchored.x, area.y + area.height * anchor.y + anchored.y};
}

TEST_F(RectTransformTest, AnAnchoredPositionFollowsEveryChangeOfItsAnchorPoint) {
    GameObject* plain = GameObject::Create("plain");
    plain->transform()->SetParent(root->transform(), false);
    RectTransform* added = nullptr;
    // Each step builds on the state left by the ones before it, so their order matters: the added
    // rectangle must exist before it is destroyed, and the leaf must sit under plain by then. The
    // names label a failure.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"an ancestor's size",
         [&] {
             rootRect->SetSizeDelta({400, 300});
         }},
        {"the parent's pivot",
         [&] {
             middleRect->SetPivot({0.0f, 1.0f});
         }},
        {"the parent's anchors",
         [&] {
             middleRect->SetAnchorMax({0.5f, 1.0f});
         }},
        {"the parent's authored values",
         [&] { middleRect->Deserialize(nlohmann::json::parse(R"({"sizeDelta": [-300, -50]})")); }},
        {"its own anchors",
         [&] {
             leafRect->SetAnchorMin({0.5f, 0.25f});
         }},
        {"a new parent", [&] { leaf->transform()->SetParent(root->transform(), false); }},
        {"no parent", [&] { leaf->transform()->SetParent(nullptr, false); }},
        {"a parent without a rectangle", [&] { leaf->transform()->SetParent(plain->transform(), false); }},
        {"a rectangle added to the parent",
         [&] {
             added = Sized(plain, {50, 60});
         }},
        {"the parent's rectangle destroyed", [&] { Engine::Object::DestroyImmediate(added); }},
        {"back under the middle", [&] { leaf->transform()->SetParent(middle->transform(), false); }},
    };
    const Vector2 anchored{5, 7};
    leafRect->SetAnchoredPosition(anchored);
    for (const auto& [what, change] : changes) {
        const Vector3 before = leaf->transform()->localPosition();
        change();
        // The local position stays; what it reads as follows the anchor point.
        const Vector2 moved = LocalOfAnchored(leafRect, {0, 0});
        // In the pivot step the middle is 300 by 200 and its anchor point moves from (0, 0) to
        // (150, -100); a local position of (5, 7) then reads as (-145, 107).
        EXPECT_EQ(leafRect->anchoredPosition(), Vector2(before.x - moved.x, before.y - moved.y)) << what;
        leafRect->SetAnchoredPosition(anchored);
        const Vector3 placed = leaf->transform()->localPosition();
        EXPECT_EQ(Vector2(placed.x, placed.y), LocalOfAnchored(leafRect, anchored)) << what;
        // The sign of x is flipped so that this call has to move the leaf and cannot pass on the
        // position just set.
        leafRect->SetAnchoredPositionAndScale({-anchored.x, anchored.y}, {2, 3, 4});
        const Vector3 both = leaf->transform()->localPosition();
        EXPECT_EQ(Vector2(both.x, both.y), LocalOfAnchored(leafRect, {-anchored.x, anchored.y})) << what;
        EXPECT_EQ(leaf->transform()->localScale(), Vector3(2, 3, 4)) << what;
        leafRect->SetAnchoredPosition(anchored);
    }
}

/// Counts the size changes its object's rectangle reports.
class SizeListener final : public Engine::Component {
public:
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

// Setting a size reports nothing by itself. The next frame compares the size with the last one
// seen, so several writes give one report and a value put back gives none.
TEST_F(RectTransformTest, ASizeChangeIsReportedOnceAfterTheFrameItHappensInAndNotAtFirst) {
    auto* listener = leaf->AddComponent<SizeListener>();
    runtime.RunFrames(2);
    EXPECT_EQ(listener->changes, 0);  // the first size is the one it was made with

    rootRect->SetSizeDelta({400, 300});  // an ancestor's size reaches the leaf
    EXPECT_EQ(listener->changes, 0);
    runtime.RunFrames(1);
    EXPECT_EQ(listener->changes, 1);
    runtime.RunFrames(3);
    EXPECT_EQ(listener->changes, 1);

    rootRect->SetPivot({0.0f, 0.0f});        // no size change
    middleRect->SetSizeDelta({-100, -100});  // the same value
    runtime.RunFrames(1);
    EXPECT_EQ(listener->changes, 1);

    middle->SetActive(false);
    // The leaf becomes 500 - 100 - 10 = 390 wide here, and writing its own unchanged delta adds
    // nothing, so one report is due after activation.
    rootRect->SetSizeDelta({500, 300});  // while inactive: reported once it is active again
    leafRect->SetSizeDelta({-10, -20});
    runtime.RunFrames(2);
    EXPECT_EQ(listener->changes, 1);
    middle->SetActive(true);
    runtime.RunFrames(1);
    EXPECT_EQ(listener->changes, 2);

    // Under the root the leaf is 490 by 280 instead of 390 by 180.
    leaf->transform()->SetParent(root->transform(), false);  // a new parent, a new size
    runtime.RunFrames(1);
    EXPECT_EQ(listener->changes, 3);
    leafRect->SetSizeDelta({0, 0});
    leafRect->SetSizeDelta({-10, -20});  // changed and back within the frame: nothing to report
    runtime.RunFrames(1);
    EXPECT_EQ(listener->changes, 3);
}

TEST_F(RectTransformTest, AGraphicRebuildsItsMeshWhenItsRectangleOrItsContentChanges) {
    auto* image = leaf->AddComponent<Engine::Image>();
    runtime.RunFrames(1);
    // Vertex 2 lies on the right edge, and positions are relative to the pivot: 690 / 2 = 345.
    const auto corner = [image] { return image->mesh().vertices().at(2).position; };
    EXPECT_FLOAT_EQ(corner().x, 345.0f);

    rootRect->SetSizeDelta({400, 300});
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(corner().x, 145.0f);

    leafRect->SetPivot({0.0f, 0.0f});
    runtime.RunFrames(1);
    // With the pivot at the left edge, the whole width of 290 lies to its right.
    EXPECT_FLOAT_EQ(corner().x, 290.0f);

    image->color = Engine::Color::red();
    image->SetVerticesDirty();
    runtime.RunFrames(1);
    EXPECT_EQ(image->mesh().vertices().at(0).color, Engine::Color::red());

    // A graphic made before its object had a rectangle draws nothing until the rectangle comes.
    GameObject* late = GameObject::Create("late");
    late->transform()->SetParent(middle->transform(), false);
    auto* lateImage = late->AddComponent<Engine::Image>();
    runtime.RunFrames(1);
    EXPECT_EQ(lateImage->mesh().currentVertCount(), 0);
    Stretched(late, {0, 0});
    runtime.RunFrames(1);
    EXPECT_EQ(lateImage->mesh().currentVertCount(), 4);
    // Stretched with no margin, it is as wide as the middle, 400 - 100 = 300, and half of that is
    // 150.
    EXPECT_FLOAT_EQ(lateImage->mesh().vertices().at(2).position.x, 150.0f);
}

}  // namespace
}  // namespace EngineTest
