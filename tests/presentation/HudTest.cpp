// Head bars and floating numbers: the pools filled from the four UI templates, the head-bar companion's
// bind and replay, the bar's follow through the cameras, and the numbers' rise and return.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "app/facade/RenderAPI.h"
#include "app/tool/Tool.h"
#include "framework/res/Res.h"
#include "platform/core/ColorUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SliderTween.h"
#include "presentation/GameColor.h"
#include "presentation/HpNumberText.h"
#include "presentation/HudManager.h"
#include "presentation/UActor.h"
#include "presentation/UBuilding.h"
#include "presentation/UTower.h"

using namespace GameDll;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Both bar kinds share this layout. The field values are paths from the root to child objects, so
// renaming a child means changing its path here too. The slider runs from 0 to 1, which is why the
// tests read health as a fraction.
constexpr const char* kBarTemplate = R"({"name": "%s", "components": [{"type": "RectTransform"},
    {"type": "ZEL.HpBar"},
    {"type": "ZEL.PlayerHud", "fields": {"m_txtLevel": "render/level/txt", "m_LevelBg": "render/level",
        "m_imgExp": "render/exp", "m_HudName": "render/name", "m_HpTweenSlider": "render/blood",
        "m_HudRender": "render", "m_Blood": "render/blood", "m_BloodImage": "render/blood/fill"}}],
  "children": [{"name": "render", "components": [{"type": "RectTransform"}], "children": [
    {"name": "blood", "components": [{"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1}},
        {"type": "SliderTween"}], "children": [{"name": "fill", "components": [{"type": "Image"}]}]},
    {"name": "name", "components": [{"type": "Text"}]},
    {"name": "level", "components": [{"type": "RectTransform"}],
        "children": [{"name": "txt", "components": [{"type": "Text"}]}]},
    {"name": "exp", "components": [{"type": "Image"}]}]}]})";

// Puts the name in by plain text replacement; the 2 is the length of the placeholder. If the
// placeholder were missing, find would return npos and replace would throw.
std::string Bar(const char* name) {
    std::string text = kBarTemplate;
    text.replace(text.find("%s"), 2, name);
    return text;
}

// Measures the distance between two canvas points, borrowing the length from Vector3 with z left
// at 0.
bool Near(Vector2 a, Vector2 b, float tolerance = 1e-2f) {
    return (Vector3{a.x, a.y, 0} - Vector3{b.x, b.y, 0}).magnitude() < tolerance;
}

