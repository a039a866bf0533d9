#include "presentation/MoveCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "battle/units/Entity.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "presentation/AudioManager.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
/// Units per second of a glide.
constexpr float kGlideSpeed = 10.0f;
/// Smoothing time of the follow step, seconds.
constexpr float kFollowSmoothTime = 0.08f;
/// Pixels of a one-finger drag to world units, then the pan's factor.
constexpr float kDragToUnits = 0.05f;
constexpr float kPanFactor = 0.6f;
/// The ground layer the tap's cell is looked up on.
constexpr int kGroundMask = 512;

MoveCamera::GroundClick& GroundClickHook() {
    static MoveCamera::GroundClick click;
    return click;
}

Engine::Vector3 ToFloat(const VInt3& v) {
    return {static_cast<float>(v.x) / 1000.0f, static_cast<float>(v.y) / 1000.0f,
            static_cast<float>(v.z) / 1000.0f};
}

VInt3 ToMillimetres(Engine::Vector3 v) {
    return VInt3(static_cast<std::int32_t>(v.x * 1000.0f), static_cast<std::int32_t>(v.y * 1000.0f),
                 static_cast<std::int32_t>(v.z * 1000.0f));
}
}  // namespace

bool MoveCamera::ShowGridClick = false;

void MoveCamera::Install() {
    BattleCameraMaker::Set([](std::int32_t battleType) -> std::unique_ptr<IBattleCamera> {
        if (battleType == 1 || battleType == 2)
            return std::make_unique<MoveCamera>();
        return nullptr;
    });
}

void MoveCamera::SetGroundClick(GroundClick click) {
    GroundClickHook() = std::move(click);
}

MoveCamera::~MoveCamera() {
    Destroy();
}

void MoveCamera::Init() {
    TM_HOTFIX_SLOT(BattleDll::MoveCamera, Init, this);
    Engine::GameObject* foot = Engine::GameObject::FindWithTag("MainCamera");
    if (foot == nullptr)
        return;
    Engine::Transform* footTransform = foot->transform();
    footTransform->SetPosition(Engine::Vector3::zero());
    footTransform->SetRotation(Engine::Quaternion::identity());
    m_CameraFootCache = footTransform;
    Engine::Transform* eye = footTransform->Find("CameraEye");
    if (eye == nullptr) {
        Engine::Debug::LogError("MoveCamera: the camera rig has no \"CameraEye\"");
        return;
    }
    m_CameraEyeCache = eye;
    eye->SetLocalPosition(m_Offset * m_OffsetScale);
    if (m_bLookAtFoot)
        eye->LookAt(footTransform->position(), Engine::Vector3::up());
    else
        eye->SetLocalEulerAngles(m_LookAngle);
    Engine::Camera* camera = eye->gameObject()->GetComponent<Engine::Camera>();
    m_Camera = camera;
    if (camera != nullptr)
        camera->fieldOfView = m_Fov;
    Engine::AudioListener* listener = eye->gameObject()->GetComponent<Engine::AudioListener>();
    m_Listener = listener;
    GameDll::AudioManager::GetInstance()->EnabledListener(false);
    if (camera != nullptr)
        camera->SetEnabled(true);
    if (listener != nullptr)
        listener->SetListening(true);
    m_Listening = true;
}

void MoveCamera::Destroy() {
    if (!m_Listening)
        return;
    m_Listening = false;
    GameDll::AudioManager::GetInstance()->EnabledListener(true);
    if (Engine::Camera* camera = m_Camera.Get())
        camera->SetEnabled(false);
    if (Engine::AudioListener* listener = m_Listener.Get())
        listener->SetListening(false);
}

void MoveCamera::SetTarget(Entity* target) {
    TM_HOTFIX_SLOT(BattleDll::MoveCamera, SetTarget, this, target);
    m_FollowEnt = target != nullptr ? target->GetId() : 0;
    if (target != nullptr)
        SetViewPosition(ToFloat(target->GetPosition()), true);
}

void MoveCamera::SetViewPosition(Engine::Vector3 position) {
    if (Engine::Transform* foot = m_CameraFootCache.Get())
        foot->SetPosition(position);
}

