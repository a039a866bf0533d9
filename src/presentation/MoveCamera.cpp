/*
 * Drives the view of a battle through a camera rig, whose foot is the point being moved. Each
 * Update first advances a timed glide, then reads gestures, which come back through the private
 * handler methods, and last takes a follow step towards the followed entity. The glide and the
 * follow step never both move the foot in one frame. The followed entity is kept as an id and
 * looked up again on each use, so no pointer to it outlives a frame. Init has to find the rig
 * first, as Update does nothing without a foot.
 */
#include "presentation/MoveCamera.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Entity.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "presentation/CameraUnits.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
/// Units per second of a glide.
constexpr float kGlideSpeed = 10.0f;
/// Smoothing time of the follow step, seconds.
constexpr float kFollowSmoothTime = 0.08f;
/// The ground layer the tap's cell is looked up on.
constexpr int kGroundMask = 512;
}  // namespace

bool MoveCamera::ShowGridClick = false;

MoveCamera::~MoveCamera() {
    // Inside a destructor the virtual call resolves to this class's own Destroy, so an override in
    // a derived class would not run here.
    Destroy();
}

void MoveCamera::Init() {
    TM_HOTFIX_SLOT(BattleDll::MoveCamera, Init, this);
    // Offset, look-at flag, angle and field of view are handed to the rig only here, so values
    // changed later reach it at the next Init.
    m_Rig.Start("MoveCamera", m_Offset * m_OffsetScale, m_bLookAtFoot, m_LookAngle, m_Fov);
}

void MoveCamera::Destroy() {
    m_Rig.HandBackListening();
}

void MoveCamera::SetTarget(Entity* target) {
    TM_HOTFIX_SLOT(BattleDll::MoveCamera, SetTarget, this, target);
    // Id 0 stands for "nobody". Passing null clears the id but leaves a glide already under way
    // running to its end.
    m_FollowEnt = target != nullptr ? target->GetId() : 0;
    if (target != nullptr)
        SetViewPosition(CameraUnits::ToWorld(target->GetPosition()), true);
}

void MoveCamera::SetViewPosition(Engine::Vector3 position) {
    if (Engine::Transform* foot = m_Rig.Foot())
        foot->SetPosition(position);
}

void MoveCamera::SetViewPosition(Engine::Vector3 position, bool tween) {
    Engine::Transform* foot = m_Rig.Foot();
    if (!tween || foot == nullptr) {
        // A direct placement also clears the glide's clock; otherwise the next Update would pull
        // the foot back onto the old path.
        m_TweenTimeTotal = 0.0f;
        m_TweenUsedTime = 0.0f;
        m_IsTweening = false;
        SetViewPosition(position);
        return;
    }
    m_TweenStartPosition = foot->position();
    m_TweenEndPosition = position;
    // The duration follows from the distance: 25 units at 10 per second take 2.5 seconds. A zero
    // distance gives a zero duration and starts no glide.
    m_TweenTimeTotal = Engine::Vector3::Distance(m_TweenStartPosition, position) / kGlideSpeed;
    m_TweenUsedTime = 0.0f;
    m_IsTweening = m_TweenTimeTotal > 0.0f;
}

// With a fixed view the yaw is the configured angle; when looking at the foot it is read from the
// eye's local rotation, or is 0 without an eye.
float MoveCamera::GetYRot() {
    if (!m_bLookAtFoot)
        return m_LookAngle.y;
    const Engine::Transform* eye = m_Rig.Eye();
    return eye != nullptr ? eye->localEulerAngles().y : 0.0f;
}

Entity* MoveCamera::GetFollowed() const {
    return CameraUnits::RunningEntity(m_FollowEnt);
}

// Clearing the id here means a lost entity is dropped for good, and later frames skip the lookup
// until SetTarget is called again.
bool MoveCamera::KeepFollowing() {
    Entity* followed = GetFollowed();
    if (followed == nullptr || followed->IsDestroy() || followed->IsDead()) {
        m_FollowEnt = 0;
        return false;
    }
    return true;
}

