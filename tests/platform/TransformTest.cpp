/*
 * Checks that positions, rotations and scales carry correctly through parent and child transforms,
 * in both directions. A table of parent poses drives the world and local conversions, and separate
 * tests cover reparenting, Euler angles, lookup by path and the parents that must be refused.
 * Refusals are seen in two ways, by the parent staying null and by the logged error.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// Compares each component by itself with a tolerance of 0.0001. Angles are not wrapped, so 360
// does not match 0 and expected angles must be written in the range that eulerAngles returns.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct ParentCase {
    const char* label;
    Vector3 parentPosition;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;
};

// GoogleTest finds this through the type's namespace and prints the label when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const ParentCase& c, std::ostream* out) {
    *out << c.label;
}

class ParentingTest : public EngineFixture, public ::testing::WithParamInterface<ParentCase> {};

// The local point is scaled, then turned, then moved. For "all three", (1, 0, 0) becomes (2, 0, 0)
// by the scale, (0, 0, -2) by the quarter turn about y, and (0, 0, 3) after adding the parent's
// position.
TEST_P(ParentingTest, ChildWorldPositionFollowsParentAndRoundTrips) {
    const ParentCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(c.parentPosition);
    parent->transform()->SetEulerAngles(c.parentEuler);
    parent->transform()->SetLocalScale(c.parentScale);
    GameObject* child = GameObject::Create("child");
    // Passing false keeps the local values rather than the world pose, so the parent's scale and
    // turn are not cancelled out in the child.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(c.childLocal);

    ExpectNear(child->transform()->position(), c.expectedWorld);
    ExpectNear(parent->transform()->TransformPoint(c.childLocal), c.expectedWorld);
    ExpectNear(parent->transform()->InverseTransformPoint(c.expectedWorld), c.childLocal);
    ExpectNear(parent->transform()->worldToLocalMatrix().MultiplyPoint3x4(c.expectedWorld), c.childLocal);

    // Setting the world position writes back the same local position.
    child->transform()->SetPosition(c.expectedWorld);
    ExpectNear(child->transform()->localPosition(), c.childLocal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParentingTest,
    ::testing::Values(ParentCase{"translated", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
                      ParentCase{"turned", {1, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {2, 0, 0}},
                      ParentCase{"scaled", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {2, 2, 2}},
                      ParentCase{"all three", {0, 0, 5}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {0, 0, 3}},
                      ParentCase{"pitched", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}}),
    [](const auto& info) {
        std::string name = info.param.label;
        // GoogleTest does not allow spaces in parameter names, so "all three" becomes "allthree".
        std::erase(name, ' ');
        return name;
    });

TEST_F(EngineFixture, ReparentingKeepsWorldPoseOrLocalValuesAsAsked) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* keep = GameObject::Create("keep");
    keep->transform()->SetPosition({1, 2, 3});
    keep->transform()->SetEulerAngles({0, 30, 0});
    // Without the second argument the world pose is kept, so the local values must change to undo
    // the parent's turn and its scale of 2.
    keep->transform()->SetParent(parent->transform());
    ExpectNear(keep->transform()->position(), {1, 2, 3});
    ExpectNear(keep->transform()->eulerAngles(), {0, 30, 0});
    ExpectNear(keep->transform()->lossyScale(), {1, 1, 1});

    GameObject* local = GameObject::Create("local");
    local->transform()->SetLocalPosition({1, 0, 0});
    local->transform()->SetParent(parent->transform(), false);
    ExpectNear(local->transform()->localPosition(), {1, 0, 0});
    // The local (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and is moved by 10 along x.
    ExpectNear(local->transform()->position(), {10, 0, -2});
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // The angles lie between 0 and 360, with 350 instead of -10, since the result is compared
    // number by number.
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}};
    for (const Vector3& angles : cases) {
        const Vector3 back = Quaternion::Euler(angles).eulerAngles();
        ExpectNear(back, angles);
    }
    // Rotations compose as z, then x, then y.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
}

TEST_F(EngineFixture, HierarchyIsSearchedByPathAndRefusesCycles) {
    GameObject* root = GameObject::Create("GameMain");
    GameObject* child = GameObject::Create("RenderEff");
    GameObject* leaf = GameObject::Create("Leaf");
    child->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(child->transform());
    EXPECT_EQ(root->transform()->Find("RenderEff/Leaf"), leaf->transform());
    EXPECT_EQ(GameObject::Find("GameMain/RenderEff"), child);
    // A bare name finds an object at any depth, while the path above starts from a root.
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(root->transform()->Find("Missing"), nullptr);
    EXPECT_TRUE(leaf->transform()->IsChildOf(root->transform()));

    Engine::LogCapture log;
    // The root would become a child of its own grandchild; the call must leave it without a parent
    // and log an error.
    root->transform()->SetParent(leaf->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot parent \"GameMain\""));
}

TEST_F(EngineFixture, DestroyedParentIsRefusedAndTheChildOutlivesItsMemory) {
    GameObject* parent = GameObject::Create("Old");
    GameObject* child = GameObject::Create("Kept");
    GameObject::DestroyImmediate(parent);

    Engine::LogCapture log;
    // The destroyed object's transform can still be reached here, because its memory is held until
    // the frame ends.
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(child->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot parent \"Kept\" under a destroyed object"));

    // The parent's memory goes at the end of the frame; the child must hold nothing of it.
    runtime.Frame();
    // With no parent the child is its own root; a leftover link to the freed parent would be
    // followed here.
    EXPECT_EQ(child->transform()->root(), child->transform());
    child->transform()->SetPosition({1, 2, 3});
    ExpectNear(child->transform()->position(), {1, 2, 3});
}

}  // namespace
}  // namespace EngineTest
