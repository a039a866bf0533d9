/*
 * Drives a shown model from pointer movement and brings it back after release. UIModelView holds
 * the input and return logic, while the pan and rotate classes supply the pose, the target and one
 * frame's step through virtual methods. Positions come either from Update, which polls touch or
 * mouse, or from the drag events when check_range is set; both compare the last and current
 * position in MoveIfMoved. A release stores the starting pose, and later Updates blend from it to
 * the target. Pose, SetPose and Move use the model without a null check, so the callers here test
 * Model() first.
 */
#include "uikit/UIModelView.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Application.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Quaternion.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

namespace {

bool IsPhone() {
    const Engine::RuntimePlatform platform = Engine::Application::Platform();
    return platform == Engine::RuntimePlatform::Android || platform == Engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace

void UIModelView::ReadCommon(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "check_range", check_range);
    Engine::Authored::Read(fields, "return_time", return_time);
}

// Takes the current pose as the start and refills the countdown, so the return lasts return_time
// however far the model is from its target.
void UIModelView::StartReturn(bool afterTouch) {
    start_return = true;
    start_return_time = return_time;
    m_ReturnStart = Pose(afterTouch);
}

void UIModelView::MoveIfMoved() {
    // Passes on only the direction, not the distance: going from x 100 to 103 or to 400 in one
    // frame gives the same Move(true).
    if (!(m_LastPos == m_CurPos))
        Move(m_CurPos.x - m_LastPos.x > 0.0f);
    m_LastPos = m_CurPos;
}

void UIModelView::Update() {
    if (Model() == nullptr)
        return;
    // Stands before the check_range exit below, because the return has to advance in both input
    // modes.
    if (start_return) {
        start_return_time -= Engine::Time::deltaTime();
        if (start_return_time < 0.0f) {
            start_return_time = 0.0f;
            start_return = false;
        }
        // A return time of 0 or less is over at once.
        const float t =
            return_time > 0.0f ? std::clamp(1.0f - start_return_time / return_time, 0.0f, 1.0f) : 1.0f;
        // Blends from the stored start, not from the current pose, which keeps the speed even.
        // With return_time 2 and 0.5 seconds gone, 1.5 remain and t is 0.25, a quarter of the way.
        // On the last frame the countdown is held at 0, so t is 1 and the pose lands on the
        // target.
        SetPose(m_ReturnStart + (Target() - m_ReturnStart) * t);
    }
    if (check_range)
        return;
    if (IsPhone()) {
        if (Engine::Input::touchCount() == 0)
            return;
        const Engine::Touch touch = Engine::Input::GetTouch(0);
        if (touch.phase == Engine::TouchPhase::Began) {
            // Drops the position left by the previous touch; otherwise the gap between the two
            // touches would count as a movement.
            m_LastPos = {touch.position.x, touch.position.y, 0};
            start_return = false;
        }
        m_CurPos = {touch.position.x, touch.position.y, 0};
        if (touch.phase == Engine::TouchPhase::Stationary || touch.phase == Engine::TouchPhase::Ended) {
            m_LastPos = m_CurPos;
            if (Returns())
                StartReturn(true);
            return;
        }
        MoveIfMoved();
        return;
    }
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        m_MouseDown = true;
        // Setting both positions makes the press frame show no movement, wherever the mouse was
        // released before.
        m_LastPos = m_CurPos = mouse;
        start_return = false;
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        m_MouseDown = false;
        if (Returns())
            StartReturn(false);
    }
    // On the release frame the flag is already false, so the model takes no further step after its
    // return has been started.
    if (!m_MouseDown)
        return;
    m_CurPos = mouse;
    MoveIfMoved();
}

void UIModelView::OnBeginDrag(const Engine::PointerEventData& eventData) {
    if (!check_range)
        return;
    // Needs no model check, since it touches only the positions and the return flag.
    m_LastPos = m_CurPos = {eventData.position.x, eventData.position.y, 0};
    start_return = false;
}

void UIModelView::OnDrag(const Engine::PointerEventData& eventData) {
    if (!check_range || Model() == nullptr)
        return;
    m_CurPos = {eventData.position.x, eventData.position.y, 0};
    MoveIfMoved();
}

