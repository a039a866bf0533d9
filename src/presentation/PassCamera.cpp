/*
 * Moves the foot of a camera rig once per frame, either along a timed glide or a step closer to a
 * followed unit, and then lets the gesture reader call back for drags and zooms. The glide has
 * priority, and the follow step resumes when it ends. The unit is kept as an id with its last
 * known position, so no pointer to it is held between frames. Init has to find the rig first;
 * until there is a foot, moves and updates do nothing.
 */
#include "presentation/PassCamera.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Entity.h"
#include "platform/core/ColorUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Quaternion.h"
#include "platform/time/Time.h"
#include "presentation/CameraUnits.h"
#include "space/map/PassSpawPoint.h"

namespace BattleDll {

namespace {
/// Units per second of a glide.
constexpr float kGlideSpeed = 10.0f;
/// The share of the gap the follow closes per second of frame time.
constexpr float kFollowRate = 2.0f;
constexpr const char* kBackground = "#007BBB";
}  // namespace

PassCamera::~PassCamera() {
    m_Rig.HandBackListening();
}

void PassCamera::Init() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, Init, this);
    // Without a rig nothing else is set up and listening is not taken over. The marker code below
    // uses Foot() unchecked, relying on this test.
    if (!m_Rig.Find("PassCamera"))
        return;
    if (Engine::Camera* camera = m_Rig.Camera()) {
        camera->fieldOfView = m_Fov;
        Engine::ColorUtility::TryParseHtmlString(kBackground, camera->backgroundColor);
    }
    m_Rig.TakeListening();
    if (const auto* start = Engine::FindObjectOfType<ZEL::PassActorSpawPoint>()) {
        m_Rig.Foot()->SetPosition(start->transform()->position());
        m_Rig.Foot()->SetRotation(Engine::Quaternion::identity());
    } else {
        Engine::Debug::LogError("PassCamera: the stage has no hero start marker (ZEL.PassActorSpawPoint)");
    }
    // Runs with or without a marker; without one the foot stays where it was.
    m_Rig.PlaceEye(m_Offset, false, m_LookAngle);
}

void PassCamera::OnLoadMap() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, OnLoadMap, this);
    // Repeats the whole setup, so the foot goes to the new map's marker. The followed id is left
    // as it was.
    Init();
}

void PassCamera::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, Destroy, this);
    m_Rig.HandBackListening();
}

Engine::Camera* PassCamera::GetCurrentCamera() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, GetCurrentCamera, this);
    return m_Rig.Camera();
}

void PassCamera::SetTarget(Entity* target) {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, SetTarget, this, target);
    // The position is recorded at once as well, so a unit that is gone before the next Update
    // still leaves a place to go to.
    m_FollowEnt = target != nullptr ? target->GetId() : 0;
    if (target != nullptr)
        m_FollowLastSeen = CameraUnits::ToWorld(target->GetPosition());
}

void PassCamera::SetViewPosition(Engine::Vector3 position) {
    TM_HOTFIX_SLOT_OF(BattleDll::PassCamera, SetViewPosition, void(PassCamera::*)(Engine::Vector3), this,
                      position);
    if (Engine::Transform* foot = m_Rig.Foot())
        foot->SetPosition(position);
}

void PassCamera::SetViewPosition(Engine::Vector3 position, bool tween) {
    TM_HOTFIX_SLOT_OF(BattleDll::PassCamera, SetViewPosition, void(PassCamera::*)(Engine::Vector3, bool),
                      this, position, tween);
    Engine::Transform* foot = m_Rig.Foot();
    // Cleared before the branch, so a jump ends a running glide and a new glide starts its clock
    // at zero.
    m_TweenUsedTime = 0.0f;
    m_TweenTimeTotal = 0.0f;
    m_IsTweening = false;
    if (!tween || foot == nullptr) {
        SetViewPosition(position);
        return;
    }
    m_TweenStartPosition = foot->position();
    m_TweenEndPosition = position;
    // A distance of 25 units gives a glide of 2.5 seconds. A distance of zero gives no glide,
    // which keeps Update from dividing by zero.
    m_TweenTimeTotal = Engine::Vector3::Distance(m_TweenStartPosition, position) / kGlideSpeed;
    m_IsTweening = m_TweenTimeTotal > 0.0f;
}

Engine::Vector3 PassCamera::GetViewPosition() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, GetViewPosition, this);
    return m_Rig.ViewPosition();
}

float PassCamera::GetHigh() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, GetHigh, this);
    return m_Rig.High();
}

float PassCamera::GetYRot() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, GetYRot, this);
    return m_LookAngle.y;
}

Engine::Vector3 PassCamera::FollowedPosition() {
    // When the lookup finds no running unit, the stored position is returned unchanged.
    if (const Entity* followed = CameraUnits::RunningEntity(m_FollowEnt))
        m_FollowLastSeen = CameraUnits::ToWorld(followed->GetPosition());
    return m_FollowLastSeen;
}

void PassCamera::Update() {
    TM_HOTFIX_SLOT(BattleDll::PassCamera, Update, this);
    Engine::Transform* foot = m_Rig.Foot();
    if (foot == nullptr)
        return;
    const float dt = Engine::Time::deltaTime();
    if (m_IsTweening) {
        // A glide takes the place of the follow step while it runs.
        m_TweenUsedTime += dt;
        // The clamp makes the glide land exactly on its end: with 2.6 seconds used of 2.5, the
        // ratio 1.04 becomes 1, and the next line then ends the glide.
        foot->SetPosition(Engine::Vector3::Lerp(m_TweenStartPosition, m_TweenEndPosition,
                                                std::clamp(m_TweenUsedTime / m_TweenTimeTotal, 0.0f, 1.0f)));
        m_IsTweening = m_TweenUsedTime < m_TweenTimeTotal;
    } else if (m_FollowEnt != 0) {
        const Engine::Vector3 at = foot->position();
        // In a frame of 0.02 s the share is 0.04, so a gap of 10 units shrinks by 0.4. The cap at
        // 1 stops frames longer than half a second from overshooting.
        foot->SetPosition(Engine::Vector3::Lerp(at, FollowedPosition(), std::min(1.0f, kFollowRate * dt)));
    }
    m_Gestures.Read(*this);
}

void PassCamera::OnDrag(Engine::Vector2 pixels) {
    if (m_FollowEnt != 0)
        return;  // the followed unit holds the view
    m_Rig.Pan(pixels.x * CameraUnits::kDragToUnits, pixels.y * CameraUnits::kDragToUnits);
}

void PassCamera::Zoom(float amount) {
    // Pinch and wheel both end here. At the default scale speed, an amount of 5 in a frame of 0.02
    // s asks the rig for a change of 0.101.
    m_Rig.Zoom(Engine::Time::deltaTime() * amount * m_ScaleSpeed, m_HighMin, m_HightMax);
}

}  // namespace BattleDll
