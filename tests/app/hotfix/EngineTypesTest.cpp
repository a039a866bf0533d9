// Engine objects and value types in slot names and across a slot call.
#include <gtest/gtest.h>

#include <array>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace EngineSlotFixture {
// Covers both kinds of patchable method: an instance method that hands `this` to the slot and a
// static one that hands over nullptr. The slot line stands first, so a set slot answers before the
// method's own return is reached. Unpatched, Move gives back its vector and Root gives null, which
// makes a replaced result easy to tell.
class Mover {
public:
    Engine::Vector3 Move(Engine::Component* target, Engine::Vector3 by) {
        TM_HOTFIX_SLOT(EngineSlotFixture::Mover, Move, this, target, by);
        return by;
    }
    static Engine::Transform* Root(Engine::GameObject* of) {
        TM_HOTFIX_SLOT(EngineSlotFixture::Mover, Root, nullptr, of);
        return nullptr;
    }
};
/// A component of the core's own.
class Probe : public Engine::Component {};
}  // namespace EngineSlotFixture

// These texts supply the owner part of a slot name, where "Fixture.Mover" becomes Fixture_Mover,
// and the type that a handle carries.
TM_HOTFIX_TYPE_NAME(EngineSlotFixture::Mover, "Fixture.Mover");
TM_HOTFIX_TYPE_NAME(EngineSlotFixture::Probe, "Fixture.Probe");

namespace {
using EngineSlotFixture::Mover;
using HotFix::FromVariant;
using HotFix::ToVariant;

class EngineTypesTest : public AppTest::SceneFixture {
protected:
    void TearDown() override {
        // The Move replacement below refers to a local of its test, so it has to be gone before
        // the scene is.
        HotFix::SlotRegistry::ClearAll();
        SceneFixture::TearDown();
    }
};

TEST_F(EngineTypesTest, SlotNamesSpellTheEngineNamespace) {
    EXPECT_NE(HotFix::SlotRegistry::Find(
                  "__Fixture_Mover__Move_Engine_Component_Engine_Vector3_Engine_Vector3__Delegate"),
              nullptr);
    EXPECT_NE(
        HotFix::SlotRegistry::Find("__Fixture_Mover__Root_Engine_GameObject_Engine_Transform__Delegate"),
        nullptr);
}

TEST_F(EngineTypesTest, ObjectPassedAsBaseReadsBackAsItsOwnClass) {
    Engine::GameObject* object = Make("cube");
    Engine::Component* asComponent = object->transform();
    const Variant handle = ToVariant(asComponent);
    // The handle is labelled with the pointer type it was made from, not with the object's real
    // class. Reading goes by the real class, so asking for a Transform still works.
    EXPECT_EQ(handle.AsObject().type, "Engine.Component");
    EXPECT_EQ(FromVariant<Engine::Transform*>(handle), object->transform());
    EXPECT_EQ(FromVariant<Engine::Component*>(handle), asComponent);
    // A component does not stand in for the object it sits on: asking for an unrelated class gives
    // null.
    EXPECT_EQ(FromVariant<Engine::GameObject*>(handle), nullptr);
    EXPECT_EQ(FromVariant<Engine::GameObject*>(ToVariant(object)), object);
    EXPECT_TRUE(ToVariant(static_cast<Engine::GameObject*>(nullptr)).IsNull());
}

TEST_F(EngineTypesTest, ComponentOfTheCoreReadsBackAsItselfAndAsAnEngineComponent) {
    auto* probe = Make("probe")->AddComponent<EngineSlotFixture::Probe>();
    const Variant handle = ToVariant(probe);
    EXPECT_EQ(handle.AsObject().type, "Fixture.Probe");
    EXPECT_EQ(FromVariant<EngineSlotFixture::Probe*>(handle), probe);
    EXPECT_EQ(FromVariant<Engine::Component*>(handle), probe);
    EXPECT_EQ(FromVariant<Engine::Transform*>(handle), nullptr);
    // Even when the handle was made from a base pointer, the core's own class can be read back
    // from it.
    const Variant asComponent = ToVariant(static_cast<Engine::Component*>(probe));
    EXPECT_EQ(FromVariant<EngineSlotFixture::Probe*>(asComponent), probe);
}

TEST_F(EngineTypesTest, HandleOfAnotherKindReadsAsNull) {
    int notAnEngineObject = 0;
    // This handle points at a plain int. Reading it as a Transform must give null without treating
    // that address as an engine object.
    const Variant foreign(ObjectHandle::Borrow(&notAnEngineObject, "Fixture.Mover"));
    EXPECT_EQ(FromVariant<Engine::Transform*>(foreign), nullptr);
    EXPECT_EQ(FromVariant<Engine::Transform*>(Variant("text")), nullptr);
}

// One variant with the result expected from reading it as each of three value types.
struct ValueCase {
    Variant given;
    Engine::Vector3 vector;
    Engine::Quaternion rotation;
    Engine::Color color;
};

TEST_F(EngineTypesTest, ValueTypesCrossAsComponentArrays) {
    // The numbers are exact in both float and double, so widening them leaves nothing to round and
    // plain equality holds.
    EXPECT_EQ(ToVariant(Engine::Vector3{1.5f, -2.0f, 3.0f}), (Variant(VariantArray{1.5, -2.0, 3.0})));
    EXPECT_EQ(ToVariant(Engine::Vector2{0.25f, 4.0f}), (Variant(VariantArray{0.25, 4.0})));
    EXPECT_EQ(ToVariant(Engine::Color{1.0f, 0.5f, 0.0f, 0.25f}),
              (Variant(VariantArray{1.0, 0.5, 0.0, 0.25})));
    // The order is x, y, z, w, so the identity ends in 1.
    EXPECT_EQ(ToVariant(Engine::Quaternion::identity()), (Variant(VariantArray{0.0, 0.0, 0.0, 1.0})));

    // A ray crosses as two nested arrays, origin then direction. The direction comes out at unit
    // length: (0, 0, 2) becomes (0, 0, 1).
    const Variant ray = ToVariant(Engine::Ray{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 2.0f}});
    EXPECT_EQ(ray, (Variant(VariantArray{VariantArray{1.0, 2.0, 3.0}, VariantArray{0.0, 0.0, 1.0}})));
    const Engine::Ray back = FromVariant<Engine::Ray>(ray);
    EXPECT_EQ((std::array{back.origin.z, back.direction.z}), (std::array{3.0f, 1.0f}));

