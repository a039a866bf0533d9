/*
 * Checks what Object::Instantiate copies from a live object tree and what it refuses. The fixture
 * registers the Linked component, builds a scene from JSON and hands the tests its Row object,
 * whose component refers to one object inside Row and one outside it. The tests then copy Row or
 * one of its components and compare the copy with the original.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Object;

/// Holds an authored number and references to objects of its tree and outside it.
class Linked : public Engine::Component {
public:
    void Deserialize(const nlohmann::json& fields) override {
        // A missing key leaves the current value in place, so a component without fields keeps its
        // defaults.
        count = fields.value("count", count);
        if (fields.contains("inner")) {
            inner = Engine::ObjectBuilder::ResolveReference(fields["inner"]);
        }
        if (fields.contains("outer")) {
            outer = Engine::ObjectBuilder::ResolveReference(fields["outer"]);
        }
    }
    // Records the count as it stood when Awake ran, which shows whether the fields were filled in
    // before or after.
    void Awake() override { awokeWithCount = count; }
    int count = 0;
    // Stays at -1 if Awake has not run, a value no component in the scene uses as its count.
    int awokeWithCount = -1;
    GameObject* inner = nullptr;
    GameObject* outer = nullptr;
};

constexpr const char* Scene = R"({"name": "World", "children": [
  {"name": "Outside", "id": "outside"},
  {"name": "Row", "id": "row", "tag": "Respawn", "layer": 5,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Linked", "enabled": false,
                   "fields": {"count": 7, "inner": {"ref": "icon"}, "outer": {"ref": "outside"}}}],
   "children": [{"name": "Icon", "id": "icon", "active": false},
                {"name": "Label", "components": [{"type": "Linked", "fields": {"count": 3}}]}]}]})";

class CloneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Has to come before Instantiate, because the scene names this type in its components.
        Engine::ComponentRegistry::Register<Linked>("Linked");
        world = Engine::ObjectTemplate::Parse("scene", Scene)->Instantiate();
        // Moves World away from the origin so that local and world positions differ: Row has local
        // x 1 and world x 10 + 1 = 11.
        world->transform()->SetPosition({10, 0, 0});
        row = GameObject::Find("World/Row");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use row
        // without checking it.
        ASSERT_NE(row, nullptr);
    }
    GameObject* world = nullptr;
    GameObject* row = nullptr;
};

TEST_F(CloneTest, CopiesHierarchyComponentsAndAuthoredValues) {
    GameObject* copy = Object::Instantiate(row, world->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, row);
    EXPECT_EQ(copy->name(), "Row");
    EXPECT_EQ(copy->tag(), "Respawn");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->ParentObject(), world);
    // Under a given parent the copy takes over the local values, here the authored position,
    // rotation and scale.
    EXPECT_NEAR(copy->transform()->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(copy->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(copy->transform()->localScale().z, 2.0f, 1e-5f);
    ASSERT_EQ(copy->ChildCount(), 2);
    EXPECT_EQ(copy->ChildObject(0)->name(), "Icon");
    EXPECT_FALSE(copy->ChildObject(0)->activeSelf());
    auto* linked = copy->GetComponent<Linked>();
    ASSERT_NE(linked, nullptr);
    EXPECT_FALSE(linked->enabled());
    EXPECT_EQ(linked->count, 7);
    // Awake has run although the component is disabled, and it already saw the authored count.
    EXPECT_EQ(linked->awokeWithCount, 7);
    // References inside the copied tree follow the copy; those outside keep their object.
    EXPECT_EQ(linked->inner, copy->ChildObject(0));
    EXPECT_EQ(linked->outer, GameObject::Find("World/Outside"));
    EXPECT_EQ(copy->ChildObject(1)->GetComponent<Linked>()->count, 3);
}

TEST_F(CloneTest, CopyIsIndependentOfTheOriginal) {
    GameObject* copy = Object::Instantiate(row, world->transform());
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<Linked>()->count = 99;
    copy->SetName("Changed");
    copy->transform()->SetLocalPosition({0, 0, 0});
    // Destroyed at once rather than at a later frame, so the checks below see the effect
    // immediately.
    Object::DestroyImmediate(copy->ChildObject(1));
    EXPECT_EQ(row->GetComponent<Linked>()->count, 7);
    EXPECT_EQ(row->name(), "Row");
    EXPECT_NEAR(row->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(row->ChildObject(1)->name(), "Label");
    EXPECT_FALSE(row->ChildObject(1)->IsDestroyed());
}

TEST_F(CloneTest, RootCopyKeepsWorldPlacement) {
    GameObject* copy = Object::Instantiate(row);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ParentObject(), nullptr);
    EXPECT_NEAR(copy->transform()->position().x, row->transform()->position().x, 1e-4f);
    // Without a parent the world position is kept, so the copy's x is 11 and not the local 1.
    EXPECT_NEAR(copy->transform()->position().x, 11.0f, 1e-4f);
}

TEST_F(CloneTest, ComponentCopyReturnsTheMatchingComponent) {
    auto* label = row->ChildObject(1)->GetComponent<Linked>();
    // Copying a component copies the object that carries it and returns the component at the
    // matching place in the copy. The result comes back as a general object pointer, hence the
    // cast.
    auto* copied =
        dynamic_cast<Linked*>(Object::Instantiate(static_cast<const Object*>(label), world->transform()));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, label);
    EXPECT_EQ(copied->gameObject()->name(), "Label");
    EXPECT_EQ(copied->count, 3);
}

/// A component type no scene can name.
class Unnamed : public Engine::Component {};

TEST_F(CloneTest, CopyOfACopyKeepsValuesAndUnregisteredComponentsAreLeftOutWithAWarning) {
    row->AddComponent<Unnamed>();
    Engine::LogCapture capture;
    // The inner call copies Row and the outer call copies that copy.
    GameObject* copy = Object::Instantiate(Object::Instantiate(row, world->transform()), world->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unnamed>(), nullptr);
    // One warning for two copies: the first copy leaves the component out, so the second finds
    // nothing to complain about.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "not registered"), 1);
    auto* linked = copy->GetComponent<Linked>();
    EXPECT_EQ(linked->count, 7);
    // The reference has moved on twice and now points into the last copy, not into the first one
    // or the original.
    EXPECT_EQ(linked->inner, copy->ChildObject(0));
    EXPECT_EQ(linked->outer, GameObject::Find("World/Outside"));
}

TEST_F(CloneTest, NullOrDestroyedOriginalIsAnError) {
    Engine::LogCapture capture;
    // The cast picks an overload, since a bare nullptr could stand for more than one pointer type.
    EXPECT_EQ(Object::Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
    Object::DestroyImmediate(row);
    EXPECT_EQ(Object::Instantiate(row), nullptr);
    // One error for the null original and one for the destroyed one.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "Instantiate"), 2);
}

TEST_F(CloneTest, DestroyedParentIsAnError) {
    GameObject* outside = GameObject::Find("World/Outside");
    Object::DestroyImmediate(outside);
    Engine::LogCapture capture;
    EXPECT_EQ(Object::Instantiate(row, outside->transform()), nullptr);
    EXPECT_EQ(
        Object::Instantiate(static_cast<const Object*>(row->GetComponent<Linked>()), outside->transform()),
        nullptr);
    // Both the object and the component route report the parent, and both name Row, the object to
    // be copied.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "Instantiate: the parent of \"Row\" is destroyed"), 2);
    runtime.Frame();
    // World started with Outside and Row. Only Row is left after a frame, so the refused calls
    // added no partial copy under it.
    EXPECT_EQ(world->transform()->childCount(), 1);
}

}  // namespace
}  // namespace EngineTest
