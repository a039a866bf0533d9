// The battle window's small widgets on windows built in code.
#include <gtest/gtest.h>

#include "framework/res/ShaderManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/HudMasks.h"

using Engine::GameObject;

namespace {

// Drives small HUD widgets through engine frames and checks what they show and which callbacks
// they make. A test builds its objects in code, binds lambdas that capture local variables,
// changes those variables and runs a frame, so the cooldown widgets, which poll their callbacks,
// can be read one step at a time. Some tests count the frames exactly, because a finish call comes
// one frame after the display clears. The guide mask and tap tests call the pointer handlers
// directly instead.
class BattleHudWidgetsTest : public ::testing::Test {
protected:
    // Application state is static and outlives a test, so it is reset before the first frame and
    // again in TearDown.
    void SetUp() override {
        Engine::Application::Reset();
        runtime.Frame();
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    /// A text and a fill image below a new object.
    static GameObject* Widget(Engine::Text*& text, Engine::Image*& image) {
        GameObject* root = GameObject::Create("widget");
        GameObject* number = GameObject::Create("number");
        number->transform()->SetParent(root->transform(), false);
        text = number->AddComponent<Engine::Text>();
        GameObject* fill = GameObject::Create("fill");
        fill->transform()->SetParent(root->transform(), false);
        image = fill->AddComponent<Engine::Image>();
        return root;
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 0.05}};
};

// From 1000 ms up the text is the whole seconds, cut off and not rounded: 1500 gives 1. Below that
// it has one decimal and is rounded: 951 gives 1.0, 949 gives 0.9, and 1 gives 0.0 although time
// is still left.
TEST(SkillCooldownTextTest, WholeSecondsDownToOneThenOneDecimal) {
    const struct {
        int32_t ms;
        const char* text;
    } cases[] = {{1500, "1"},  {1000, "1"}, {999, "1.0"}, {951, "1.0"}, {949, "0.9"},
                 {500, "0.5"}, {50, "0.1"}, {1, "0.0"},   {12345, "12"}};
    for (const auto& c : cases) EXPECT_EQ(ZEL::SkillCDCtrl::CooldownText(c.ms), c.text) << c.ms;
}

// The widget polls its callback for the time left, with no start call. At zero it clears text and
// fill in one frame and calls OnCDFinishCall in the next; the same polling then picks up a new
// cooldown.
TEST_F(BattleHudWidgetsTest, SkillCooldownCountsDownAndCallsTheSlotAFrameAfterItsTextClears) {
    Engine::Text* text = nullptr;
    Engine::Image* image = nullptr;
    auto* ctrl = Widget(text, image)->AddComponent<ZEL::SkillCDCtrl>();
    ctrl->m_NumberTxt = text;
    ctrl->m_Image = image;
    ctrl->m_TotalTime = 1500;
    ctrl->m_Slot = 2;
    int32_t remaining = 1500;
    std::vector<std::string> finished;
    ctrl->OnUpdateCDCall = [&remaining] { return remaining; };
    // Recording the text together with the slot proves the order: the entry "@2" can only arise if
    // the text was already empty when the call came.
    ctrl->OnCDFinishCall = [&](int32_t slot) {
        finished.push_back(text->text() + "@" + std::to_string(slot));
    };
    const struct {
        int32_t ms;
        const char* text;
        float fill;
    } steps[] = {{1500, "1", 1.0f},
                 {1000, "1", 1000.0f / 1500},
                 {999, "1.0", 999.0f / 1500},
                 {500, "0.5", 1.0f / 3},
                 {0, "", 0.0f}};
    for (const auto& step : steps) {
        remaining = step.ms;
        runtime.Frame();
        EXPECT_EQ(text->text(), step.text) << step.ms;
        EXPECT_FLOAT_EQ(image->fillAmount, step.fill) << step.ms;
        EXPECT_TRUE(finished.empty());
    }
    EXPECT_EQ(ctrl->m_State, ZEL::SkillCDCtrl::CDState::Cooleddown);
    runtime.Frame();
    EXPECT_EQ(finished, std::vector<std::string>{"@2"});
    EXPECT_FALSE(image->gameObject()->activeSelf());
    remaining = 300;  // a new cooldown: the fill image comes back, the text the frame after
    runtime.Frame();
    EXPECT_TRUE(image->gameObject()->activeSelf());
    runtime.Frame();
    EXPECT_EQ(text->text(), "0.3");

    Engine::Text* idleText = nullptr;
    Engine::Image* idleImage = nullptr;
    auto* unbound = Widget(idleText, idleImage)->AddComponent<ZEL::SkillCDCtrl>();
    unbound->m_NumberTxt = idleText;
    unbound->m_Image = idleImage;
    unbound->m_TotalTime = 0;
    runtime.RunFrames(2);  // no cooldown call: ready, nothing shown
    EXPECT_EQ(unbound->m_State, ZEL::SkillCDCtrl::CDState::CheckCd);
    EXPECT_FALSE(idleImage->gameObject()->activeSelf());
}

// Unlike the skill cooldown, this one shows nothing before StartPlay, and it keeps to whole
// seconds down to the end: 999 ms gives 0, not 1.0. Clearing and finishing are again one frame
// apart, after which the state is None.
TEST_F(BattleHudWidgetsTest, GenericCooldownShowsWholeSecondsAndFinishesAFrameLater) {
    Engine::Text* text = nullptr;
    Engine::Image* image = nullptr;
    auto* ctrl = Widget(text, image)->AddComponent<ZEL::CooldownCtrl>();
    ctrl->m_NumberTxt = text;
    ctrl->m_CDImage = image;
    ctrl->m_TotalCDMs = 2000;
    int32_t remaining = 1999;
    int finished = 0;
    ctrl->OnUpdateCDCall = [&remaining] { return remaining; };
    ctrl->OnCDFinishCall = [&finished] { ++finished; };
    runtime.Frame();
    EXPECT_EQ(text->text(), "");  // not started
    ctrl->StartPlay();
    const struct {
        int32_t ms;
        const char* text;
    } steps[] = {{1999, "1"}, {1000, "1"}, {999, "0"}, {1, "0"}};
    for (const auto& step : steps) {
        remaining = step.ms;
        runtime.Frame();
        EXPECT_EQ(text->text(), step.text) << step.ms;
    }
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f / 2000);
    remaining = 0;
    runtime.Frame();
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(finished, 0);
    runtime.Frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ctrl->m_State, ZEL::CooldownCtrl::CDState::None);
}