void MoveCamera::SetViewPosition(Engine::Vector3 position, bool tween) {
    Engine::Transform* foot = m_CameraFootCache.Get();
    if (!tween || foot == nullptr) {
        m_TweenTimeTotal = 0.0f;
        m_TweenUsedTime = 0.0f;
        m_IsTweening = false;
        SetViewPosition(position);
        return;
    }
    m_TweenStartPosition = foot->position();
    m_TweenEndPosition = position;
    m_TweenTimeTotal = Engine::Vector3::Distance(m_TweenStartPosition, position) / kGlideSpeed;
    m_TweenUsedTime = 0.0f;
    m_IsTweening = m_TweenTimeTotal > 0.0f;
}

Engine::Vector3 MoveCamera::GetViewPosition() {
    const Engine::Transform* foot = m_CameraFootCache.Get();
    return foot != nullptr ? foot->position() : Engine::Vector3::zero();
}

float MoveCamera::GetHigh() {
    const Engine::Transform* eye = m_CameraEyeCache.Get();
    return eye != nullptr ? eye->position().y : 0.0f;
}

float MoveCamera::GetYRot() {
    if (!m_bLookAtFoot)
        return m_LookAngle.y;
    const Engine::Transform* eye = m_CameraEyeCache.Get();
    return eye != nullptr ? eye->localEulerAngles().y : 0.0f;
}

Entity* MoveCamera::GetFollowed() const {
    ObjectManager* registry = IBattle::RunningRegistry();
    return registry != nullptr && m_FollowEnt != 0 ? dynamic_cast<Entity*>(registry->GetEntity(m_FollowEnt))
                                                   : nullptr;
}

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
    Engine::Transform* foot = m_CameraFootCache.Get();
    if (foot == nullptr)
        return;
    // The glide: a linear blend on frame time; the first frame past its end stops it without a move.
    m_TweenUsedTime += Engine::Time::deltaTime();
    m_IsTweening = m_TweenTimeTotal > 0.0f && m_TweenUsedTime <= m_TweenTimeTotal;
    if (m_IsTweening)
        foot->SetPosition(Engine::Vector3::Lerp(m_TweenStartPosition, m_TweenEndPosition,
                                                m_TweenUsedTime / m_TweenTimeTotal));
    TouchInput();
    if (m_FollowEnt != 0 && KeepFollowing() && !m_IsTweening) {
        Engine::Vector3 velocity = Engine::Vector3::zero();
        foot->SetPosition(Engine::Vector3::SmoothDamp(foot->position(), ToFloat(GetFollowed()->GetPosition()),
                                                      velocity, kFollowSmoothTime,
                                                      Engine::Time::deltaTime()));
    }
}

void MoveCamera::RaiseSpeed() {
    m_SpeedFactor = std::min(m_SpeedFactor + m_SpeedAdd, m_SpeedMax);
}

void MoveCamera::TouchInput() {
    const int count = Engine::Input::touchCount();
    if (count == 0) {
        m_SpeedFactor = 0.0f;
        return;
    }
    if (count == 1)
        OneTouch(Engine::Input::GetTouch(0));
    else
        TwoTouches(Engine::Input::GetTouch(0), Engine::Input::GetTouch(1));
}

void MoveCamera::OneTouch(const Engine::Touch& touch) {
    const Engine::Vector3 at{touch.position.x, touch.position.y, 0.0f};
    switch (touch.phase) {
        case Engine::TouchPhase::Began: {
            m_mobile_screenpos = touch.position;
            m_bStartClickOnUI = GameDll::Tool::IsHitUI(at);
            if (const Engine::EventSystem* events = Engine::EventSystem::current())
                if (const Engine::GameObject* selected = events->firstSelectedGameObject.Get())
                    Engine::Debug::Log("当前点击了:" + selected->name() +
                                       " m_bStartClickOnUI:" + (m_bStartClickOnUI ? "True" : "False"));
            m_SpeedFactor = 0.0f;
            m_bMouseLeftHoldMove = false;
            break;
        }
        case Engine::TouchPhase::Stationary:
            if (!m_bStartClickOnUI) {
                m_mobile_screenpos = touch.position;
                m_bMouseLeftHold = true;
            }
            break;
        case Engine::TouchPhase::Moved:
            if (!m_bStartClickOnUI) {
                m_bMouseLeftHoldMove = true;
                m_bMouseLeftHold = false;
                RaiseSpeed();
                Pan(touch.deltaPosition.x * kDragToUnits, touch.deltaPosition.y * kDragToUnits);
            }
            break;
        default:
            break;
    }
    if (touch.phase == Engine::TouchPhase::Ended)
        Release(touch.position);
}