// Supplies what the head-bar code looks up globally: bundles with the four templates, the canvas
// objects found by path, and the world and UI cameras. The pools are left empty, so a test can
// look at the state before the templates arrive and call InitPools when it wants them.
class HudTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        inner = "codeconfig";
        AddBundle("ui/player_hud_wnd.jpg", {ResTest::Template("player_hud_wnd", Bar("player_hud_wnd"))});
        AddBundle("ui/monster_hud_wnd.jpg", {ResTest::Template("monster_hud_wnd", Bar("monster_hud_wnd"))});
        AddBundle("ui/number_hurt/number_hurt_hp.jpg",
                  {ResTest::Template("number_hurt_hp", R"({"name": "number_hurt_hp", "components": [
                      {"type": "RectTransform"}, {"type": "ZEL.HpText", "fields": {"m_Text": "txt"}}],
                      "children": [{"name": "txt", "components": [{"type": "Text"}]}]})")});
        // This template has an image and no text component, so showing a miss must work with the
        // text field unset.
        AddBundle("ui/number_hurt/number_hurt_miss.jpg",
                  {ResTest::Template("number_hurt_miss", R"({"name": "number_hurt_miss", "components": [
                      {"type": "RectTransform"}, {"type": "ZEL.HpText", "fields": {"m_Image": "img"}}],
                      "children": [{"name": "img", "components": [{"type": "Image"}]}]})")});
        // The manifest is written after the bundles are added and before UIRes starts, since
        // initialization is what reads the prepared setup.
        WriteManifest();
        ZEL::UIRes::BundleModeSource = [] { return true; };
        // An optional tells "not answered yet" apart from "answered with failure", so the wait and
        // the result are checked separately.
        std::optional<bool> ready;
        ZEL::UIRes::Initialize([&](bool ok) { ready = ok; });
        ASSERT_TRUE(RunUntil([&] { return ready.has_value(); }));
        ASSERT_EQ(ready, true);

        GameObject* global = GameObject::Create("GlobalUI");
        GameObject* canvas = GameObject::Create("GlobalCanvas");
        canvas->transform()->SetParent(global->transform(), false);
        canvas->AddComponent<Engine::RectTransform>();
        // The names and nesting matter: the bars and numbers are parented below these holders, and
        // the tests find them by the path GlobalUI/GlobalCanvas plus the name.
        for (const char* name : {"HUD", "Effect"}) {
            GameObject* holder = GameObject::Create(name);
            holder->transform()->SetParent(canvas->transform(), false);
            holder->AddComponent<Engine::RectTransform>();
        }
        hudParent = GameObject::Find("GlobalUI/GlobalCanvas/HUD");
        worldCamera = GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
        // With its default rotation the camera looks along z from -10, so a model at the origin is
        // in front of it and one at z -20 is behind it.
        worldCamera->transform()->SetPosition({0, 0, -10});
        uiCamera = GameObject::Create("UICamera")->AddComponent<Engine::Camera>();
        RenderAPI::SetUICamera(uiCamera);
    }
    // The pools, the UI camera and the bundle mode are static and would leak into the next test.
    // The pools are reset first, so their templates go back before the base fixture is torn down.
    void TearDown() override {
        HudManager::Reset();
        RenderAPI::SetUICamera(nullptr);
        ZEL::UIRes::BundleModeSource = nullptr;
        PresentationFixture::TearDown();
    }
    // Init only starts the loading. The wait goes on until the two bar and two number templates
    // are there, because a borrow before that returns null.
    void InitPools() {
        HudManager::Init();
        Await([] {
            return HudManager::HasTemplate(HudType::Player) && HudManager::HasTemplate(HudType::Monster) &&
                   HudManager::HasTemplate(HpTextType::Hurt) && HudManager::HasTemplate(HpTextType::Miss);
        });
    }
    // Moves the fixture's clock and the engine's time by the same amount and then steps one frame.
    // Frame(0.5) is therefore a single frame half a second long, not a run of short ones.
    void Frame(double seconds) {
        Advance(seconds);
        Engine::Time::BeginFrame(seconds);
        Engine::Runtime::StepFrame();
    }
    /// A unit model with a collider one unit high at the origin.
    static GameObject* Model() {
        GameObject* model = GameObject::Create("hero");
        model->AddComponent<Engine::BoxCollider>();
        return model;
    }
    // Stands in for an asynchronous model load: the model is handed over directly and the
    // after-load callback is called by hand. That callback runs the binds queued while the unit
    // had no model, so leaving it out would keep a bar parked.
    template <class T>
    static void Place(T& unit, GameObject* model) {
        unit.LoadShowObjFromMemory(model);
        unit.OnAfterLoadedCall();
    }
    /// The pools ready, and an actor seen through the world camera placed on the model.
    void PlaceActor(UActor& actor, GameObject* model) {
        // The pools come first so that a later borrow succeeds, and the camera is set before any
        // bar or number is bound, since the bind passes it on.
        InitPools();
        actor.Init();
        actor.SetCurrentCamera(worldCamera);
        Place(actor, model);
    }

    GameObject* hudParent = nullptr;
    Engine::Camera* worldCamera = nullptr;
    Engine::Camera* uiCamera = nullptr;
};

