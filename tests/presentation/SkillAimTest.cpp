// The skill stick and its ground indicator on a window built in code, over a fake battle whose caster and
// target are plain entities; released aims are caught before the battle input reader.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/CGameInput.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Entity.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/SkillJoystick.h"

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using GameDll::IndicatorType;
using GameDll::SkillIndicator;
using GameDll::SkillIndicatorData;
using GameDll::SkillJoystick;
using Element = SkillIndicator::IndicatorElement;

namespace {

// Unit ids in the fake battle. Neither may be 0, because Show passes 0 to say that the press has
// no target.
constexpr int32_t kHero = 1;
constexpr int32_t kTarget = 2;
/// The stick's centre on the screen; no UI camera, so the button's world position is its screen position.
const Vector3 kButton{400.0f, 300.0f, 0.0f};

// One call of the skill sender. The aim is in integer thousandths: a ground point of 6 m reads
// 6000, and a direction of length one reads 1000.
struct Sent {
    int32_t slot;
    VInt3 aim;
};

// Each test starts with the hero at the origin facing +z, so a point aim equals its offset from
// the caster. Tests press with Show, move with Drag, let a frame run where the indicator must
// update, and then end the press with Release or OnDragEnd.
class SkillAimTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        Engine::StandInComponents::Register();
        BattleDll::CGameInput::Reset();
        runtime.Frame();
        GameObject* eye = GameObject::Create("eye");
        // ShowStick refuses the press when the battle has no camera, so every test that expects an
        // aim depends on this one. Its yaw also decides which world direction a drag means.
        battle.cameraManager.camera = eye->AddComponent<Engine::Camera>();
        cameraEye = eye->transform();

        GameObject* window = GameObject::Create("window");
        canvas = window->AddComponent<Engine::Canvas>();
        widget = GameObject::Create("stickWidget");
        // The widget sits between the canvas and the stick: the canvas's scale factor applies to
        // the knob, and a finished cast hides the widget while the window stays.
        widget->transform()->SetParent(window->transform(), false);
        GameObject* stickObject = GameObject::Create("stick");
        stickObject->transform()->SetParent(widget->transform(), false);
        stick = stickObject->AddComponent<SkillJoystick>();
        GameObject* base = GameObject::Create("outer");
        base->transform()->SetParent(stickObject->transform(), false);
        GameObject* knob = GameObject::Create("inner");
        knob->transform()->SetParent(base->transform(), false);
        stick->m_outerCircle = base->transform();
        stick->m_innerCircle = knob->transform();
        stick->m_Image = stickObject->AddComponent<Engine::Image>();

        GameObject* indicatorObject = GameObject::Create("indicator");
        indicator = indicatorObject->AddComponent<SkillIndicator>();
        // The order matters, since the indicator picks a template by the element's position in
        // this list. Cutting the list to two entries, as a later test does, leaves just the outer
        // and the inner circle.
        for (const char* name : {"outer", "innerCircle", "rect", "s30", "s60", "s90", "s120"}) {
            GameObject* templ = GameObject::Create(name);
            templ->SetActive(false);
            indicator->m_allIndicatorElementTrans.emplace_back(templ->transform());
        }
        indicator->m_BlueColor = Engine::Color{0.0f, 0.0f, 1.0f, 1.0f};
        indicator->m_RedColor = Engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
        stick->m_SkillIndicator = indicator;
        // Init runs once the circles, the image and the indicator are assigned. It may be called
        // again without adding a second listener.
        stick->Init();
        // The sender is static and the lambda captures this fixture, so TearDown has to clear it
        // before the fixture goes away. Otherwise a later release would write into a destroyed
        // vector.
        SkillJoystick::SetSkillSender([this](int32_t slot, const VInt3& aim) {
            sent.push_back({slot, aim});
        });

