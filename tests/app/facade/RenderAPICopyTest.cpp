/*
 * Checks how the facade copies scene objects and fills a UIArray from its template. The fixture
 * builds a window from JSON whose list holds a template row and an inactive spare child, and the
 * tests compare three things: the container's children, the items the array lists and the
 * children's own active flags. The container can hold more children than the array lists, because
 * surplus children are switched off and kept for reuse. Further tests cover Tool::AddChild and the
 * hot-patch slots of these operations.
 */
#include <gtest/gtest.h>

#include "app/facade/RenderAPI.h"
#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectTemplate.h"
#include "uikit/UIArray.h"
#include "uikit/UiKitComponents.h"

namespace {

using AppTest::ExpectNear;
using Engine::GameObject;

/// A row's own component: clones of the template are listed as this kind.
class RowLabel : public Engine::Component {
public:
    // The present text is the fallback, so fields without a text entry leave it unchanged.
    void Deserialize(const nlohmann::json& fields) override { text = fields.value("text", text); }
    std::string text;
};

// The template is given by id and component type, so m_Template points at the row's RowLabel
// rather than at its game object. The row's layer 5 and its text let a test recognise a true
// clone, and the inactive spare has no RowLabel.
constexpr const char* kList = R"({"name": "Window", "children": [
  {"name": "List", "components": [{"type": "UiKit.UIArray", "fields": {"m_Template": {"ref": "row", "type": "RowLabel"}}}],
   "children": [
     {"name": "Row", "id": "row", "layer": 5, "components": [{"type": "RowLabel", "fields": {"text": "hero"}}]},
     {"name": "Spare", "active": false}]}]})";

class RenderAPICopyTest : public AppTest::SceneFixture {
protected:
    void TearDown() override {
        // The slots are cleared first, while the scene that a handler may refer to still exists.
        HotFix::SlotRegistry::ClearAll();
        SceneFixture::TearDown();
    }
    void SetUp() override {
        SceneFixture::SetUp();
        // Both kinds of component must be registered before the JSON is instantiated, since it
        // names them by type string.
        UiKit::UiKitComponents::Register();
        Engine::ComponentRegistry::Register<RowLabel>("RowLabel");
        window = Engine::ObjectTemplate::Parse("list", kList)->Instantiate();
        array = GameObject::Find("Window/List")->GetComponent<UiKit::UIArray>();
        ASSERT_NE(array, nullptr);
        ASSERT_NE(array->m_Template, nullptr);
        // The template is itself a child of the container, so its parent is where copies are
        // expected.
        container = array->m_Template->transform()->parent();
    }
    GameObject* window = nullptr;
    UiKit::UIArray* array = nullptr;
    Engine::Transform* container = nullptr;
};

TEST_F(RenderAPICopyTest, SceneObjectCopySitsWhereTheOriginalSits) {
    GameObject* row = GameObject::Find("Window/List/Row");
    // Moving the window makes local and world positions differ: the row at local (1, 2, 3) is at x
    // = 6 in the world. The copy has to keep the local values under the same parent.
    window->transform()->SetPosition({5, 0, 0});
    row->transform()->SetLocalPosition({1, 2, 3});
    row->transform()->SetLocalScale({2, 2, 2});
    GameObject* copy = RenderAPI::Instantiate(row);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), container);
    ExpectNear(copy->transform()->localPosition(), {1, 2, 3});
    ExpectNear(copy->transform()->localScale(), {2, 2, 2});
    EXPECT_EQ(copy->GetComponent<RowLabel>()->text, "hero");
    // The row, the spare and the copy make three.
    EXPECT_EQ(container->childCount(), 3);
}

TEST_F(RenderAPICopyTest, CopyCountsAgainstTheContainersChildren) {
    // Here children counts what the container holds, inactive ones included, items is the size of
    // m_Items, and active counts own active flags.
    struct Case {
        int count;
        int children;
        int items;
        int active;
    };
    // The template is child 0 and takes part; the spare child is reused before any clone is made.
    for (const Case& c :
         {Case{0, 2, 0, 0}, Case{1, 2, 1, 1}, Case{2, 2, 2, 2}, Case{4, 4, 4, 4}, Case{1, 4, 1, 1}}) {
        // The cases run on one array and build on each other. Count 0 switches off even the
        // template, count 4 adds two clones to the two children, and the last case goes back to 1
        // while the container keeps its 4 children.
        RenderAPI::UIArrayCopy(array, c.count);
        EXPECT_EQ(container->childCount(), c.children) << c.count;
        EXPECT_EQ(static_cast<int>(array->m_Items.size()), c.items) << c.count;
        int active = 0;
        for (int i = 0; i < container->childCount(); ++i)
            active += container->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, c.active) << c.count;
    }
    // Existing children are listed as transforms, clones as the template's kind.
    RenderAPI::UIArrayCopy(array, 2);
    // Four children exist by now, so only one clone is made. Index 3 is a clone from the earlier
    // count of 4 but is listed as a Transform because it already existed, while index 4 is new and
    // listed as a RowLabel.
    RenderAPI::UIArrayCopy(array, 5);
    EXPECT_NE(dynamic_cast<Engine::Transform*>(array->m_Items[3]), nullptr);
    auto* clone = dynamic_cast<RowLabel*>(array->m_Items[4]);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->text, "hero");
    EXPECT_EQ(clone->gameObject()->layer(), 5);
}