TEST_F(HudTest, ResetAfterTheTemplatesArrivedGivesNoLoadBackTwice) {
    InitPools();
    Engine::LogCapture capture;
    HudManager::Reset();
    // The text means "release error". No such warning and no bundle still held together show that
    // each template was given back once.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "释放错误"), 0);
    EXPECT_TRUE(ZEL::UIRes::HeldBundles().empty());
}

TEST_F(HudTest, InitFillsEachPoolParkedWithIdsFromZeroAndASecondCallOnlyLogs) {
    // Before Init has loaded a template, a borrow returns null and makes nothing.
    EXPECT_EQ(HudManager::GetHud(HudType::Player), nullptr);  // no template yet
    EXPECT_EQ(HudManager::GetHpText(HpTextType::Hurt), nullptr);
    InitPools();
    EXPECT_EQ(HudManager::CachedHuds(HudType::Player), 10u);
    EXPECT_EQ(HudManager::CachedHuds(HudType::Monster), 40u);
    EXPECT_EQ(HudManager::CachedHpTexts(HpTextType::Hurt), 80u);
    EXPECT_EQ(HudManager::CachedHpTexts(HpTextType::Miss), 10u);
    EXPECT_EQ(HudManager::HudsInUse(), 0u);

    // The first ten bars carry ids from 0 to 9. Ids run on across both kinds, so with 10 player
    // and 40 monster bars made, the next new bar gets 50.
    std::set<int32_t> ids;
    std::vector<ZEL::PlayerHud*> taken;
    for (int i = 0; i < 10; ++i) taken.push_back(HudManager::GetHud(HudType::Player));
    for (ZEL::PlayerHud* hud : taken) {
        ids.insert(hud->m_Id);
        // A borrowed bar is still at its parking height; taking it from the pool does not place it
        // on screen.
        EXPECT_FLOAT_EQ(hud->transform()->localPosition().y, HudManager::kParkHeight);
        EXPECT_EQ(hud->transform()->parent(), hudParent->transform());
        EXPECT_EQ(hud->m_Type, HudType::Player);
    }
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 9);
    ZEL::HpText* number = HudManager::GetHpText(HpTextType::Miss);
    // Numbers have an id sequence of their own across both kinds: 80 + 10 gives ids below 90.
    EXPECT_LT(number->m_Id, 90);
    EXPECT_EQ(number->transform()->parent()->gameObject()->name(), "Effect");

    // Last in, first out; a second return or a stranger is ignored.
    HudManager::PoolHud(taken[3]);
    // If the second return were accepted, the same bar would sit in the cache twice and could be
    // lent to two units at once. All ten were taken before, so the count must be 1.
    HudManager::PoolHud(taken[3]);
    HudManager::PoolHud(nullptr);
    EXPECT_EQ(HudManager::CachedHuds(HudType::Player), 1u);
    EXPECT_EQ(HudManager::GetHud(HudType::Player), taken[3]);
    // An empty cache makes a new bar with the next id.
    EXPECT_EQ(HudManager::GetHud(HudType::Player)->m_Id, 50);

    Engine::LogCapture capture;
    HudManager::Init();
    // The message says that a bar cache already exists and need not be built again.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Info, "已有Hud缓存，无需再次缓存, Hud count:2"), 1);
}

TEST_F(HudTest, TheHeadBarKindFollowsTheEntityType) {
    const struct {
        BattleDll::emEntityType type;
        HudType kind;
    } rows[] = {
        {BattleDll::em_EntityType_Hero, HudType::Player},
        {BattleDll::em_EntityType_PassMonsterHero, HudType::Player},
        {BattleDll::em_EntityType_PushHero, HudType::Player},
        {BattleDll::em_EntityType_GuardHero, HudType::Player},
        {BattleDll::em_EntityType_PassHero, HudType::Player},
        {BattleDll::em_EntityType_MasterHero, HudType::Player},
        {BattleDll::em_EntityType_MasterMonster, HudType::Monster},
        {BattleDll::em_EntityType_WildMonster, HudType::Monster},
    };
    for (const auto& row : rows) {
        UActor actor;
        // The entity type is set before Init, because the bar kind is chosen from it there.
        actor.SetEntityType(row.type);
        actor.Init();
        EXPECT_EQ(actor.GetHudComponent()->GetHudType(), row.kind) << row.type;
        UTower tower;
        tower.SetEntityType(row.type);
        tower.Init();
        // A tower gets the monster bar for each type in the table, hero types included.
        EXPECT_EQ(tower.GetHudComponent()->GetHudType(), HudType::Monster);
    }
    UWorker worker;
    // A worker has no head-bar companion, so code handling units in general has to expect null
    // here.
    EXPECT_EQ(worker.GetHudComponent(), nullptr);
}