        hero = Unit(kHero, VInt3(0, 0, 0));
        target = Unit(kTarget, VInt3(10000, 0, 20000));
        runtime.Frame();
    }
    // The static sender and the input reader are cleared before the runtime shuts down, since the
    // one refers to this fixture and the other may have been given a movement stick created in
    // this runtime.
    void TearDown() override {
        SkillJoystick::SetSkillSender(nullptr);
        BattleDll::CGameInput::Reset();
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    // Adds a unit facing +z to the battle's registry and returns a plain pointer for the test to
    // move it by. The facing (0, 0, 1000) is the value expected wherever an aim falls back on the
    // caster's direction.
    BattleDll::Entity* Unit(int32_t id, VInt3 at) {
        auto owned = std::make_unique<BattleDll::Entity>();
        BattleDll::Entity* unit = owned.get();
        unit->SetId(id);
        unit->SetPosition(at);
        unit->SetForward(VInt3(0, 0, 1000));
        // release() gives up the ownership here, so the returned pointer must not be deleted by
        // the test.
        battle.registry.AddStatic(owned.release());
        return unit;
    }
    // Presses the stick for the hero with a reach of 6 m. That reach is behind the 6000 of a point
    // aim at the rim, the sector's scale of 6 and the outer circle's scale of 12.
    void Show(IndicatorType type, int32_t angle = 60, bool withTarget = false) {
        stick->ShowStick(kHero, withTarget ? kTarget : 0, kButton, SkillIndicatorData{type, angle, 6.0f});
    }
    // The offset is in screen pixels from the stick's centre, not from the last drag: Drag(30, 40)
    // followed by Drag(100, 0) leaves the knob at (100, 0).
    void Drag(float dx, float dy) { stick->OnDrag({kButton.x + dx, kButton.y + dy}); }
    /// Holds the movement stick along the screen's x.
    void HoldMovementStick() {
        moveStick = GameObject::Create("move stick")->AddComponent<Engine::VirtualJoystick>();
        BattleDll::CGameInput::SetJoystick(moveStick);
        BattleDll::CGameInput::SetEnableInput(true);
        moveStick->Drag(1.0f, 0.0f);
        BattleDll::CGameInput::Update();
    }
    // Ends the press without a cancel and returns the aim that was sent. Earlier sends are cleared
    // first, and the result is empty when this release sent nothing or more than once, so a double
    // send also fails the caller's check.
    std::optional<VInt3> Release(int32_t slot = 2) {
        sent.clear();
        stick->OnDragEnd(slot, false);
        if (sent.size() != 1)
            return std::nullopt;
        EXPECT_EQ(sent[0].slot, slot);
        return sent[0].aim;
    }
    // The position is relative to the outer circle, so zero means centred, and it is in canvas
    // units, not in screen pixels.
    Vector3 Knob() const { return stick->m_innerCircle->localPosition(); }
    // False covers two cases: the instance was never created, or it exists and is switched off.
    // Tests that must tell them apart compare Instance with nullptr. Only the object's own flag is
    // read, so a hidden parent does not change the answer.
    bool Active(Element element) const {
        Engine::Transform* instance = indicator->Instance(element);
        return instance != nullptr && instance->gameObject()->activeSelf();
    }

    // Declared first, so it is destroyed last: the battle and its registry go before the runtime
    // does.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 0.05}};
    PresentationTest::FakeBattle battle;
    Engine::Transform* cameraEye = nullptr;
    Engine::Canvas* canvas = nullptr;
    GameObject* widget = nullptr;
    SkillJoystick* stick = nullptr;
    SkillIndicator* indicator = nullptr;
    Engine::VirtualJoystick* moveStick = nullptr;
    BattleDll::Entity* hero = nullptr;
    BattleDll::Entity* target = nullptr;
    std::vector<Sent> sent;
};

// The input a table case applies. StickHeld acts before the press and the two drags act after it.
enum class Input { NoDrag, DragRight, DragUp, StickHeld };