void MoveCamera::TwoTouches(const Engine::Touch& first, const Engine::Touch& second) {
    for (const Engine::Touch* touch : {&first, &second}) {
        if (touch->phase == Engine::TouchPhase::Began &&
            GameDll::Tool::IsHitUI({touch->position.x, touch->position.y, 0.0f}))
            m_bStartClickOnUI = true;
        if (touch->phase == Engine::TouchPhase::Ended)
            return;
    }
    // A first touch that did not move counts as lying at the screen origin without movement.
    m_FirstTouchPos = Engine::Vector2{};
    m_FirstTouchDelta = Engine::Vector2{};
    if (first.phase == Engine::TouchPhase::Moved) {
        m_FirstTouchPos = first.position;
        m_FirstTouchDelta = first.deltaPosition;
    }
    if (second.phase != Engine::TouchPhase::Moved || m_bStartClickOnUI)
        return;
    const bool secondRight = second.position.x > m_FirstTouchPos.x;
    const bool secondHigher = second.position.y > m_FirstTouchPos.y;
    const float horizontal = secondRight ? second.deltaPosition.x : m_FirstTouchDelta.x;
    const float vertical = secondHigher ? second.deltaPosition.y : m_FirstTouchDelta.y;
    RaiseSpeed();
    Zoom(horizontal + vertical);
}

void MoveCamera::Pan(float mx, float my) {
    if (m_FollowEnt != 0 && KeepFollowing())
        return;  // the followed entity holds the view
    m_SpeedFactor = 0.0f;
    Engine::Transform* foot = m_CameraFootCache.Get();
    const Engine::Transform* eye = m_CameraEyeCache.Get();
    if (foot == nullptr || eye == nullptr)
        return;
    const Engine::Quaternion yaw = Engine::Quaternion::Euler({0.0f, eye->eulerAngles().y, 0.0f});
    foot->Translate(-(yaw * Engine::Vector3{mx * kPanFactor, 0.0f, my * kPanFactor}));
}

void MoveCamera::Zoom(float amount) {
    if (!m_bZoom)
        return;
    Engine::Transform* eye = m_CameraEyeCache.Get();
    if (eye == nullptr)
        return;
    const Engine::Vector3 before = eye->position();
    eye->SetPosition(before + eye->forward() * (Engine::Time::deltaTime() * amount * m_ScaleSpeed *
                                                (m_SpeedFactor + 1.0f)));
    const Engine::Vector3 local = eye->localPosition();
    const float distance = local.magnitude();
    if (distance < m_HighMin || distance > m_HightMax || local.y <= 0.0f)
        eye->SetPosition(before);
}

void MoveCamera::Release(Engine::Vector2 screenPos) {
    const Engine::Vector3 at{screenPos.x, screenPos.y, 0.0f};
    if (m_bMouseLeftHoldMove) {
        m_bMouseLeftHoldMove = false;
        m_bMouseLeftHold = false;
    } else if (!m_bStartClickOnUI && !GameDll::Tool::IsHitUI(at) && GroundClickHook()) {
        GroundClickHook()(at);
    }
    m_bStartClickOnUI = false;
    if (ShowGridClick)
        LogGridCells(screenPos);
}

void MoveCamera::LogGridCells(Engine::Vector2 screenPos) const {
    const GridManager* grid = IBattle::RunningGrid();
    const Engine::Transform* foot = m_CameraFootCache.Get();
    const auto* underFoot =
        grid != nullptr && foot != nullptr ? grid->GetCell(ToMillimetres(foot->position())) : nullptr;
    Engine::Debug::Log(underFoot != nullptr ? "当前摄像机查看格子：" + std::to_string(underFoot->X) + " " +
                                                  std::to_string(underFoot->Y)
                                            : std::string("当前摄像机查看格子:超出边界"));
    const Engine::Camera* camera = m_Camera.Get();
    Engine::RaycastHit hit;
    const bool landed = camera != nullptr &&
                        Engine::Physics::Raycast(camera->ScreenPointToRay({screenPos.x, screenPos.y, 0.0f}),
                                                 hit, std::numeric_limits<float>::infinity(), kGroundMask);
    const auto* tapped = landed && grid != nullptr ? grid->GetCell(ToMillimetres(hit.point)) : nullptr;
    Engine::Debug::Log(tapped != nullptr
                           ? "当前点击格子：" + std::to_string(tapped->X) + " " + std::to_string(tapped->Y)
                           : std::string("当前点击格子:超出边界"));
}

}  // namespace BattleDll