TEST_F(HudTest, ABarBoundAfterPlacementShowsWhatWasSetBeforeInItsOrder) {
    InitPools();
    UActor actor;
    actor.SetEntityType(BattleDll::em_EntityType_PushHero);
    actor.Init();
    // No bar exists yet at this point. The values are kept by the unit's companion and replayed
    // when a bar is bound.
    actor.SetName("Bob");
    actor.SetHpValue(int64_t{3}, int64_t{4});
    actor.SetCampColor(GameColor::FriendGroup);
    actor.SetLevel(7);
    actor.SetShowLevel(true);
    actor.SetExp(int64_t{1}, int64_t{4});
    actor.SetShowExp(true);
    actor.SetShowHudName(true);
    // A bar is borrowed at once, but the bind waits for the model; until then the bar stays
    // parked.
    actor.EnableHudRender();
    ZEL::PlayerHud* hud = actor.GetHudComponent()->GetHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_FLOAT_EQ(hud->transform()->position().y, HudManager::kParkHeight);  // waits for the model
    GameObject* model = Model();
    Place(actor, model);

    // 3 of 4 health points give 0.75 on the slider.
    EXPECT_FLOAT_EQ(hud->m_Blood->value(), 0.75f);
    EXPECT_TRUE(hud->m_HpTweenSlider->plays().empty());  // the bind sets the slider directly
    Engine::Color friendColor, white;
    ASSERT_TRUE(Engine::ColorUtility::TryParseHtmlString(GameColor::FriendGroup, friendColor));
    ASSERT_TRUE(Engine::ColorUtility::TryParseHtmlString(GameColor::HudName, white));
    EXPECT_EQ(hud->m_BloodImage->color, friendColor);
    // The name has its own colour; the camp colour goes to the health fill.
    EXPECT_EQ(hud->m_HudName->color, white);
    EXPECT_EQ(hud->m_HudName->text(), "Bob");
    EXPECT_TRUE(hud->m_HudName->gameObject()->activeSelf());
    EXPECT_EQ(hud->m_txtLevel->text(), "7");
    EXPECT_FLOAT_EQ(hud->m_imgExp->fillAmount, 0.25f);
    EXPECT_TRUE(hud->m_HpBar->IsFollowing());
    EXPECT_EQ(hud->m_HpBar->target.Get(), model->transform());
    EXPECT_EQ(hud->m_HpBar->m_UICamera.Get(), uiCamera);
    EXPECT_FLOAT_EQ(hud->m_HudRender->transform()->localPosition().y, 0.0f);

    // Later pushes tween, a zero tween sets directly, a bad colour keeps the old one.
    actor.SetHpValue(int64_t{1}, int64_t{4});
    // Asserted, not just expected, because back() on an empty list is undefined.
    ASSERT_EQ(hud->m_HpTweenSlider->plays().size(), 1u);
    EXPECT_FLOAT_EQ(hud->m_HpTweenSlider->plays().back().to, 0.25f);
    EXPECT_FLOAT_EQ(hud->m_HpTweenSlider->plays().back().duration, 1.0f);
    // 61 frames of a sixtieth of a second are about 1.017 s, just past the 1 s tween, so the
    // slider has settled when it is read.
    for (int i = 0; i < 61; ++i) Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(hud->m_Blood->value(), 0.25f);
    // With float arguments the call takes a ratio and a tween time; with 64-bit integers it takes
    // health and maximum. The play count stays at 1 because a zero time skips the tween.
    actor.SetHpValue(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(hud->m_Blood->value(), 0.5f);
    EXPECT_EQ(hud->m_HpTweenSlider->plays().size(), 1u);
    // A maximum of 0 must not be divided by; the ratio becomes 0, and the bar still tweens to it.
    actor.SetHpValue(int64_t{5}, int64_t{0});  // no maximum: an empty bar
    for (int i = 0; i < 61; ++i) Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(hud->m_Blood->value(), 0.0f);
    actor.SetHpValue(int64_t{9}, int64_t{4});  // more than the maximum: a full bar
    // 9 of 4 would be 2.25 and is limited to 1.
    EXPECT_FLOAT_EQ(hud->m_HpTweenSlider->plays().back().to, 1.0f);
    // A negative health value is limited at the other end, so -3 of 4 shows as 0.
    actor.SetHpValue(int64_t{-3}, int64_t{4});
    EXPECT_FLOAT_EQ(hud->m_Blood->value(), 0.0f);
    actor.SetCampColor("not a colour");
    EXPECT_EQ(hud->m_BloodImage->color, friendColor);

    // Hidden: the bar stops following and its element is parked; shown: back at its place.
    actor.SetShowHud(false);
    EXPECT_FALSE(hud->m_HpBar->IsFollowing());
    // Hiding moves the inner render element, not the bar's root object, so the root keeps its
    // position.
    EXPECT_FLOAT_EQ(hud->m_HudRender->transform()->localPosition().y, UHudComponent::kHiddenRenderHeight);
    actor.SetShowHud(true);
    EXPECT_FLOAT_EQ(hud->m_HudRender->transform()->localPosition().y, 0.0f);

    // A level set while the level is hidden appears once it is shown.
    actor.SetShowLevel(false);
    actor.SetLevel(9);
    EXPECT_EQ(hud->m_txtLevel->text(), "7");
    EXPECT_FALSE(hud->m_LevelBg->gameObject()->activeSelf());
    actor.SetShowLevel(true);
    EXPECT_EQ(hud->m_txtLevel->text(), "9");

    actor.Destroy();
    // Destroying the unit returns the bar to the pool and does not destroy it, which is why the
    // pointer can still be read below.
    EXPECT_EQ(HudManager::HudsInUse(), 0u);
    EXPECT_FLOAT_EQ(hud->transform()->localPosition().y, HudManager::kParkHeight);
    EXPECT_FALSE(hud->m_HpBar->IsFollowing());
}

TEST_F(HudTest, ABarEnabledBeforeItsTemplateArrivesBindsOnceItHas) {
    UTower tower;
    tower.Init();
    // Nothing can be borrowed yet. The request is remembered, and placing the model does not
    // fulfil it either while the template is absent.
    tower.EnableHudRender();
    EXPECT_EQ(tower.GetHudComponent()->GetHud(), nullptr);
    Place(tower, Model());
    EXPECT_EQ(tower.GetHudComponent()->GetHud(), nullptr);
    InitPools();
    // The unit's Update tries again and finds the template, so units waiting for a bar depend on
    // being updated.
    tower.Update();
    ASSERT_NE(tower.GetHudComponent()->GetHud(), nullptr);
    EXPECT_EQ(tower.GetHudComponent()->GetHud()->m_Type, HudType::Monster);

    // Disabled before placement: the queued bind does nothing.
    UBuilding building;
    building.Init();
    building.EnableHudRender();
    // Disabling cancels the request that was waiting for the model. The templates are loaded by
    // now, so nothing else would keep the bar from appearing on placement or in Update.
    building.DisableHudRender();
    Place(building, Model());
    EXPECT_EQ(building.GetHudComponent()->GetHud(), nullptr);
    building.Update();
    EXPECT_EQ(building.GetHudComponent()->GetHud(), nullptr);
}

TEST_F(HudTest, ABarFollowsItsUnitOnScreenAndSitsAboveTheCanvasOffScreenOrBehind) {
    UActor actor;
    GameObject* model = Model();
    PlaceActor(actor, model);
    actor.EnableHudRender();
    ZEL::PlayerHud* hud = actor.GetHudComponent()->GetHud();
    ZEL::HpBar* bar = hud->m_HpBar.Get();
    const Engine::Collider* collider = model->GetComponent<Engine::Collider>();
    // The bar hangs at the top of the collider plus a fixed offset, so the expected point is built
    // from the bounds and not from the model's position alone.
    const Vector3 top{0, collider->bounds().max().y, 0};
    const auto* parent = hudParent->GetComponent<Engine::RectTransform>();
    bar->Follow();
    EXPECT_TRUE(
        Near(hud->GetComponent<Engine::RectTransform>()->anchoredPosition(),
             Tool::WorldToCanvasPoint(parent, top + UHudComponent::kBarOffset, worldCamera, uiCamera)));
    // The first place is behind the camera, where a plain projection could still give a point on
    // screen; the second is far to the side. Both must send the bar to the same spot above the
    // canvas.
    for (const Vector3 away : {Vector3{0, 0, -20}, Vector3{500, 0, 0}}) {
        model->transform()->SetPosition(away);
        bar->Follow();
        EXPECT_TRUE(Near(hud->GetComponent<Engine::RectTransform>()->anchoredPosition(), {0, 3000}));
    }
}

TEST_F(HudTest, AHiddenBarStaysPutUntilShownAndALostBarIsReplaced) {
    UActor actor;
    GameObject* model = Model();
    PlaceActor(actor, model);
    actor.EnableHudRender();
    const auto* parent = hudParent->GetComponent<Engine::RectTransform>();
    // Computes where the bar belongs for a model at the given x and z. The height comes from the
    // live collider, so the lambda holds for the model as it is when called.
    const auto shownAt = [&](Vector3 position) {
        const float top = model->GetComponent<Engine::Collider>()->bounds().max().y;
        return Tool::WorldToCanvasPoint(
            parent, Vector3{position.x, top, position.z} + UHudComponent::kBarOffset, worldCamera, uiCamera);
    };
    const auto barPoint = [&] {
        return actor.GetHudComponent()->GetHud()->GetComponent<Engine::RectTransform>()->anchoredPosition();
    };
    Frame(0.02);
    EXPECT_TRUE(Near(barPoint(), shownAt({})));

    actor.SetShowHud(false);
    Frame(0.02);
    // The model moves while the bar is hidden. The bar must keep the old point and catch up in the
    // first frame after it is shown again.
    model->transform()->SetPosition({1, 0, 0});
    Frame(0.02);
    EXPECT_TRUE(Near(barPoint(), shownAt({})));
    actor.SetShowHud(true);
    Frame(0.02);
    EXPECT_TRUE(Near(barPoint(), shownAt({1, 0, 0})));

    // A bar destroyed under its unit, after the unit saw it alive, is replaced by one bound the same way.
    actor.Update();
    ASSERT_NE(actor.GetHudComponent()->GetHud(), nullptr);
    // Destroyed immediately, so the companion's reference reads null on the next line without a
    // frame in between.
    Engine::Object::DestroyImmediate(actor.GetHudComponent()->GetHud()->gameObject());
    EXPECT_EQ(actor.GetHudComponent()->GetHud(), nullptr);
    // Update notices the loss and borrows another bar. It gets the same target and follows again,
    // so the unit's owner has nothing to repeat.
    actor.Update();
    ZEL::PlayerHud* replaced = actor.GetHudComponent()->GetHud();
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->m_HpBar->target.Get(), model->transform());
    EXPECT_TRUE(replaced->m_HpBar->IsFollowing());
    model->transform()->SetPosition({-1, 0, 0});
    Frame(0.02);
    EXPECT_TRUE(Near(barPoint(), shownAt({-1, 0, 0})));
}