// One row of the table. The expected value is a ground point for the inner circle and a direction
// for the other types. A direction chosen without a drag has a length of about 1000, while a
// dragged one keeps the knob's raw length.
struct AimCase {
    const char* name;
    IndicatorType type;
    int32_t angle;
    Input input;
    bool withTarget;
    VInt3 expected;
};

class SkillAimTable : public SkillAimTest, public ::testing::WithParamInterface<AimCase> {};

// Target at (10, 0, 20) m: the normalised way there is (447, 0, 894); the caster faces +z.
TEST_P(SkillAimTable, ReleaseSendsTheIndicatorsAim) {
    const AimCase& c = GetParam();
    // The movement stick must be held before the press, so that the sector cases prove that a
    // direction chosen at press ignores it.
    if (c.input == Input::StickHeld)
        HoldMovementStick();
    Show(c.type, c.angle, c.withTarget);
    if (c.input == Input::DragRight)
        Drag(300.0f, 0.0f);
    if (c.input == Input::DragUp)
        Drag(0.0f, 300.0f);
    // The indicator works out its aim during the frame. Without this one, Release would send the
    // aim chosen at press and the drag cases would fail.
    runtime.Frame();
    // An empty result never equals a VInt3, so a release that sent nothing fails here too.
    EXPECT_EQ(Release(), c.expected);
}