    // Row one mixes an integer with doubles, and the vector ignores the fourth number. Row two is
    // short: the vector and colour fill what is missing with 0, alpha with 1, but the rotation
    // falls back to identity as a whole instead of keeping 0.5 and 0.25. Row three is no array at
    // all and gives the defaults.
    const ValueCase cases[] = {
        {Variant(VariantArray{1.0, int64_t{2}, 3.5, 0.5}),
         {1.0f, 2.0f, 3.5f},
         {1.0f, 2.0f, 3.5f, 0.5f},
         {1.0f, 2.0f, 3.5f, 0.5f}},
        {Variant(VariantArray{0.5, 0.25}),
         {0.5f, 0.25f, 0.0f},
         Engine::Quaternion::identity(),
         {0.5f, 0.25f, 0.0f, 1.0f}},
        {Variant("not a vector"), {}, Engine::Quaternion::identity(), {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const ValueCase& c : cases) {
        const auto v = FromVariant<Engine::Vector3>(c.given);
        EXPECT_EQ((std::array{v.x, v.y, v.z}), (std::array{c.vector.x, c.vector.y, c.vector.z}));
        const auto q = FromVariant<Engine::Quaternion>(c.given);
        EXPECT_EQ((std::array{q.x, q.y, q.z, q.w}),
                  (std::array{c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w}));
        const auto k = FromVariant<Engine::Color>(c.given);
        EXPECT_EQ((std::array{k.r, k.g, k.b, k.a}), (std::array{c.color.r, c.color.g, c.color.b, c.color.a}));
    }
}

TEST_F(EngineTypesTest, SetSlotSeesTheObjectAndTheVectorAndReturnsAVector) {
    Engine::GameObject* object = Make("target");
    Mover mover;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(
        "__Fixture_Mover__Move_Engine_Component_Engine_Vector3_Engine_Vector3__Delegate",
        [&](const Variant&, const VariantArray& arguments) {
            EXPECT_EQ(FromVariant<Engine::Transform*>(arguments.at(0)), object->transform());
            const auto by = FromVariant<Engine::Vector3>(arguments.at(1));
            // Doubling shows that the vector survived both directions: (1, 2, 3) goes in and (2,
            // 4, 6) comes out.
            return ToVariant(Engine::Vector3{by.x * 2, by.y * 2, by.z * 2});
        }));
    const Engine::Vector3 moved = mover.Move(object->transform(), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ((std::array{moved.x, moved.y, moved.z}), (std::array{2.0f, 4.0f, 6.0f}));

    ASSERT_TRUE(
        HotFix::SlotRegistry::Set("__Fixture_Mover__Root_Engine_GameObject_Engine_Transform__Delegate",
                                  [](const Variant&, const VariantArray& arguments) {
                                      auto* of = FromVariant<Engine::GameObject*>(arguments.at(0));
                                      return ToVariant(of->transform());
                                  }));
    // The method itself returns null, so a transform here can only be the slot's answer, and null
    // returns after clearing.
    EXPECT_EQ(Mover::Root(object), object->transform());
    HotFix::SlotRegistry::ClearAll();
    EXPECT_EQ(Mover::Root(object), nullptr);
}

}  // namespace