TEST_F(HudTest, ANumberRisesForASecondAndGoesBackToItsPoolWithOrWithoutCameras) {
    UActor actor;
    PlaceActor(actor, Model());
    actor.ShowNumber(HpTextType::Hurt, "-12", 1.0f);
    EXPECT_EQ(HudManager::HpTextsInUse(), 1u);
    // One of the 80 cached numbers is lent out, which leaves 79.
    EXPECT_EQ(HudManager::CachedHpTexts(HpTextType::Hurt), 79u);
    const auto* effect =
        GameObject::Find("GlobalUI/GlobalCanvas/Effect")->GetComponent<Engine::RectTransform>();
    Frame(0.5);
    // ShowNumber returns no pointer, so the number is found by its playing state. The search
    // includes inactive objects.
    ZEL::HpText* number = nullptr;
    for (auto* text :
         GameObject::Find("GlobalUI/GlobalCanvas/Effect")->GetComponentsInChildren<ZEL::HpText>(true))
        if (text->m_State == ZEL::HpText::State::Playing)
            number = text;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_Text->text(), "-12");
    // Half a second in, the number stands at the canvas point of world height 0.5, seen through
    // both cameras.
    EXPECT_TRUE(Near(number->m_Trans->anchoredPosition(),
                     Tool::WorldToCanvasPoint(effect, Vector3{0, 0.5f, 0}, worldCamera, uiCamera)));
    // The total is now 0.99 s and the number is still out; the next 0.02 s takes it past its
    // second and back to the pool.
    Frame(0.49);
    EXPECT_EQ(HudManager::HpTextsInUse(), 1u);
    Frame(0.02);
    EXPECT_EQ(HudManager::HpTextsInUse(), 0u);
    EXPECT_EQ(number->m_State, ZEL::HpText::State::Cache);
    EXPECT_FLOAT_EQ(number->transform()->localPosition().y, HudManager::kParkHeight);

    // Parked for a while, the same number rises again when it is next shown.
    Frame(0.2);
    EXPECT_FLOAT_EQ(number->transform()->localPosition().y, HudManager::kParkHeight);
    // The pool hands out the last number returned, so the same object plays again. Its timer has
    // to start anew, or the second already spent would end it at once.
    actor.ShowNumber(HpTextType::Hurt, "-7", 1.0f);
    EXPECT_EQ(number->m_State, ZEL::HpText::State::Playing);
    Frame(0.5);
    EXPECT_EQ(number->m_Text->text(), "-7");
    EXPECT_TRUE(Near(number->m_Trans->anchoredPosition(),
                     Tool::WorldToCanvasPoint(effect, Vector3{0, 0.5f, 0}, worldCamera, uiCamera)));
    Frame(0.6);
    EXPECT_EQ(HudManager::HpTextsInUse(), 0u);

    // Without a UI camera the number waits out its second out of sight and still returns.
    RenderAPI::SetUICamera(nullptr);
    // With no UI camera there is no canvas point to compute, but the time must still run;
    // otherwise the number would never return to its pool.
    actor.ShowNumber(HpTextType::Miss, "", 1.0f);
    Frame(0.5);
    EXPECT_EQ(HudManager::HpTextsInUse(), 1u);
    Frame(0.6);
    EXPECT_EQ(HudManager::HpTextsInUse(), 0u);
    EXPECT_EQ(HudManager::CachedHpTexts(HpTextType::Miss), 10u);
}