// A drag of 300 pixels is cut to the knob's radius of 100. For the inner circle that is the full
// reach, 6 m or 6000; for a rectangle or a sector it is 100 x 1000 = 100000. The target's
// direction is 10 / 22.36 = 0.447 and 20 / 22.36 = 0.894. The 50 in each point is the height of
// 0.05 m at which the marks lie above the ground.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillAimTable,
    ::testing::Values(
        // A ground point: the target's ground position (even beyond reach), else the caster's; a drag to the
        // rim reaches the request's radius.
        AimCase{"PointAtTarget",
                IndicatorType::OuterCircle_InnerCircle,
                2,
                Input::NoDrag,
                true,
                {10000, 50, 20000}},
        AimCase{"PointAtSelf", IndicatorType::OuterCircle_InnerCircle, 2, Input::NoDrag, false, {0, 50, 0}},
        AimCase{
            "PointAtRim", IndicatorType::OuterCircle_InnerCircle, 2, Input::DragRight, true, {6000, 50, 0}},
        AimCase{"PointIgnoresStick",
                IndicatorType::OuterCircle_InnerCircle,
                2,
                Input::StickHeld,
                false,
                {0, 50, 0}},
        // The rectangle: the knob, else the movement stick, else the target, else the caster's facing.
        AimCase{"RectFacing", IndicatorType::OuterCircle_InnerRect, 0, Input::NoDrag, false, {0, 0, 1000}},
        AimCase{"RectTarget", IndicatorType::OuterCircle_InnerRect, 0, Input::NoDrag, true, {447, 0, 894}},
        AimCase{"RectStick", IndicatorType::OuterCircle_InnerRect, 0, Input::StickHeld, true, {1000, 0, 0}},
        AimCase{"RectDrag", IndicatorType::OuterCircle_InnerRect, 0, Input::DragUp, true, {0, 0, 100000}},
        // Sectors keep the direction chosen at press unless dragged; a drag gives the raw offset x 1000.
        AimCase{
            "SectorFacing", IndicatorType::OuterCircle_InnerSector, 60, Input::NoDrag, false, {0, 0, 1000}},
        AimCase{
            "SectorTarget", IndicatorType::OuterCircle_InnerSector, 90, Input::NoDrag, true, {447, 0, 894}},
        AimCase{"SectorStickHeld",
                IndicatorType::OuterCircle_InnerSector,
                30,
                Input::StickHeld,
                false,
                {0, 0, 1000}},
        AimCase{"SectorDrag",
                IndicatorType::OuterCircle_InnerSector,
                120,
                Input::DragRight,
                true,
                {100000, 0, 0}},
        // Another opening aims by the outer circle's rule.
        AimCase{"OddSectorStick",
                IndicatorType::OuterCircle_InnerSector,
                45,
                Input::StickHeld,
                false,
                {1000, 0, 0}},
        AimCase{"OddSectorTarget",
                IndicatorType::OuterCircle_InnerSector,
                45,
                Input::NoDrag,
                true,
                {447, 0, 894}},
        // No aim of its own: the movement stick, the target or the facing; once dragged, the facing.
        AimCase{"CircleStick", IndicatorType::OuterCircle, 0, Input::StickHeld, true, {1000, 0, 0}},
        AimCase{"CircleTarget", IndicatorType::OuterCircle, 0, Input::NoDrag, true, {447, 0, 894}},
        AimCase{"CircleDragged", IndicatorType::OuterCircle, 0, Input::DragRight, true, {0, 0, 1000}}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

// With the camera turned by 90 degrees to look along +x, the right of the screen is the world's
// -z. A drag to the right rim therefore aims at z = -6000 and not at x = 6000.
TEST_F(SkillAimTest, TheCameraYawTurnsTheKnob) {
    cameraEye->SetEulerAngles({0.0f, 90.0f, 0.0f});
    Show(IndicatorType::OuterCircle_InnerCircle, 2);
    Drag(300.0f, 0.0f);
    runtime.Frame();
    const std::optional<VInt3> aim = Release();
    ASSERT_TRUE(aim);
    // The rotation goes through floats, so x and z may be off by one thousandth. The height is not
    // rotated and must match exactly.
    EXPECT_NEAR(aim->x, 0, 1);
    EXPECT_EQ(aim->y, 50);
    EXPECT_NEAR(aim->z, -6000, 1);
}

// The radius is 100 knob units. (30, 40) has length 50 and stays as it is, and (100, 0) lies just
// on the rim. (300, -400) has length 500 and shrinks by 100 / 500 to (60, -80), which keeps its
// direction.
TEST_F(SkillAimTest, TheKnobStaysWithinTheRadiusInItsLocalUnits) {
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    Drag(30.0f, 40.0f);
    EXPECT_EQ(Knob(), (Vector3{30.0f, 40.0f, 0.0f}));
    Drag(100.0f, 0.0f);
    EXPECT_EQ(Knob(), (Vector3{100.0f, 0.0f, 0.0f}));
    Drag(300.0f, -400.0f);
    EXPECT_NEAR(Knob().x, 60.0f, 1e-4f);
    EXPECT_NEAR(Knob().y, -80.0f, 1e-4f);
    // The indicator gets the offset divided by the radius, so the rim is length 1 whatever the
    // knob's size.
    EXPECT_NEAR(indicator->m_DeltaVec.magnitude(), 1.0f, 1e-5f);
    // On a canvas drawn at twice the size, a screen offset of 60 by 80 pixels is 30 by 40 knob units.
    canvas->scaleFactor = 2.0f;
    // The scale changed after the press, so this also shows that a drag reads the canvas's current
    // scale. The offset is divided by it before the limit of 100 applies.
    Drag(60.0f, 80.0f);
    EXPECT_NEAR(Knob().x, 30.0f, 1e-4f);
    EXPECT_NEAR(Knob().y, 40.0f, 1e-4f);
    // Every release puts the knob back, so the next press starts from the centre.
    stick->OnDragEnd(0, false);
    EXPECT_EQ(Knob(), Vector3::zero());
    EXPECT_FALSE(stick->m_innerCircle->gameObject()->activeSelf());
}

TEST_F(SkillAimTest, ACancelLogsAndSendsNothingAndTheWidgetStays) {
    Engine::LogCapture capture;
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    // The knob and the image are checked as shown first, so that the hidden knob further down is
    // the cancel's doing.
    EXPECT_TRUE(stick->m_innerCircle->gameObject()->activeSelf());
    EXPECT_TRUE(stick->m_Image->enabled());
    Drag(50.0f, 0.0f);
    // The second argument marks a cancel. It ends the press and hides the knob and the indicator,
    // but leaves the widget in place, unlike a finished cast.
    stick->OnDragEnd(1, true);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "cancel skill"));
    EXPECT_TRUE(widget->activeSelf());
    EXPECT_FALSE(stick->m_innerCircle->gameObject()->activeSelf());
    EXPECT_FALSE(indicator->gameObject()->activeSelf());
    EXPECT_FALSE(Active(Element::Rectangle));
    EXPECT_FALSE(indicator->IsPressed());
}