void MoveCamera::Update() {
    TM_HOTFIX_SLOT(BattleDll::MoveCamera, Update, this);
    Engine::Transform* foot = m_Rig.Foot();
    if (foot == nullptr)
        return;
    // The glide: a linear blend on frame time; the first frame past its end stops it without a move.
    m_TweenUsedTime += Engine::Time::deltaTime();
    // The check for a positive total also protects the division below. One second into a 2.5
    // second glide, the blend factor is 0.4.
    m_IsTweening = m_TweenTimeTotal > 0.0f && m_TweenUsedTime <= m_TweenTimeTotal;
    if (m_IsTweening)
        foot->SetPosition(Engine::Vector3::Lerp(m_TweenStartPosition, m_TweenEndPosition,
                                                m_TweenUsedTime / m_TweenTimeTotal));
    m_Gestures.Read(*this);
    // KeepFollowing must come before the step, since it proves that the GetFollowed call below
    // returns an entity.
    if (m_FollowEnt != 0 && KeepFollowing() && !m_IsTweening) {
        // The velocity starts from zero each frame, so no momentum carries over from one step to
        // the next.
        Engine::Vector3 velocity = Engine::Vector3::zero();
        foot->SetPosition(
            Engine::Vector3::SmoothDamp(foot->position(), CameraUnits::ToWorld(GetFollowed()->GetPosition()),
                                        velocity, kFollowSmoothTime, Engine::Time::deltaTime()));
    }
}

void MoveCamera::RaiseSpeed() {
    // With the default values the factor grows by 0.05 per call and stops at 5, reached after
    // about 100 calls without a reset.
    m_SpeedFactor = std::min(m_SpeedFactor + m_SpeedAdd, m_SpeedMax);
}

void MoveCamera::OnPressBegan() {
    if (const Engine::EventSystem* events = Engine::EventSystem::current())
        if (const Engine::GameObject* selected = events->firstSelectedGameObject.Get())
            Engine::Debug::Log("当前点击了:" + selected->name() +
                               " m_bStartClickOnUI:" + (m_Gestures.PressBeganOnUI() ? "True" : "False"));
    m_SpeedFactor = 0.0f;
}

void MoveCamera::OnDrag(Engine::Vector2 pixels) {
    RaiseSpeed();
    Pan(pixels.x * CameraUnits::kDragToUnits, pixels.y * CameraUnits::kDragToUnits);
}

void MoveCamera::OnPinch(float amount) {
    RaiseSpeed();
    Zoom(amount);
}

void MoveCamera::Pan(float mx, float my) {
    if (m_FollowEnt != 0 && KeepFollowing())
        return;  // the followed entity holds the view
    m_SpeedFactor = 0.0f;
    m_Rig.Pan(mx, my);
}

void MoveCamera::Zoom(float amount) {
    if (!m_bZoom)
        return;
    // The step grows with the speed factor: at 0.02 seconds, amount 10, scale 1.5 and factor 1 it
    // is 0.02 * 10 * 1.5 * 2 = 0.6. Wheel input comes here without raising the factor first,
    // unlike a pinch.
    m_Rig.Zoom(Engine::Time::deltaTime() * amount * m_ScaleSpeed * (m_SpeedFactor + 1.0f), m_HighMin,
               m_HightMax);
}

void MoveCamera::OnReleased(Engine::Vector2 screenPos) {
    if (ShowGridClick)
        LogGridCells(screenPos);
}

void MoveCamera::LogGridCells(Engine::Vector2 screenPos) const {
    const GridManager* grid = IBattle::RunningGrid();
    const Engine::Transform* foot = m_Rig.Foot();
    // A missing grid or foot ends in the same "out of bounds" message as a position without a
    // cell.
    const auto* underFoot = grid != nullptr && foot != nullptr
                                ? grid->GetCell(CameraUnits::ToMillimetres(foot->position()))
                                : nullptr;
    Engine::Debug::Log(underFoot != nullptr ? "当前摄像机查看格子：" + std::to_string(underFoot->X) + " " +
                                                  std::to_string(underFoot->Y)
                                            : std::string("当前摄像机查看格子:超出边界"));
    const Engine::Camera* camera = m_Rig.Camera();
    Engine::RaycastHit hit;
    // The hit is filled only by a successful ray, so hit.point is read below only when landed is
    // true.
    const bool landed = camera != nullptr &&
                        Engine::Physics::Raycast(camera->ScreenPointToRay({screenPos.x, screenPos.y, 0.0f}),
                                                 hit, std::numeric_limits<float>::infinity(), kGroundMask);
    const auto* tapped =
        landed && grid != nullptr ? grid->GetCell(CameraUnits::ToMillimetres(hit.point)) : nullptr;
    Engine::Debug::Log(tapped != nullptr
                           ? "当前点击格子：" + std::to_string(tapped->X) + " " + std::to_string(tapped->Y)
                           : std::string("当前点击格子:超出边界"));
}

}  // namespace BattleDll