// The circles turn by fixed steps per frame. StopRotate both stops them and returns a rating from
// the angle between them.
TEST_F(BattleHudWidgetsTest, WellCirclesTurnPerFrameAndRateTheirAlignment) {
    auto* circle = GameObject::Create("circles")->AddComponent<ZEL::UIWellCircle>();
    GameObject* big = GameObject::Create("big");
    GameObject* small = GameObject::Create("small");
    circle->m_BigCircle = big->transform();
    circle->m_SmallCircle = small->transform();
    EXPECT_FLOAT_EQ(circle->StopRotate(), 1.0f);  // aligned
    // Steps of 2 and 1 open the gap by 1 degree a frame, so 15 frames give 15 degrees, half of the
    // 30 passed first. The rating there is 0, against 1 when aligned.
    circle->StartRotation(30.0f, 2.0f, 1.0f);
    runtime.RunFrames(15);  // one degree apart per frame
    EXPECT_NEAR(circle->StopRotate(), 0.0f, 1e-3f);
    runtime.RunFrames(5);
    EXPECT_NEAR(circle->StopRotate(), 0.0f, 1e-3f);  // stopped: no further turn
    // A target of zero must give exactly 0. The comparison would also fail on a NaN, which a
    // division by this value could produce.
    circle->m_TargetDegree = 0.0f;
    EXPECT_EQ(circle->StopRotate(), 0.0f);
}