TEST_F(SkillAimTest, AnOuterCircleSkillShowsNoKnobAndNoImage) {
    Show(IndicatorType::OuterCircle);
    EXPECT_FALSE(stick->m_innerCircle->gameObject()->activeSelf());
    EXPECT_FALSE(stick->m_Image->enabled());
    EXPECT_TRUE(Active(Element::OuterCircle));
    // Instances are created when a type first needs them, so a mark that was never asked for has
    // none at all.
    EXPECT_EQ(indicator->Instance(Element::Rectangle), nullptr);
}

TEST_F(SkillAimTest, MarksFollowTheCasterAndInstancesAreReused) {
    Show(IndicatorType::OuterCircle_InnerSector, 60);
    EXPECT_TRUE(Active(Element::OuterCircle));
    EXPECT_TRUE(Active(Element::Sector60));
    // The outer circle is scaled by its diameter, 2 x 6 = 12, and the sector by its radius, 6. The
    // height keeps the scale 1.
    EXPECT_EQ(indicator->Instance(Element::OuterCircle)->localScale(), (Vector3{12.0f, 1.0f, 12.0f}));
    EXPECT_EQ(indicator->Instance(Element::Sector60)->localScale(), (Vector3{6.0f, 1.0f, 6.0f}));
    // The caster moves after the press. Its position is read again in the next frame, where (2000,
    // 0, 3000) becomes (2, 0.05, 3) m.
    hero->SetPosition(VInt3(2000, 0, 3000));
    runtime.Frame();
    const Vector3 at = indicator->Instance(Element::Sector60)->position();
    EXPECT_NEAR(at.x, 2.0f, 1e-4f);
    EXPECT_NEAR(at.y, 0.05f, 1e-4f);
    EXPECT_NEAR(at.z, 3.0f, 1e-4f);
    Engine::Transform* first = indicator->Instance(Element::OuterCircle);
    stick->OnDragEnd(0, false);
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    // The same pointer means that the second press took the existing circle and made no new one.
    // The sector of the first press must be switched off, since its instance also stays.
    EXPECT_EQ(indicator->Instance(Element::OuterCircle), first);
    EXPECT_FALSE(Active(Element::Sector60));
    EXPECT_TRUE(Active(Element::Rectangle));
}

// No sector mark exists for 45 degrees. The first press leaves an aim of (100000, 0, 0) behind,
// which would be sent again if the second press did not choose its own.
TEST_F(SkillAimTest, AnOddSectorShowsTheOuterCircleAndNeverSendsThePreviousAim) {
    Show(IndicatorType::OuterCircle_InnerSector, 60);
    Drag(300.0f, 0.0f);
    runtime.Frame();
    EXPECT_EQ(Release(), VInt3(100000, 0, 0));
    Show(IndicatorType::OuterCircle_InnerSector, 45);
    EXPECT_TRUE(Active(Element::OuterCircle));
    // Sector60 has an instance from the first press, so for it this proves that the new press
    // switched it off.
    for (Element sector : {Element::Sector30, Element::Sector60, Element::Sector90, Element::Sector120})
        EXPECT_FALSE(Active(sector));
    EXPECT_EQ(Release(), VInt3(0, 0, 1000));  // at press, before any frame: the caster's facing
}

