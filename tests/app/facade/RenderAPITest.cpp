/*
 * Exercises the facade's scene, text, graphic and input helpers on small scenes built by each
 * test. A table first runs the operations on an absent target and compares the log with one fixed
 * text or with silence. The remaining tests follow single helpers through real components:
 * transforms, list views, active flags, language texts, gray materials, listeners, cameras and
 * colliders. Several helpers keep static state, such as the text hook, the UI camera and the
 * shader list, and the tests that set it put it back themselves. The last two tests need no scene
 * and cover sorting and number conversion.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/facade/RenderAPI.h"
#include "app/tool/SceneFixture.h"
#include "framework/res/ShaderManager.h"
#include "framework/res/ShadersList.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/ZUIText.h"

using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Vector3;

namespace {

class RenderAPITest : public AppTest::SceneFixture {};

// One row of the table below. The name becomes the suffix of the test name, the call carries its
// own check of the returned value, and an empty error means that nothing may be logged as an
// error.
struct AbsentCase {
    const char* name;
    std::function<void()> call;
    const char* error;
};

class RenderAPIAbsentTarget : public AppTest::SceneFixture,
                              public ::testing::WithParamInterface<AbsentCase> {};

// Operations on an absent target log their fixed text (or nothing) and change nothing.
TEST_P(RenderAPIAbsentTarget, LogsItsTextOnce) {
    // The capture has to start before the call, or the message would be missed.
    LogCapture capture;
    GetParam().call();
    const auto errors = capture.Texts(LogLevel::Error);
    if (GetParam().error[0] == '\0') {
        EXPECT_TRUE(errors.empty());
    } else {
        // Comparing the whole list rather than searching it also fails on a second message.
        EXPECT_EQ(errors, std::vector<std::string>{GetParam().error});
    }
}

// The casts choose an overload, which a bare nullptr could not do. The texts are matched as they
// are logged, so GetText expects the words of SetText. Getters fall back to a neutral value: zero
// for positions and angles, one for scale, 0 or an empty string for row keys.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderAPIAbsentTarget,
    ::testing::Values(
        AbsentCase{"SetText", [] { RenderAPI::SetText(static_cast<Engine::Text*>(nullptr), "x"); },
                   "SetText txt nil"},
        AbsentCase{"SetTextInput", [] { RenderAPI::SetText(static_cast<Engine::InputField*>(nullptr), "x"); },
                   "SetText txt nil"},
        AbsentCase{"GetText",
                   [] { EXPECT_EQ(RenderAPI::GetText(static_cast<const Engine::Text*>(nullptr)), ""); },
                   "SetText txt nil"},
        AbsentCase{"GetPosition", [] { EXPECT_EQ(RenderAPI::GetPosition(nullptr), Vector3::zero()); },
                   "GetPosition com is null"},
        AbsentCase{"GetLocalPosition",
                   [] { EXPECT_EQ(RenderAPI::GetLocalPosition(nullptr), Vector3::zero()); },
                   "GetLocalPosition com is null"},
        AbsentCase{"SetScale", [] { RenderAPI::SetScale(nullptr, Vector3::one()); }, "SetScale com is null"},
        AbsentCase{"GetScale", [] { EXPECT_EQ(RenderAPI::GetScale(nullptr), Vector3::one()); },
                   "GetScale com is null"},
        AbsentCase{"SetEulaRotation", [] { RenderAPI::SetEulaRotation(nullptr, {}); },
                   "SetEulaRotation com is null"},
        AbsentCase{"GetEulaRotation", [] { EXPECT_EQ(RenderAPI::GetEulaRotation(nullptr), Vector3::zero()); },
                   "GetEulaRotation com is null"},
        AbsentCase{"SetLocalEulaRotation", [] { RenderAPI::SetLocalEulaRotation(nullptr, {}); },
                   "SetLocalEulaRotation com is null"},
        AbsentCase{"GetLocalEulaRotation",
                   [] { EXPECT_EQ(RenderAPI::GetLocalEulaRotation(nullptr), Vector3::zero()); },
                   "GetLocalEulaRotation com is null"},
        AbsentCase{"ResetTransform", [] { RenderAPI::ResetTransform(nullptr, true); },
                   "ResetTransform com is null"},
        AbsentCase{"SetParent", [] { RenderAPI::SetParent(nullptr, nullptr, true); },
                   "SetParent com is null"},
        AbsentCase{"GetParent", [] { EXPECT_EQ(RenderAPI::GetParent(nullptr), nullptr); },
                   "GetParent com is null"},
        AbsentCase{"GetComponent",
                   [] {
                       // The component overload logs its text, while the game object overload in
                       // the last row of the table stays silent.
                       EXPECT_EQ(RenderAPI::GetComponent(static_cast<Engine::Component*>(nullptr), "T"),
                                 nullptr);
                   },
                   "GetComponent com is null"},
        AbsentCase{"SetPosition", [] { RenderAPI::SetPosition(nullptr, {}); }, ""},
        AbsentCase{"SetPositionByOffset", [] { RenderAPI::SetPositionByOffset(nullptr, 1, 2, 3); }, ""},
        AbsentCase{"SetLocalPosition", [] { RenderAPI::SetLocalPosition(nullptr, {}); }, ""},
        AbsentCase{"GetActive", [] { EXPECT_FALSE(RenderAPI::GetActive(static_cast<GameObject*>(nullptr))); },
                   ""},
        AbsentCase{"SetRect", [] { RenderAPI::SetRect(static_cast<Engine::Component*>(nullptr), {}, {}); },
                   ""},
        AbsentCase{"SetGray", [] { RenderAPI::SetGray(static_cast<Engine::Graphic*>(nullptr), true); }, ""},
        AbsentCase{"AddButtonClick", [] { RenderAPI::AddButtonClick(nullptr, [] {}); }, ""},
        AbsentCase{"AddDragEvent", [] { RenderAPI::AddDragEvent(nullptr, nullptr, nullptr, nullptr); }, ""},
        AbsentCase{"GetDataBeanIntId", [] { EXPECT_EQ(RenderAPI::GetDataBeanIntId(nullptr), 0); },
                   "GetDataBeanIntId bean is null"},
        AbsentCase{"GetDataBeanLongId", [] { EXPECT_EQ(RenderAPI::GetDataBeanLongId(nullptr), 0); },
                   "GetDataBeanLongId bean is null"},
        AbsentCase{"GetDataBeanStringId", [] { EXPECT_EQ(RenderAPI::GetDataBeanStringId(nullptr), ""); },
                   "GetDataBeanStringId bean is null"},
        AbsentCase{
            "GetComponentOfObject",
            [] { EXPECT_EQ(RenderAPI::GetComponent(static_cast<GameObject*>(nullptr), "T"), nullptr); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderAPITest, DestroyedObjectsAreAbsent) {
    GameObject* object = Make("gone");
    // The transform is fetched before its object is destroyed, so the test can ask about a
    // component pointer that was held across the destruction.
    Engine::Component* transform = object->transform();
    EXPECT_FALSE(RenderAPI::IsNull(object));
    EXPECT_FALSE(RenderAPI::IsNull(transform));
    // Destroying the object takes its components with it, so both pointers must count as null,
    // although neither of them is a null pointer.
    Engine::Object::DestroyImmediate(object);
    EXPECT_TRUE(RenderAPI::IsNull(object));
    EXPECT_TRUE(RenderAPI::IsNull(transform));
}

TEST_F(RenderAPITest, ResetTransformWorldOrLocal) {
    GameObject* parent = Make("parent");
    // A moved and turned parent makes the world origin and the parent's origin different places,
    // so the two modes give different results.
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    GameObject* child = Make("child", parent);
    child->transform()->SetLocalPosition({1, 2, 3});
    child->transform()->SetLocalScale({2, 2, 2});
    // With false, the world position and rotation are reset. The child lands on the world origin,
    // so its local position cannot be zero under a parent at x = 5. The scale goes from 2 back to
    // 1.
    RenderAPI::ResetTransform(child->transform(), false);
    AppTest::ExpectNear(child->transform()->position(), Vector3::zero());
    AppTest::ExpectNear(RenderAPI::GetEulaRotation(child->transform()), Vector3::zero());
    EXPECT_NE(child->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(RenderAPI::GetScale(child->transform()), Vector3::one());
    // With true, the local values are reset, which puts the child on its parent at (5, 0, 0).
    RenderAPI::ResetTransform(child->transform(), true);
    AppTest::ExpectNear(child->transform()->position(), {5, 0, 0});
}

TEST_F(RenderAPITest, ListViewIsFoundOnTheObjectOrByPath) {
    GameObject* root = Make("root");
    GameObject* row = Make("row", root);
    auto* list = row->AddComponent<Engine::RecyclingListView>();
    EXPECT_EQ(RenderAPI::GetList(list), list);
    EXPECT_EQ(RenderAPI::GetList(root->transform(), "row"), list);
    // Without a path only the object itself is examined, so the list on the child row is not
    // found.
    EXPECT_EQ(RenderAPI::GetList(root->transform()), nullptr);
    // A path that leads nowhere gives null in the same way as an object without a list.
    EXPECT_EQ(RenderAPI::GetList(root->transform(), "missing"), nullptr);
}

TEST_F(RenderAPITest, ActivityIsTheOwnFlag) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent);
    // Switching the parent off leaves the child's own flag on, so GetActive still answers true
    // while activeInHierarchy is false.
    RenderAPI::SetActive(parent, false);
    EXPECT_TRUE(RenderAPI::GetActive(child));
    EXPECT_FALSE(child->activeInHierarchy());
    RenderAPI::SetActiveIfNeed(child, false);
    // GetActive also accepts a component and answers for the object it sits on.
    EXPECT_FALSE(RenderAPI::GetActive(child->transform()));
}

TEST_F(RenderAPITest, SetTextReplacesLineBreaksOnlyForLanguageTexts) {
    GameObject* object = Make("labels");
    auto* language = object->AddComponent<UiKit::ZUIText>();
    // The replacement depends on this flag, so it is switched on explicitly for the language text.
    language->CheckAndReplaceMultiLine = true;
    auto* plain = Make("plain")->AddComponent<Engine::Text>();
    auto* field = Make("field")->AddComponent<Engine::InputField>();
    // The literal holds four characters: a, a backslash, n and b. The language text turns the
    // middle two into a real line break, giving three characters, while the plain text and the
    // input field keep all four.
    RenderAPI::SetText(language, "a\\nb");
    RenderAPI::SetText(plain, "a\\nb");
    RenderAPI::SetText(field, "a\\nb");
    EXPECT_EQ(RenderAPI::GetText(language), "a\nb");
    EXPECT_EQ(RenderAPI::GetText(plain), "a\\nb");
    EXPECT_EQ(RenderAPI::GetText(field), "a\\nb");
}

TEST_F(RenderAPITest, TextsOfMissingIdsAndTheirFormatting) {
    // An unknown id is returned with a dot added. Without an argument list no formatting takes
    // place, so the double braces stay.
    EXPECT_EQ(RenderAPI::GetTextByLanId("missing_{{0}}"), "missing_{{0}}.");
    // An argument list, even an empty one, switches formatting on, and the escaped {{0}} becomes
    // {0}.
    EXPECT_EQ(RenderAPI::GetTextByLanId("missing_{{0}}", std::vector<std::string>{}), "missing_{0}.");
    auto* plain = Make("plain")->AddComponent<Engine::Text>();
    // SetTextLan differs from the call above: with no arguments it skips formatting and the double
    // braces stay.
    RenderAPI::SetTextLan(plain, "missing_{{0}}", {});
    EXPECT_EQ(plain->text(), "missing_{{0}}.");
    // With an argument the text is formatted, so v{0} and 7 give v7, followed by the dot for the
    // missing id.
    RenderAPI::SetTextLan(plain, "v{0}", {"7"});
    EXPECT_EQ(plain->text(), "v7.");
}

TEST_F(RenderAPITest, InitLanguageInstallsTheTextHook) {
    RenderAPI::InitLanguage(3, "EN");
    EXPECT_EQ(RenderAPI::VerLan(), 3);
    ASSERT_TRUE(UiKit::ZUIText::OnSetTextLanguageCall);
    EXPECT_EQ(UiKit::ZUIText::OnSetTextLanguageCall("absent_id"), "absent_id.");
    // The hook is a static member, so it is removed here to keep later language texts from calling
    // it.
    UiKit::ZUIText::OnSetTextLanguageCall = nullptr;
}

TEST_F(RenderAPITest, GrayMaterialIsMadeOncePerGraphic) {
    GameObject* root = Make("root");
    auto* first = root->AddComponent<Engine::Image>();
    GameObject* hidden = Make("hidden", root);
    // The inactive child shows what the last argument of SetGray does, since it is reached only
    // when that argument is true.
    hidden->SetActive(false);
    auto* second = hidden->AddComponent<Engine::Image>();
    // The gray shader comes from the shader list.
    auto* shaders = Make("shaders")->AddComponent<ZEL::ShadersList>();
    // The shader has to be registered before SetGray runs, because the gray material is made from
    // it.
    shaders->list = {Engine::Shader::Find("Custom/UI/Transparent Colored Gray Stencil")};
    ShaderManager::RegisterShadersList(*shaders);
    Engine::LogCapture capture;
    RenderAPI::SetGray(root->transform(), true, true);
    EXPECT_TRUE(capture.Texts(Engine::LogLevel::Error).empty());
    // The shader manager is static and would otherwise keep the list after this scene is gone. The
    // materials already made are not affected by the reset.
    ShaderManager::Reset();
    ASSERT_TRUE(first->material());
    EXPECT_EQ(first->material()->name(), "UIGrayMaterial");
    EXPECT_EQ(first->material()->shader()->name(), "Custom/UI/Transparent Colored Gray Stencil");
    ASSERT_TRUE(second->material());
    // Each graphic gets a material of its own, so clearing one does not touch the other.
    EXPECT_NE(first->material(), second->material());
    const auto kept = first->material();
    // Graying a graphic that is already gray keeps its material instead of making a second one.
    RenderAPI::SetGray(first, true);
    EXPECT_EQ(first->material(), kept);
    // With false as the last argument the inactive child is passed over, so it keeps its gray
    // material while the root loses its own.
    RenderAPI::SetGray(root->transform(), false, false);
    EXPECT_FALSE(first->material());
    EXPECT_TRUE(second->material());
}

TEST_F(RenderAPITest, HookingReplacesTheListener) {
    auto* button = Make("button")->AddComponent<Engine::Button>();
    int first = 0, second = 0;
    RenderAPI::AddButtonClick(button, [&] { ++first; });
    // The second call must drop the first listener. If it added another one, the count would be 2
    // and a click would run both.
    RenderAPI::AddButtonClick(button, [&] { ++second; });
    EXPECT_EQ(button->onClick.GetListenerCount(), 1);
    button->onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    auto* toggle = Make("toggle")->AddComponent<Engine::Toggle>();
    std::vector<std::pair<int32_t, bool>> changes;
    // The index 4 is handed back with each change, so one callback can tell several toggles apart.
    RenderAPI::AddToggleChanged(
        toggle, [&](int32_t index, bool on) { changes.emplace_back(index, on); }, 4);
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, bool>>{{4, true}, {4, false}}));

    auto* field = Make("field")->AddComponent<Engine::InputField>();
    std::string changed, submitted;
    RenderAPI::AddInputFieldChanged(field, [&](std::string text) { changed = text; });
    RenderAPI::AddInputFieldSubmit(field, [&](std::string text) { submitted = text; });
    // Setting the text triggers the change callback, and ending the edit triggers the submit
    // callback with the text the field then holds.
    field->SetText("abc");
    field->EndEdit();
    EXPECT_EQ(changed, "abc");
    EXPECT_EQ(submitted, "abc");
}

TEST_F(RenderAPITest, DragEventStoresTheThreeCallbacks) {
    auto* drag = Make("drag")->AddComponent<UiKit::UIDraggableLimit>();
    float seen = 0;
    // Null callbacks are accepted and stored as empty ones, so OnDraggingCall stays unset while
    // the begin callback is in place.
    RenderAPI::AddDragEvent(
        drag, [&](float x, float) { seen = x; }, nullptr, nullptr);
    ASSERT_TRUE(drag->OnBeginDragCall);
    drag->OnBeginDragCall(3, 4);
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(drag->OnDraggingCall);
}

TEST_F(RenderAPITest, UICameraAndWorkspace) {
    EXPECT_EQ(RenderAPI::GetUICamera(), nullptr);
    auto* camera = Make("ui")->AddComponent<Engine::Camera>();
    RenderAPI::SetUICamera(camera);
    EXPECT_EQ(RenderAPI::GetUICamera(), camera);
    // The camera is kept in a static, so it is cleared before the scene that owns it is torn down.
    RenderAPI::SetUICamera(nullptr);
    EXPECT_EQ(RenderAPI::GetWorkSpaceName(), "");
    // Reading the name fills the stored value, so an empty name counts as known and not as still
    // to be fetched.
    EXPECT_TRUE(RenderAPI::m_WorkSpaceName.has_value());
}

TEST_F(RenderAPITest, ComponentsByTypeNameAndPath) {
    // AddComponent and GetComponent find a type by its string name, so the type must be in the
    // registry first.
    Engine::ComponentRegistry::Register<Engine::BoxCollider>("BoxCollider");
    GameObject* root = Make("root");
    GameObject* child = Make("child", root);
    Engine::Component* added = RenderAPI::AddComponent(child, "BoxCollider");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(RenderAPI::GetComponent(root->transform(), "BoxCollider", "child"), added);
    EXPECT_EQ(RenderAPI::GetComponent(root->transform(), "BoxCollider", "nobody"), nullptr);
    // The component is already there, so the existing one is returned and no second collider is
    // added.
    EXPECT_EQ(RenderAPI::GetOrAddComponent(child, "BoxCollider"), added);
    EXPECT_EQ(RenderAPI::GetTransform(root, "child"), child->transform());
}

TEST_F(RenderAPITest, ColliderHitIsTheClosestPointOfItsBox) {
    GameObject* box = Make("box");
    box->transform()->SetPosition({0, 0, 10});
    auto* collider = box->AddComponent<Engine::BoxCollider>();
    // The default box has a side of 1, so centred at z = 10 it reaches from 9.5 to 10.5. The point
    // closest to the origin is therefore (0, 0, 9.5), and the second argument plays no part.
    AppTest::ExpectNear(RenderAPI::GetColliderHit({0, 0, 0}, {9, 9, 9}, collider), {0, 0, 9.5f});
    // Without a collider the second argument comes back unchanged.
    EXPECT_EQ(RenderAPI::GetColliderHit({0, 0, 0}, {9, 9, 9}, nullptr), (Vector3{9, 9, 9}));
}

// The sort reads the id through this member name. The label tells apart the two markers that share
// id 1.
struct Marker {
    int m_MapConfigId;
    char label;
};

TEST(RenderAPISort, SortMapConfigIdIsStableAndLeavesTheInput) {
    Marker a{3, 'a'}, b{1, 'b'}, c{2, 'c'}, d{1, 'd'};
    const std::vector<Marker*> input{&a, &b, &c, &d};
    // The ids 3, 1, 2, 1 belong to a, b, c and d. The two with id 1 keep their input order, so b
    // comes before d, then c and a follow.
    const auto sorted = RenderAPI::SortMapConfigId(input);
    std::string order;
    for (const Marker* marker : sorted) order += marker->label;
    EXPECT_EQ(order, "bdca");
    // The sorted pointers come back in a separate vector, so the input still starts with a.
    EXPECT_EQ(input[0], &a);
}

TEST(RenderAPIConvert, Vec2VIntTruncatesTheSinglePrecisionProduct) {
    // Each component is multiplied by 1000 and cut toward zero: 1.2345 gives about 1234.5 and
    // becomes 1234, and -0.0009 gives -0.9 and becomes 0, where rounding down or to the nearest
    // would give -1.
    const VInt3 first = RenderAPI::Vec2VInt({1.2345f, -0.0009f, 2.0f});
    EXPECT_EQ(first.x, 1234);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.z, 2000);
    // A product that is already whole, such as -1500, comes through unchanged with its sign.
    EXPECT_EQ(RenderAPI::Vec2VInt({-1.5f, 0, 0}).x, -1500);
}

}  // namespace
