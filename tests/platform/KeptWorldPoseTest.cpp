/*
 * Checks that world positions, rotations, scales and matrices kept by a transform after a read are
 * not used once a change has made them stale. The tests build a small chain, read everything so
 * that it is kept, apply a change, and compare each transform with a new copy computed from the
 * same local values. A second group checks the stamps, numbers by which a reader can tell whether
 * kept values are still the same ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

/// A chain root > middle > leaf with a side branch under the middle, every level moved, turned and
/// scaled, so that a world value read through a stale level differs from the fresh one.
struct Chain {
    Transform* root;
    Transform* middle;
    Transform* leaf;
    Transform* side;
};

Transform* Posed(const char* name, Vector3 position, Vector3 euler, Vector3 scale, Transform* parent) {
    Transform* t = GameObject::Create(name)->transform();
    // With false the world pose is not preserved, and the setters below then fix the local values,
    // so the pose is relative to the parent. A null parent leaves the transform a root.
    t->SetParent(parent, false);
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles(euler);
    t->SetLocalScale(scale);
    return t;
}

// Parents are made before their children, because each Posed call needs its parent's transform.
Chain MakeChain() {
    Chain c{};
    c.root = Posed("root", {1, 2, 3}, {0, 30, 0}, {2, 2, 2}, nullptr);
    c.middle = Posed("middle", {0, 1, 4}, {10, 0, 20}, {1, 0.5f, 1}, c.root);
    c.leaf = Posed("leaf", {3, 0, -1}, {0, 0, 45}, {1, 1, 3}, c.middle);
    c.side = Posed("side", {-2, 0, 0}, {0, 90, 0}, {1, 1, 1}, c.middle);
    return c;
}

/// A fresh copy of the chain from the transform up to its root, with the same local values: nothing
/// in it has been read yet, so its world values are computed from scratch.
Transform* Mirror(const Transform* t) {
    // Recurses up to the root first, so mirroring the leaf creates three objects. Only local
    // values are read from the original, so its kept world values are not what the copy is built
    // from.
    Transform* parent = t->parent() != nullptr ? Mirror(t->parent()) : nullptr;
    Transform* copy = GameObject::Create("mirror")->transform();
    copy->SetParent(parent, false);
    copy->SetLocalPosition(t->localPosition());
    // Copies the quaternion itself, which avoids rounding from a detour through Euler angles.
    copy->SetLocalRotation(t->localRotation());
    copy->SetLocalScale(t->localScale());
    return copy;
}

void ExpectSame(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

void ExpectSameWorld(const Transform* t) {
    // The mirror objects are not destroyed here; they stay in the scene until the fixture shuts
    // the runtime down.
    const Transform* fresh = Mirror(t);
    ExpectSame(t->position(), fresh->position(), "position");
    ExpectSame(t->lossyScale(), fresh->lossyScale(), "scale");
    ExpectSame(t->forward(), fresh->forward(), "forward");
    ExpectSame(t->up(), fresh->up(), "up");
    // The points go through the matrix and its inverse, so those are checked as well as the
    // separate position, rotation and scale.
    ExpectSame(t->TransformPoint({1, 2, 3}), fresh->TransformPoint({1, 2, 3}), "matrix");
    ExpectSame(t->InverseTransformPoint({1, 2, 3}), fresh->InverseTransformPoint({1, 2, 3}), "inverse");
}

/// Every world value of every transform of the chain, read so that all of them are kept.
void ReadAll(const Chain& c) {
    for (const Transform* t : {c.root, c.middle, c.leaf, c.side}) {
        (void)t->position();
        (void)t->rotation();
        (void)t->lossyScale();
        (void)t->localToWorldMatrix();
    }
}

struct ChangeCase {
    const char* label;
    // The const applies to the pointers in the chain, not to the transforms behind them, so a case
    // can move them but cannot swap them.
    std::function<void(const Chain&)> change;
};

// GoogleTest prints this label for a failing case, as the function itself has no readable form.
void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.label;
}

class KeptWorldPoseTest : public EngineFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(KeptWorldPoseTest, AChangeAfterTheWorldPoseWasReadReachesEveryTransformBelowIt) {
    const Chain c = MakeChain();
    ReadAll(c);
    GetParam().change(c);
    // Twice: the first change leaves the levels below unread, the second must still reach them.
    ReadAll(c);
    // The same change runs again on the already changed chain. That is why the reparenting cases
    // look at the current parent and go the other way the second time.
    GetParam().change(c);
    for (const Transform* t : {c.root, c.middle, c.leaf, c.side}) {
        SCOPED_TRACE(t->gameObject()->name());
        ExpectSameWorld(t);
    }
}

/// What a reader holding a transform's stamps may rely on: while a stamp is unchanged, so is what it names.
TEST_P(KeptWorldPoseTest, AnUnchangedStampNamesAnUnchangedWorldPose) {
    const Chain c = MakeChain();
    ReadAll(c);
    // Pose and matrix have separate stamps because scaling a transform can change its matrix while
    // its own position and rotation stay as they were.
    struct Seen {
        const Transform* t;
        uint64_t pose;
        uint64_t matrix;
        Vector3 position;
        Quaternion rotation;
        Engine::Matrix4x4 world;
    };
    std::vector<Seen> before;
    for (const Transform* t : {c.root, c.middle, c.leaf, c.side})
        before.push_back(
            {t, t->PoseStamp(), t->MatrixStamp(), t->position(), t->rotation(), t->localToWorldMatrix()});
    GetParam().change(c);
    ReadAll(c);
    int restamped = 0;
    for (const Seen& seen : before) {
        SCOPED_TRACE(seen.t->gameObject()->name());
        // Zero stands for values that are not kept. After ReadAll both stamps must be set, or
        // comparing them would say nothing.
        ASSERT_NE(seen.t->PoseStamp(), 0u);
        ASSERT_NE(seen.t->MatrixStamp(), 0u);
        if (seen.t->PoseStamp() == seen.pose) {
            EXPECT_EQ(seen.t->position(), seen.position);
            EXPECT_EQ(seen.t->rotation(), seen.rotation);
        } else {
            ++restamped;
        }
        if (seen.t->MatrixStamp() == seen.matrix) {
            const Engine::Matrix4x4 now = seen.t->localToWorldMatrix();
            // Compares the matrices byte for byte, with no tolerance: an unchanged stamp promises
            // the very same values. The local copy provides an object whose bytes can be compared.
            EXPECT_EQ(std::memcmp(&seen.world, &now, sizeof now), 0);
        }
    }
    // Makes sure the change reached at least one pose; otherwise the checks for unchanged stamps
    // could pass without testing anything. Even scaling only the middle moves the leaf, which sits
    // at an offset from it.
    EXPECT_GT(restamped, 0);
}

TEST_F(EngineFixture, AStampIsZeroUntilItsValuesAreKeptAndNoTwoTransformsShareOne) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    EXPECT_EQ(a->PoseStamp(), 0u);
    EXPECT_EQ(a->MatrixStamp(), 0u);
    (void)a->position();
    // The pose stamp covers position and rotation together, so reading one of them is not enough.
    EXPECT_EQ(a->PoseStamp(), 0u) << "the rotation is not kept yet";
    (void)a->rotation();
    (void)b->position();
    (void)b->rotation();
    EXPECT_NE(a->PoseStamp(), 0u);
    EXPECT_NE(a->PoseStamp(), b->PoseStamp());
    const uint64_t kept = a->PoseStamp();
    a->SetLocalPosition(a->localPosition());  // where it is: nothing forgotten
    EXPECT_EQ(a->PoseStamp(), kept);
    a->SetLocalPosition({1, 0, 0});
    // A real change drops the stamp at once, and it stays zero until both values have been read
    // again.
    EXPECT_EQ(a->PoseStamp(), 0u);
    (void)a->position();
    (void)a->rotation();
    // The old number is not given out again for the new pose, or a reader that remembered it would
    // take its old position for current.
    EXPECT_NE(a->PoseStamp(), kept);
}

// Used by both parameterised tests, one of which applies a change twice. Most offsets are relative
// to the current state, and the reparenting cases switch back and forth.
const ChangeCase kChanges[] = {
    {"root moved",
     [](const Chain& c) {
         c.root->SetLocalPosition(c.root->localPosition() + Vector3{5, 0, 1});
     }},
    {"root turned",
     [](const Chain& c) {
         c.root->Rotate({0, 25, 10});
     }},
    {"root scaled", [](const Chain& c) { c.root->SetLocalScale(c.root->localScale() * 1.5f); }},
    {"root looks at a point",
     [](const Chain& c) {
         c.root->LookAt(c.root->position() + Vector3{3, 1, -2});
     }},
    {"middle placed in world space",
     [](const Chain& c) {
         c.middle->SetPosition(c.middle->position() + Vector3{0, 2, 0});
     }},
    {"middle turned in world space",
     [](const Chain& c) { c.middle->SetRotation(Quaternion::Euler(5, 10, 15) * c.middle->rotation()); }},
    {"middle scaled", [](const Chain& c) { c.middle->SetLocalScale(c.middle->localScale() * 0.5f); }},
    {"middle translated",
     [](const Chain& c) {
         c.middle->Translate({1, 1, 1});
     }},
    {"middle moved and scaled at once",
     [](const Chain& c) {
         // The joint setter is tried with both values new, with only the scale new and with only
         // the position new, since each must reach the levels below.
         c.middle->SetLocalPositionAndScale(c.middle->localPosition() + Vector3{1, 0, 0},
                                            c.middle->localScale() * 2.0f);
     }},
    {"middle scaled in place through the joint call",
     [](const Chain& c) {
         // Only the scale differs here. The middle stays where it is, but the leaf and the side
         // branch below it move.
         c.middle->SetLocalPositionAndScale(c.middle->localPosition(), c.middle->localScale() * 0.5f);
     }},
    {"root moved at its scale through the joint call",
     [](const Chain& c) {
         c.root->SetLocalPositionAndScale(c.root->localPosition() + Vector3{0, -1, 0}, c.root->localScale());
     }},
    {"leaf moved",
     [](const Chain& c) {
         c.leaf->SetLocalPosition(c.leaf->localPosition() + Vector3{0, 0, 2});
     }},
    {"leaf under the root, world pose kept",
     [](const Chain& c) { c.leaf->SetParent(c.leaf->parent() == c.root ? c.middle : c.root, true); }},
    {"leaf under the root, local values kept",
     [](const Chain& c) { c.leaf->SetParent(c.leaf->parent() == c.root ? c.middle : c.root, false); }},
    {"middle made a root and back",
     [](const Chain& c) { c.middle->SetParent(c.middle->parent() == nullptr ? c.root : nullptr, false); }},
    {"side branch made a root, turned, and put back",
     [](const Chain& c) {
         // The first call detaches the side branch with its world pose kept, and the second puts
         // it back under the middle. Both calls then turn it by another 30 degrees.
         c.side->SetParent(c.side->parent() == nullptr ? c.middle : nullptr, true);
         c.side->SetLocalEulerAngles(c.side->localEulerAngles() + Vector3{0, 0, 30});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptWorldPoseTest, ::testing::ValuesIn(kChanges));

TEST_F(EngineFixture, AChildOfADestroyedParentIsDestroyedWithItAndTheRestStaysCurrent) {
    const Chain c = MakeChain();
    ReadAll(c);
    Engine::Object::Destroy(c.leaf->gameObject());
    // Destroy takes effect during the frame, so the leaf must not be used after this and is left
    // out of the checks.
    runtime.RunFrames(1);
    // The change has to pass through the middle, which has just lost a child, and still reach the
    // side branch.
    c.root->SetLocalPosition({-4, 0, 0});
    ExpectSameWorld(c.side);
    ExpectSameWorld(c.middle);
}

}  // namespace
}  // namespace EngineTest