TEST_F(HudTest, AReturnedBarOrNumberFollowsNothingOfItsUnit) {
    UActor actor;
    PlaceActor(actor, Model());
    actor.EnableHudRender();
    ZEL::PlayerHud* hud = actor.GetHudComponent()->GetHud();
    ZEL::HpBar* bar = hud->m_HpBar.Get();
    // These assertions show that the references were set in the first place, so the null checks
    // after the return mean something.
    ASSERT_NE(bar->target.Get(), nullptr);
    ASSERT_NE(bar->target_collider.Get(), nullptr);
    ASSERT_EQ(bar->m_WorldCamera.Get(), worldCamera);
    actor.ShowNumber(HpTextType::Hurt, "-1", 1.0f);
    ZEL::HpText* number = nullptr;
    for (auto* text :
         GameObject::Find("GlobalUI/GlobalCanvas/Effect")->GetComponentsInChildren<ZEL::HpText>(true))
        if (text->m_State == ZEL::HpText::State::Playing)
            number = text;
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->m_WorldCamera.Get(), worldCamera);

    // A pooled bar that kept its target, collider or camera would go on pointing at a unit it no
    // longer belongs to.
    actor.DisableHudRender();
    EXPECT_EQ(bar->target.Get(), nullptr);
    EXPECT_EQ(bar->target_collider.Get(), nullptr);
    EXPECT_EQ(bar->m_WorldCamera.Get(), nullptr);
    // 1.1 s is past the number's second; on its return it drops its camera too.
    Frame(1.1);
    EXPECT_EQ(HudManager::HpTextsInUse(), 0u);
    EXPECT_EQ(number->m_WorldCamera.Get(), nullptr);
    // Borrowed again, the bar binds to its new unit.
    UActor next;
    next.Init();
    next.SetCurrentCamera(worldCamera);
    GameObject* model = Model();
    Place(next, model);
    // This unit is placed before its bar is enabled, the reverse of the waiting case, so the bind
    // happens within this call.
    next.EnableHudRender();
    // The bar returned last is lent first, so this is the very object the previous unit used, and
    // the bindings checked next must belong to the new unit.
    EXPECT_EQ(next.GetHudComponent()->GetHud(), hud);
    EXPECT_EQ(bar->target.Get(), model->transform());
    EXPECT_EQ(bar->m_WorldCamera.Get(), worldCamera);
}