TEST_F(SkillAimTest, AMissingTemplateIsLoggedAndSkipped) {
    indicator->m_allIndicatorElementTrans.resize(2);  // outer and inner circle only
    Engine::LogCapture capture;
    // The sector of 120 degrees lies past the end of the shortened list. The press logs that once
    // and goes on with the outer circle.
    Show(IndicatorType::OuterCircle_InnerSector, 120);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "Error: indicator element is null!"), 1);
    EXPECT_TRUE(Active(Element::OuterCircle));
    EXPECT_EQ(indicator->Instance(Element::Sector120), nullptr);
    // The frame still tries to place the mark that is missing and logs this with another message.
    // The release afterwards must send an aim all the same.
    runtime.Frame();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Error: indicator element transform is null!"));
    EXPECT_TRUE(Release());
}

// While the indicator is active, red is applied during the call but blue waits for the next frame.
// The colour is therefore still red right after Raise(false).
TEST_F(SkillAimTest, RedAtOnceBlueAFrameLater) {
    auto material = std::make_shared<Engine::Material>(nullptr);
    indicator->m_Materials.push_back(material);
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    GameDll::GRenderEvent->OnSkillIndicatorRed.Raise(true);
    EXPECT_EQ(material->GetColor("_TintColor"), indicator->m_RedColor);
    GameDll::GRenderEvent->OnSkillIndicatorRed.Raise(false);
    EXPECT_EQ(material->GetColor("_TintColor"), indicator->m_RedColor);
    runtime.Frame();
    EXPECT_EQ(material->GetColor("_TintColor"), indicator->m_BlueColor);
    // Inactive: blue at once; a material gone is skipped with its log.
    stick->OnDragEnd(0, true);
    // Red is raised first, so that the blue below comes from the second call and is not left over
    // from the frame before. No frame runs between the two.
    GameDll::GRenderEvent->OnSkillIndicatorRed.Raise(true);
    GameDll::GRenderEvent->OnSkillIndicatorRed.Raise(false);
    EXPECT_EQ(material->GetColor("_TintColor"), indicator->m_BlueColor);
    // The indicator's list does not keep the material alive: after this reset its entry is empty,
    // and the next colour change logs it.
    material.reset();
    Engine::LogCapture capture;
    GameDll::GRenderEvent->OnSkillIndicatorRed.Raise(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "OnSkillIndicatorRedImp mat is null, red"));
}

TEST_F(SkillAimTest, CastFinishHidesTheWidgetForItsOwnUnitOnly) {
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    // The notice carries the id of the unit that finished its cast. Another unit's cast must leave
    // the hero's press and its marks as they are.
    GameDll::GRenderEvent->OnSkillCastFinish.Raise(kTarget);
    EXPECT_TRUE(widget->activeSelf());
    EXPECT_TRUE(Active(Element::Rectangle));
    GameDll::GRenderEvent->OnSkillCastFinish.Raise(kHero);
    EXPECT_FALSE(widget->activeSelf());
    EXPECT_FALSE(Active(Element::Rectangle));
    EXPECT_FALSE(Active(Element::OuterCircle));
}

TEST_F(SkillAimTest, ThroughTheBattleInputReaderASentAimHidesTheWidget) {
    // Without a sender of its own the stick passes the aim to the battle's input reader, which is
    // the path this test needs.
    SkillJoystick::SetSkillSender(nullptr);
    // The cast notice names the unit that this source returns. It has to be the hero, as the
    // widget ignores notices for other units.
    BattleDll::BattleUiLink::SetUIUnitIdSource([] { return kHero; });
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    stick->OnDragEnd(0, false);  // the reader raises the cast notice for the player's unit
    // The source is static and TearDown does not clear it, so it is reset here, before the check.
    BattleDll::BattleUiLink::SetUIUnitIdSource(nullptr);
    EXPECT_FALSE(widget->activeSelf());
}