// The bar refreshes when its rectangle's size has changed, so a new slider value alone does
// nothing. On a refresh it picks the texture by value and sets the width of uvRect to that value.
TEST_F(BattleHudWidgetsTest, BloodBarTakesItsTextureByValueWhenItsRectangleChangesSize) {
    GameObject* bar = GameObject::Create("bar");
    auto* rect = bar->AddComponent<Engine::RectTransform>();
    auto* image = bar->AddComponent<Engine::RawImage>();
    auto* blood = bar->AddComponent<BloodCtrl>();
    auto* slider = GameObject::Create("slider")->AddComponent<Engine::Slider>();
    blood->BloodSlider = slider;
    // Both textures have the same name and content; the checks compare pointers, so they still
    // tell red from green.
    blood->RedTexture = std::make_shared<Engine::Texture2D>("t", 1, 1, std::vector<uint8_t>(4));
    blood->GreenTextre = std::make_shared<Engine::Texture2D>("t", 1, 1, std::vector<uint8_t>(4));
    runtime.Frame();
    // Red at 0.1 and green at 0.2 put the limit between them, and 0 takes the texture away. The
    // full bar comes last, which shows that a texture returns after null.
    const struct {
        float value;
        std::shared_ptr<Engine::Texture2D> texture;
    } cases[] = {
        {0.1f, blood->RedTexture}, {0.2f, blood->GreenTextre}, {0.0f, nullptr}, {1.0f, blood->GreenTextre}};
    for (const auto& c : cases) {
        slider->SetValue(c.value);
        rect->SetSizeDelta(rect->sizeDelta() + Engine::Vector2(1.0f, 0.0f));
        runtime.Frame();
        EXPECT_EQ(image->texture, c.texture) << c.value;
        EXPECT_FLOAT_EQ(image->uvRect.width, c.value);
    }
    slider->SetValue(0.5f);
    runtime.Frame();  // the size is unchanged: the bar waits
    EXPECT_FLOAT_EQ(image->uvRect.width, 1.0f);
}

// MaskEx replaces a material's shader by the variant listed under the same name plus "_MaskEx" and
// gives the materials the window's bounds to clip to. It remembers the first shaders per renderer,
// so it can put them back.
TEST_F(BattleHudWidgetsTest, MaskExSwapsShadersOnceAcrossResizesAndRestoresThemOnDestroy) {
    auto plain = Engine::Shader::Find("Unit/Skin");
    auto clipping = Engine::Shader::Find("Unit/Skin_MaskEx");
    ShaderManager::m_ShaderList["Unit/Skin_MaskEx"] = clipping;
    GameObject* window = GameObject::Create("view");
    auto* rect = window->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    GameObject* model = GameObject::Create("model");
    model->transform()->SetParent(window->transform(), false);
    model->SetActive(false);  // inactive renderers are clipped too
    auto* renderer = model->AddComponent<Engine::MeshRenderer>();
    renderer->materials() = {std::make_shared<Engine::Material>(plain),
                             std::make_shared<Engine::Material>(Engine::Shader::Find("Unit/Plain"))};
    auto* mask = window->AddComponent<MaskEx>();
    runtime.Frame();
    EXPECT_EQ(renderer->materials()[0]->shader(), clipping);
    EXPECT_EQ(renderer->materials()[1]->shader()->name(), "Unit/Plain");  // no variant: kept
    // A 200 by 100 rectangle centred on the origin reaches from -100 to 100 and from -50 to 50.
    // The material that kept its shader gets the bounds as well.
    EXPECT_FLOAT_EQ(renderer->materials()[0]->GetFloat("_MinX"), -100.0f);
    EXPECT_FLOAT_EQ(renderer->materials()[1]->GetFloat("_MaxY"), 50.0f);

    rect->SetSizeDelta({400, 100});
    runtime.Frame();
    EXPECT_FLOAT_EQ(renderer->materials()[0]->GetFloat("_MaxX"), 200.0f);
    // A resize runs the mask again over shaders already swapped. Saving them anew would record the
    // variant as the original, and destroying the mask would then leave the clipping shader in
    // place.
    EXPECT_EQ(mask->m_RendererShaders.size(), 1u);
    EXPECT_EQ(mask->m_RendererShaders.begin()->second.shaders[0],
              plain);  // the first shader, not the variant

    // Destroy is deferred, so the shaders are checked after one more frame.
    Engine::Object::Destroy(mask);
    runtime.Frame();
    EXPECT_EQ(renderer->materials()[0]->shader(), plain);
    // The shader list is static, so the entry made above has to be reset for later tests.
    ShaderManager::Reset();
}