TEST_F(HudTest, WhatTheBattleHandsOverShowsInItsKindsTemplateWithTheMadeText) {
    UActor actor;
    PlaceActor(actor, Model());
    // Called through the interface the battle uses, which passes a kind and a value; the unit
    // turns them into a template and a text.
    BattleDll::IRenderObject& render = actor;
    // Gathers the numbers now playing. It searches anew on each call, so it reflects the numbers
    // shown up to that moment.
    const auto shown = [] {
        std::vector<ZEL::HpText*> playing;
        for (auto* text :
             GameObject::Find("GlobalUI/GlobalCanvas/Effect")->GetComponentsInChildren<ZEL::HpText>(true))
            if (text->m_State == ZEL::HpText::State::Playing)
                playing.push_back(text);
        return playing;
    };
    render.ShowNumber(BattleDll::NumberKind::Damage, 12, 2);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0]->m_Text->text(), HpNumberText::Format(BattleDll::NumberKind::Damage, 12));
    // The third argument, 2, arrives as the number's size.
    EXPECT_FLOAT_EQ(shown()[0]->m_Size, 2.0f);
    render.ShowNumber(BattleDll::NumberKind::Heal, 30, 1);
    // Heals share the template of damage numbers: two are out, so 80 - 2 = 78 remain.
    EXPECT_EQ(HudManager::CachedHpTexts(HpTextType::Hurt), 78u);
    render.ShowNumber(BattleDll::NumberKind::Miss, 30, 1);
    EXPECT_EQ(HudManager::CachedHpTexts(HpTextType::Miss), 9u);
    // No frame has run since the first call, so none of the three has expired: two come from the
    // hurt pool and one from the miss pool.
    EXPECT_EQ(HudManager::HpTextsInUse(), 3u);
}

}  // namespace