TEST_F(RenderAPICopyTest, GetOrAddReturnsAnItemOrAppendsExactlyOne) {
    RenderAPI::UIArrayCopy(array, 1);
    GameObject* first = array->m_Items[0]->gameObject();
    // An item that was switched off must come back active when it is asked for, and no new one may
    // be made in its place.
    first->SetActive(false);
    EXPECT_EQ(RenderAPI::UIArrayGetOrAdd(array, 0)->gameObject(), first);
    EXPECT_TRUE(first->activeSelf());
    // One item is listed, so index 100 is far past the end, yet a single item is appended and the
    // list grows to 2. It is a RowLabel, which shows that a new clone is made although the
    // inactive spare is free.
    Engine::Component* added = RenderAPI::UIArrayGetOrAdd(array, 100);
    ASSERT_NE(dynamic_cast<RowLabel*>(added), nullptr);
    EXPECT_TRUE(added->gameObject()->activeSelf());
    EXPECT_EQ(added->transform()->parent(), container);
    EXPECT_EQ(array->m_Items.size(), 2u);
    // The appended item landed at index 1, not at 100, so asking for 1 finds it without another
    // clone.
    EXPECT_EQ(RenderAPI::UIArrayGetOrAdd(array, 1), added);
}

TEST_F(RenderAPICopyTest, MissingWidgetOrNegativeIndexIsAnErrorAndChangesNothing) {
    Engine::LogCapture capture;
    RenderAPI::UIArrayCopy(nullptr, 3);
    EXPECT_EQ(RenderAPI::UIArrayGetOrAdd(nullptr, 0), nullptr);
    EXPECT_EQ(RenderAPI::UIArrayGetOrAdd(array, -1), nullptr);
    // One error for each of the three refused calls.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "UIArray"), 3);
    EXPECT_EQ(container->childCount(), 2);
    EXPECT_TRUE(array->m_Items.empty());
}

TEST_F(RenderAPICopyTest, AddChildCopiesTheTemplateUnderTheParent) {
    GameObject* parent = Make("Parent");
    // The parent's layer differs from the row's 5, so the check for 8 shows that the child takes
    // the parent's layer. In the same way the row is moved to (4, 4, 4) to show that the child's
    // local position is reset.
    parent->SetLayer(8);
    GameObject* row = GameObject::Find("Window/List/Row");
    row->transform()->SetLocalPosition({4, 4, 4});
    GameObject* child = GameDll::Tool::AddChild(parent, row);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->ParentObject(), parent);
    EXPECT_EQ(child->layer(), 8);
    ExpectNear(child->transform()->localPosition(), {0, 0, 0});
    EXPECT_EQ(child->GetComponent<RowLabel>()->text, "hero");
    Engine::LogCapture capture;
    EXPECT_EQ(GameDll::Tool::AddChild(parent, nullptr), nullptr);
    // The refused null template has added nothing, so the first child is still the only one.
    EXPECT_EQ(parent->ChildCount(), 1);
}

TEST_F(RenderAPICopyTest, CopyOperationsCarrySlotsUnderTheModulesNames) {
    const auto names = HotFix::SlotRegistry::Names();
    // Overloads are told apart by their types, as the two Instantiate names show. A method without
    // parameters goes straight from its name to the return type, as in OnSetLayer_System_Void.
    for (const char* name :
         {"__RenderAPI__UIArrayCopy_UiKit_UIArray_System_Int32_System_Void__Delegate",
          "__RenderAPI__Instantiate_Engine_GameObject_Engine_GameObject__Delegate",
          "__RenderAPI__Instantiate_Engine_Object_Engine_Object__Delegate",
          "__RenderAPI__DicGetValue_VariantDictionary_System_Object_System_Object__Delegate",
          "__GameDll_Tool__AddChild_Engine_GameObject_Engine_GameObject_Engine_GameObject__Delegate",
          "__ZEL_SetLayer__OnSetLayer_System_Void__Delegate",
          "__ZEL_PrefabHolder__GetPrefab_Engine_GameObject__Delegate",
          "__Assets_Scripts_GameDll_Test_test_c_dll__Test_System_Void__Delegate"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST_F(RenderAPICopyTest, ASetSlotReplacesGetOrAddUntilCleared) {
    const std::string name =
        "__RenderAPI__UIArrayGetOrAdd_UiKit_UIArray_System_Int32_Engine_Component__Delegate";
    // The template is an easy answer to recognise, since the built-in body would append a clone
    // for index 7 and return that.
    Engine::Component* answer = array->m_Template;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(name, [&](const Variant&, const VariantArray& arguments) {
        EXPECT_EQ(arguments[1].AsInt(), 7);
        return HotFix::ToVariant(answer);
    }));
    EXPECT_EQ(RenderAPI::UIArrayGetOrAdd(array, 7), answer);
    // An empty list proves that the body did not run behind the handler.
    EXPECT_TRUE(array->m_Items.empty());
    HotFix::SlotRegistry::Clear(name);
    RenderAPI::UIArrayGetOrAdd(array, 7);
    // With the slot cleared, the same call reaches the body, which appends one item to the empty
    // list.
    EXPECT_EQ(array->m_Items.size(), 1u);
}

}  // namespace