TEST_F(SkillAimTest, WithoutABattleCameraTheStickStaysHiddenAndIgnoresDrags) {
    // The first round has no running battle and the second has a battle without a camera. The log
    // capture is new in each round, so the second cannot pass on the first one's message.
    for (bool battleRuns : {false, true}) {
        Engine::LogCapture capture;
        battle.cameraManager.camera = nullptr;
        if (!battleRuns)
            BattleDll::IBattle::SetRunning(nullptr);
        Show(IndicatorType::OuterCircle_InnerRect, 0);
        // The battle is set running again before the checks, so the drag and the release are
        // ignored because the press was refused and not because no battle runs.
        BattleDll::IBattle::SetRunning(&battle);
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "ShowStick"));
        EXPECT_FALSE(stick->IsAiming());
        EXPECT_FALSE(indicator->IsPressed());
        EXPECT_EQ(indicator->Instance(Element::OuterCircle), nullptr);
        Drag(50.0f, 0.0f);
        EXPECT_EQ(Knob(), Vector3::zero());
        stick->OnDragEnd(0, false);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(SkillAimTest, AfterTheReleaseDragsAndReleasesDoNothing) {
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    EXPECT_TRUE(Release());
    Drag(50.0f, 0.0f);
    EXPECT_EQ(Knob(), Vector3::zero());
    // The first release ended the aim, so the second sends nothing and Release returns an empty
    // result.
    EXPECT_FALSE(Release());
}

TEST_F(SkillAimTest, CasterAndTargetAreLookedUpByIdInTheRunningBattle) {
    Show(IndicatorType::OuterCircle_InnerCircle, 2, true);
    BattleDll::IBattle::SetRunning(nullptr);  // the battle ended during the aim
    runtime.Frame();
    // The height tells the two aims apart: the press takes the target's own position with y = 0,
    // while a frame in a running battle would have raised it to 50.
    EXPECT_EQ(Release(), VInt3(10000, 0, 20000));  // the press's aim; nothing read of the ended battle
    BattleDll::IBattle::SetRunning(&battle);
    EXPECT_EQ(stick->ActorId(), kHero);
}

// Counts the handlers that really listen. A callback's list can also hold its Noop placeholder,
// which is left out so that it does not distort the comparison before and after a destruction.
template <class Callback>
std::size_t Listeners(const Callback& callback) {
    std::size_t count = 0;
    for (const auto& handler : callback.Handlers()) count += handler != callback.Noop() ? 1 : 0;
    return count;
}

TEST_F(SkillAimTest, StickAndIndicatorStopListeningWhenDestroyed) {
    const auto& cast = GameDll::GRenderEvent->OnSkillCastFinish;
    const auto& red = GameDll::GRenderEvent->OnSkillIndicatorRed;
    const std::size_t castListeners = Listeners(cast);
    const std::size_t redListeners = Listeners(red);
    // The counts are unsigned, so subtracting 1 from zero would wrap round to a huge number. These
    // checks stop the test before that.
    ASSERT_GE(castListeners, 1u);
    ASSERT_GE(redListeners, 1u);
    stick->Init();  // a second Init does not listen twice
    EXPECT_EQ(Listeners(cast), castListeners);
    Show(IndicatorType::OuterCircle_InnerRect, 0);
    Engine::Transform* instance = indicator->Instance(Element::Rectangle);
    ASSERT_NE(instance, nullptr);
    // A weak reference can be asked whether its object still exists, whereas the plain Transform
    // pointer must not be used once the instance is destroyed.
    const Engine::WeakRef<Engine::GameObject> instanceObject = instance->gameObject();
    // The stick goes first, while the indicator is still alive, because its clean-up reaches into
    // the indicator. The listener is gone at once; the instance is checked after a frame has run.
    Engine::Object::DestroyImmediate(stick->gameObject());
    EXPECT_EQ(Listeners(cast), castListeners - 1);
    runtime.Frame();
    EXPECT_FALSE(instanceObject.Get());  // the stick's clean-up destroyed the indicator's instances
    Engine::Object::DestroyImmediate(indicator->gameObject());
    EXPECT_EQ(Listeners(red), redListeners - 1);
    // Both listeners are destroyed by now. Nothing is compared: a handler left behind would run on
    // a destroyed object here.
    cast.Raise(kHero);
    red.Raise(true);
}

}  // namespace