void UIModelView::OnEndDrag(const Engine::PointerEventData&) {
    if (Model() != nullptr && Returns())
        StartReturn(false);
}

void UIPanModel::Deserialize(const nlohmann::json& fields) {
    ReadCommon(fields);
    Engine::Authored::Read(fields, "pan_speed", pan_speed);
    PanObj = Authored::Ref<Engine::Transform>(fields, "PanObj");
    Engine::Authored::Read(fields, "return_pos", return_pos);
    Engine::Authored::Read(fields, "return_speed", return_speed);
    Engine::Authored::Read(fields, "return_def_pos", return_def_pos);
}

// Going right pans against the up direction and going left along it. Scaling by the frame time
// keeps the rate independent of the frame rate.
void UIPanModel::Move(bool positive) {
    const float step = pan_speed * Engine::Time::deltaTime();
    PanObj->Translate(Engine::Vector3::up() * (positive ? -step : step));
}

Engine::Vector3 UIPanModel::Pose(bool) const {
    return PanObj->localPosition();
}

void UIPanModel::SetPose(Engine::Vector3 pose) {
    PanObj->SetLocalPosition(pose);
}

void UIRotateModel::Deserialize(const nlohmann::json& fields) {
    ReadCommon(fields);
    Engine::Authored::Read(fields, "speed", speed);
    RotationObj = Authored::Ref<Engine::Transform>(fields, "RotationObj");
    Engine::Authored::Read(fields, "RotationWorld", RotationWorld);
    Engine::Authored::Read(fields, "return_rot", return_rot);
    Engine::Authored::Read(fields, "return_euler", return_euler);
}

void UIRotateModel::Move(bool positive) {
    const float degrees = (positive ? -1.0f : 1.0f) * speed * Engine::Time::deltaTime();
    Engine::Transform* model = RotationObj.Get();
    // Multiplying on the left turns the model about the world's up axis even when it is tilted;
    // the other branch uses the model's own. With speed 60 and a frame of 0.02 seconds, going
    // right turns it by -1.2 degrees.
    if (RotationWorld)
        model->SetRotation(Engine::Quaternion::AngleAxis(degrees, Engine::Vector3::up()) * model->rotation());
    else
        model->Rotate({0, degrees, 0});
}

Engine::Vector3 UIRotateModel::Pose(bool afterTouch) const {
    const Engine::Transform* model = RotationObj.Get();
    return RotationWorld && !afterTouch ? model->eulerAngles() : model->localEulerAngles();
}

// The return writes its blended angles here, so return_euler has to be given in world angles when
// RotationWorld is set and in local angles otherwise.
void UIRotateModel::SetPose(Engine::Vector3 pose) {
    if (RotationWorld)
        RotationObj->SetEulerAngles(pose);
    else
        RotationObj->SetLocalEulerAngles(pose);
}

// This and the overrides below only put a hotfix slot of their own class ahead of the shared
// UIModelView code. The base methods have no slot, and a change there affects both panning and
// rotating.
void UIPanModel::Update() {
    TM_HOTFIX_SLOT(UiKit::UIPanModel, Update, this);
    UIModelView::Update();
}

void UIPanModel::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIPanModel, OnBeginDrag, this, &eventData);
    UIModelView::OnBeginDrag(eventData);
}

void UIPanModel::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIPanModel, OnDrag, this, &eventData);
    UIModelView::OnDrag(eventData);
}

void UIPanModel::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIPanModel, OnEndDrag, this, &eventData);
    UIModelView::OnEndDrag(eventData);
}

void UIRotateModel::Update() {
    TM_HOTFIX_SLOT(UiKit::UIRotateModel, Update, this);
    UIModelView::Update();
}

void UIRotateModel::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIRotateModel, OnBeginDrag, this, &eventData);
    UIModelView::OnBeginDrag(eventData);
}

void UIRotateModel::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIRotateModel, OnDrag, this, &eventData);
    UIModelView::OnDrag(eventData);
}

void UIRotateModel::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIRotateModel, OnEndDrag, this, &eventData);
    UIModelView::OnEndDrag(eventData);
}

}  // namespace UiKit