// _ClickGuide decides whether clicks or drags get through. An event that passes is put to
// IsClickTargetCall, and the answer goes to ClickTargetCall with the event type; without that test
// the answer is false.
TEST_F(BattleHudWidgetsTest, GuideMaskPassesClicksOrDragsByItsFlagsAndAcceptsNothingWithoutItsTest) {
    GameObject* overlay = GameObject::Create("guide");
    auto* image = overlay->AddComponent<Engine::Image>();
    image->SetMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("UI/Guide")));
    auto* mask = overlay->AddComponent<ZEL::GuideMask>();
    std::vector<std::pair<bool, ZEL::GuideMaskEventType>> reported;
    mask->ClickTargetCall = [&reported](bool accepted, ZEL::GuideMaskEventType type) {
        reported.emplace_back(accepted, type);
    };
    mask->m_Shape = ZEL::GuideMaskShape::ELLIPSE;
    mask->_Center = {10, 20};
    mask->Apply();
    EXPECT_FLOAT_EQ(mask->material->GetFloat("_RoundMode"), 1.0f);
    EXPECT_FLOAT_EQ(mask->material->GetVector("_Center")[1], 20.0f);

    Engine::PointerEventData press;
    // This point lies on the ray to the origin, where the sphere is placed later, so the same
    // press can serve both branches.
    press.position = press.pressPosition = {960, 540};
    mask->OnBeginDrag(press);  // guiding clicks: drags are ignored
    EXPECT_TRUE(reported.empty());
    mask->OnPointerDown(press);  // no target test: nothing is accepted
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0].first);

    // The scene branch: a collider under the press from the world camera.
    auto* eye = GameObject::Create("eye")->AddComponent<Engine::Camera>();
    eye->transform()->SetPosition({0, 0, -10});
    GameObject* tower = GameObject::Create("tower");
    tower->AddComponent<Engine::SphereCollider>();
    mask->_2d_click = false;
    mask->_WorldCamera = eye;
    mask->IsClickTargetCall = [tower](GameObject* object, ZEL::GuideMaskEventType) {
        return object == tower;
    };
    mask->OnPointerClick(press);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported[1].first);
    EXPECT_EQ(reported[1].second, ZEL::GuideMaskEventType::PointerClick);

    mask->_ClickGuide = false;  // drags now pass to their calls, presses are ignored
    std::vector<Engine::Vector2> dragged;
    mask->_OnDraggingCall = [&dragged](Engine::Vector2 at) { dragged.push_back(at); };
    mask->OnPointerUp(press);
    EXPECT_EQ(reported.size(), 2u);
    press.position = {100, 200};
    mask->OnDrag(press);
    EXPECT_EQ(dragged, std::vector<Engine::Vector2>{Engine::Vector2(100, 200)});
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_FALSE(reported[2].first);
    EXPECT_EQ(reported[2].second, ZEL::GuideMaskEventType::Dragging);
}

// OnMouseUp casts a ray from the world camera through the screen point and passes the hit to
// OnClickCall. Init and Destroy enclose the use: after Destroy no handler is left on
// InputMouseUpCall.
TEST_F(BattleHudWidgetsTest, TapToPlaceReportsTheHitPointOfARelease) {
    auto* eye = GameObject::Create("eye")->AddComponent<Engine::Camera>();
    eye->transform()->SetPosition({0, 0, -10});
    GameObject* ground = GameObject::Create("ground");
    ground->AddComponent<Engine::BoxCollider>();
    auto* place = GameObject::Create("place")->AddComponent<GameDll::ModelPlace3DCtrl>();
    place->m_WorldCamera = eye;
    std::vector<Engine::Vector3> hits;
    place->OnClickCall = [&hits](float x, float y, float z) { hits.push_back({x, y, z}); };
    place->Init();
    // The centre of the picture looks straight along z from -10, so the ray meets the box, which
    // spans -0.5 to 0.5, at z -0.5.
    place->OnMouseUp({static_cast<float>(eye->pixelWidth()) / 2, static_cast<float>(eye->pixelHeight()) / 2});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].z, -0.5f, 1e-3f);  // the near face of the unit box
    place->OnMouseUp({0, 0});              // a miss reports the zero point
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1], Engine::Vector3::zero());
    place->Destroy();
    EXPECT_TRUE(place->m_InputCtrl.InputMouseUpCall.Empty());
}

}  // namespace
