/*
 * Runs small Lua chunks against the RenderAPI table and compares the text each one answers with
 * the text expected. The fixture binds the facade into a Lua domain of its own on top of a scene,
 * so a chunk can find by name the objects that the C++ side made just before. Core state is then
 * read directly, or a core event is invoked, to show that a call really crossed the border. The
 * parameterised suites at the end need no scene objects: their cases are pairs of a chunk and its
 * answer. Globals set by one chunk stay for later chunks of the same test, which is how callbacks
 * report what they saw.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/bindings/FacadeBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/ui/Graphic.h"

using Engine::LogCapture;
using Engine::LogLevel;
using TestSupport::EvaluateLua;

namespace {

// GoogleTest builds a new fixture object for each test and each parameter, so Lua globals such as
// clicks or seen cannot leak from one test into the next. The domain is a member and so lives
// through the base TearDown; it goes only when the fixture object is destroyed.
class FacadeOperationBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        // This override hides the base version, so the scene has to be set up by an explicit call.
        // It runs first because the tests use Make as soon as SetUp returns.
        AppTest::SceneFixture::SetUp();
        // Binds into this test's own domain before any chunk runs, because the chunks use
        // RenderAPI as a plain global.
        FacadeBindings::Register(domain);
    }
    Script::LuaDomain domain;
};

// Every public operation of the facade the module may call, by its bound name.
constexpr const char* kFacadeOperations[] = {"InitLanguage",
                                             "VerLan",
                                             "GetLanNameShort",
                                             "GetTextByLanId",
                                             "SetTextLan",
                                             "ConvertMultiLineText",
                                             "SetText",
                                             "GetText",
                                             "IsNull",
                                             "SetActive",
                                             "SetActiveIfNeed",
                                             "GetActive",
                                             "SetPosition",
                                             "SetPositionByOffset",
                                             "GetPosition",
                                             "SetLocalPosition",
                                             "GetLocalPosition",
                                             "SetScale",
                                             "GetScale",
                                             "SetEulaRotation",
                                             "GetEulaRotation",
                                             "SetLocalEulaRotation",
                                             "GetLocalEulaRotation",
                                             "ResetTransform",
                                             "SetParent",
                                             "GetParent",
                                             "Instantiate",
                                             "GetComponent",
                                             "GetTransform",
                                             "GetImage",
                                             "GetButton",
                                             "AddComponent",
                                             "GetOrAddComponent",
                                             "SetRect",
                                             "SetGray",
                                             "UIArrayCopy",
                                             "UIArrayGetOrAdd",
                                             "AddButtonClick",
                                             "AddToggleChanged",
                                             "AddSliderChanged",
                                             "AddScrollbarChanged",
                                             "AddDrapDownChanged",
                                             "AddInputFieldChanged",
                                             "AddInputFieldSubmit",
                                             "AddDragEvent",
                                             "SetUICamera",
                                             "GetUICamera",
                                             "GetWorkSpaceName",
                                             "CallGameDllFunction",
                                             "OpenWindow",
                                             "CloseWindow",
                                             "GetListCount",
                                             "GetListItem",
                                             "ClearListItem",
                                             "AddListItem",
                                             "AddListItemRange",
                                             "ListItemSort",
                                             "DicGetCount",
                                             "DicForeach",
                                             "DicAdd",
                                             "DicRemove",
                                             "DicGetValue",
                                             "DicContainsKey",
                                             "GetEnumValues",
                                             "GetEnumString",
                                             "ReadTxtFile",
                                             "Vec2VInt",
                                             "GetColliderHit",
                                             "IsNeedShowNumber",
                                             "PlayEntityEff",
                                             "GetEntityByAgent",
                                             "PlayAnimation",
                                             "PlayHookedSound",
                                             "StartBackDownload",
                                             "AddCounter",
                                             "RemoveCounter",
                                             "IsAndroid",
                                             "IsEditor",
                                             "SetURP",
                                             "SetCameraURPType",
                                             "AddCameraStack",
                                             "InitAds",
                                             "ShowJumpableAds",
                                             "ShowRewardedAds",
                                             "InitTongJiSdk",
                                             "trackRichEvent",
                                             "trackEvent"};

// Checks the whole table in one evaluation and collects the gaps instead of stopping at the first.
// With SetGray and trackEvent unbound the answer would be "SetGray,trackEvent", which the failure
// message then shows. Only the type of each entry is tested, so nothing here calls an operation. A
// name has to be added to the array above to be covered.
TEST_F(FacadeOperationBindingsTest, EveryOperationIsAFunctionOfTheModule) {
    std::string names;
    // Gives 'InitLanguage','VerLan', and so on. The comma after the last name is legal in a Lua
    // table constructor, so it needs no trimming. The names go in unescaped, which works as long
    // as none of them holds a quote or a backslash.
    for (const char* name : kFacadeOperations) names += std::string("'") + name + "',";
    EXPECT_EQ(
        EvaluateLua(domain,
                    "local missing = {}\n"
                    "for _, name in ipairs({" +
                        names +
                        "}) do\n"
                        "  if type(RenderAPI[name]) ~= 'function' then missing[#missing + 1] = name end\n"
                        "end\n"
                        "return table.concat(missing, ',')"),
        "");
}

// The position is checked from both sides, because a setter and a getter that swapped the same two
// axes would still agree with each other in Lua.
TEST_F(FacadeOperationBindingsTest, PositionSetFromTheModuleReadsBack) {
    // Must exist before the chunk runs and carry this exact name, since the chunk looks it up with
    // Find.
    Engine::GameObject* mover = Make("mover");
    // A vector crosses as a list of three numbers, indexed from 1. The integers -2 and 3 come back
    // as -2.0 and 3.0 because the components return as Lua floats. All three values are exact in
    // binary, so the text does not depend on rounding.
    EXPECT_EQ(EvaluateLua(domain, R"(
        local transform = RenderAPI.GetTransform(Engine.GameObject.Find('mover'))
        RenderAPI.SetPosition(transform, {1.5, -2, 3})
        local p = RenderAPI.GetPosition(transform)
        return p[1] .. ',' .. p[2] .. ',' .. p[3])"),
              "1.5,-2.0,3.0");
    AppTest::ExpectNear(mover->transform()->position(), {1.5f, -2.0f, 3.0f});
}

// Hooks a Lua function to a core event and fires the event from C++. The counter is a Lua global,
// not a local, so that a later chunk can read it. The first answer of 0 shows that hooking alone
// does not run the callback.
TEST_F(FacadeOperationBindingsTest, HookedButtonCallsTheModuleCallback) {
    auto* button = Make("button")->AddComponent<Engine::Button>();
    EXPECT_EQ(EvaluateLua(domain, R"(
        clicks = 0
        local b = RenderAPI.GetButton(RenderAPI.GetTransform(Engine.GameObject.Find('button')))
        RenderAPI.AddButtonClick(b, function() clicks = clicks + 1 end)
        return clicks)"),
              "0");
    // The hooking chunk has already ended and its local b is out of scope, so the binding itself
    // has to keep the function alive. Two invocations take the counter from 0 to 2, which also
    // shows that the hook is not used up by the first click.
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(EvaluateLua(domain, "return clicks"), "2");
}

// Covers a callback with an argument, on a component fetched by its type name instead of through a
// dedicated getter such as GetButton.
TEST_F(FacadeOperationBindingsTest, HookedSliderPassesItsValueToTheModule) {
    // The chunk asks for the component by the text 'Slider', so that name must be tied to the C++
    // type before the lookup.
    Engine::ComponentRegistry::Register<Engine::Slider>("Slider");
    auto* slider = Make("slider")->AddComponent<Engine::Slider>();
    // Answering IsNull(s) confirms that the lookup gave a live component, so a failure further
    // down points at the callback and not at GetComponent.
    EXPECT_EQ(EvaluateLua(domain, R"(
        local s = RenderAPI.GetComponent(Engine.GameObject.Find('slider'), 'Slider')
        RenderAPI.AddSliderChanged(s, function(value) seen = value end)
        return RenderAPI.IsNull(s))"),
              "false");
    // 0.25 is exact as a float and stays 0.25 when widened to a Lua number. A value such as 0.1
    // would pick up extra digits on the way and break the text comparison.
    slider->onValueChanged.Invoke(0.25f);
    EXPECT_EQ(EvaluateLua(domain, "return seen"), "0.25");
}

// Passes the result of one operation straight into another. The third argument of GetComponent
// names a child, so the search starts at root but answers the image on child.
TEST_F(FacadeOperationBindingsTest, FoundComponentIsUsableByAnotherOperation) {
    Engine::ComponentRegistry::Register<Engine::Image>("Image");
    Engine::GameObject* root = Make("root");
    Engine::GameObject* child = Make("child", root);
    child->AddComponent<Engine::Image>();
    // SetActive is given a component and switches the game object that carries it. IsNull still
    // answers false afterwards, because an inactive object is not a destroyed one.
    EXPECT_EQ(EvaluateLua(domain, R"(
        local image = RenderAPI.GetComponent(Engine.GameObject.Find('root'), 'Image', 'child')
        RenderAPI.SetActive(image, false)
        return RenderAPI.IsNull(image))"),
              "false");
    EXPECT_FALSE(child->activeSelf());
}

// One row of the suite below. Both members point at string literals, which last for the whole
// program, so the row can be copied freely into the parameter list.
struct NeutralCase {
    const char* chunk;
    const char* expected;
};

// Joins the scene fixture with a parameter source. SetUp runs again for each row, so a row cannot
// depend on what an earlier one left in the domain.
class FacadeAbsentTargetBinding : public FacadeOperationBindingsTest,
                                  public ::testing::WithParamInterface<NeutralCase> {};

// An absent target gives the operation's neutral value and raises no Lua error.
TEST_P(FacadeAbsentTargetBinding, GivesTheNeutralValue) {
    // Takes the log for the length of the chunk. Nothing is asserted on it, so an operation may
    // log about the absent target without failing the row.
    LogCapture capture;
    EXPECT_EQ(EvaluateLua(domain, GetParam().chunk), GetParam().expected);
}

// Neutral is not the same as zero: a missing position reads 0,0,0 but a missing scale reads 1,1,1,
// which leaves a size unchanged when multiplied in. Missing objects come back as nil. The
// SetPosition row has no result to compare, so the chunk returns 'kept' after the call; reaching
// that return proves that the call did not raise an error.
INSTANTIATE_TEST_SUITE_P(
    Operations, FacadeAbsentTargetBinding,
    ::testing::Values(NeutralCase{"return RenderAPI.IsNull(nil)", "true"},
                      NeutralCase{"return RenderAPI.GetActive(Engine.GameObject.Find('nobody'))", "false"},
                      NeutralCase{"return table.concat(RenderAPI.GetPosition(nil), ',')", "0.0,0.0,0.0"},
                      NeutralCase{"return table.concat(RenderAPI.GetScale(nil), ',')", "1.0,1.0,1.0"},
                      NeutralCase{"return RenderAPI.GetComponent(nil, 'Image')", "nil"},
                      NeutralCase{"return RenderAPI.GetParent(nil)", "nil"},
                      NeutralCase{"return RenderAPI.GetText(nil)", ""},
                      NeutralCase{"RenderAPI.SetPosition(nil, {1, 2, 3}) return 'kept'", "kept"}));

// Same shape as NeutralCase but a type of its own, so that each suite accepts only its own rows.
struct ValueCase {
    const char* chunk;
    const char* expected;
};

// Needs the fixture for the bound domain; the rows below use literals only and look up no scene
// object.
class FacadeValueBinding : public FacadeOperationBindingsTest,
                           public ::testing::WithParamInterface<ValueCase> {};

// Lists and vectors cross by value: operations that change a list answer the changed list.
TEST_P(FacadeValueBinding, AnswersTheValue) {
    // The chunk has to return the operation's result. Reading the table that was passed in would
    // not show the change, since the operation worked on a copy.
    EXPECT_EQ(EvaluateLua(domain, GetParam().chunk), GetParam().expected);
}

// The sort callback returns a number whose sign gives the order, unlike the boolean that Lua's own
// table.sort expects: for 3 and 1 it returns 2, so 3 goes after 1. Vec2VInt multiplies by 1000 and
// answers integers, so 1.5 becomes 1500 and the text has no ".0".
INSTANTIATE_TEST_SUITE_P(
    Operations, FacadeValueBinding,
    ::testing::Values(
        ValueCase{"return table.concat(RenderAPI.AddListItem({1, 2}, 3), ',')", "1,2,3"},
        ValueCase{"return table.concat(RenderAPI.AddListItemRange({1}, {2, 3}), ',')", "1,2,3"},
        ValueCase{"return #RenderAPI.ClearListItem({1, 2})", "0"},
        ValueCase{"return RenderAPI.GetListCount({4, 5, 6})", "3"},
        ValueCase{
            "return table.concat(RenderAPI.ListItemSort({3, 1, 2}, function(a, b) return a - b end), ',')",
            "1,2,3"},
        ValueCase{"return table.concat(RenderAPI.Vec2VInt({1.5, 0, -2}), ',')", "1500,0,-2000"}));

}  // namespace
