/*
 * Fills the sample scripts from authored JSON and runs them frame by frame. Numbers, flags and
 * vectors are read with the member's present value as fallback, so a missing or malformed field
 * leaves the default in place. References to other objects are held weakly and fetched again at
 * each call, and the Update methods that use one return early when it is gone. Start takes what
 * later calls build on: the camera's offset, the box's start position and the hooks on the
 * button's drag callbacks, through which BeginDrag leaves its copy in m_UI for EndDrag.
 */
#include "uikit/samples/TestScripts.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/facade/RenderAPI.h"
#include "app/tool/Tool.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Quaternion.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "uikit/AuthoredRefs.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/ZUIToggle.h"
#include "uikit/samples/ChangeClothMain.h"

namespace UiKit {

namespace {

// Integers count as numbers too. Finiteness is tested on the value as a float, the form in which
// it is returned, so no infinity or NaN gets into the scripts' motion from here.
float Number(const nlohmann::json& fields, const char* key, float fallback) {
    const auto found = fields.is_object() ? fields.find(key) : fields.end();
    return found != fields.end() && found->is_number() && std::isfinite(found->get<float>())
               ? found->get<float>()
               : fallback;
}

bool Flag(const nlohmann::json& fields, const char* key, bool fallback) {
    const auto found = fields.is_object() ? fields.find(key) : fields.end();
    return found != fields.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

// The array is taken whole or not at all: [1, 2] or [1, "a", 3] gives the complete fallback, not a
// mix of read and default parts.
Engine::Vector3 Vector(const nlohmann::json& fields, const char* key, Engine::Vector3 fallback) {
    const auto found = fields.is_object() ? fields.find(key) : fields.end();
    if (found == fields.end() || !found->is_array() || found->size() != 3)
        return fallback;
    for (const auto& part : *found)
        if (!part.is_number() || !std::isfinite(part.get<float>()))
            return fallback;
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
}

Engine::Transform* TransformRef(const nlohmann::json& fields, const char* key) {
    Engine::GameObject* object = Authored::Object(fields, key);
    return object != nullptr ? object->transform() : nullptr;
}

}  // namespace

void RegisterSampleComponents() {
    Engine::ComponentRegistry::Register<ChangeClothMain>("ChangeClothMain");
    Engine::ComponentRegistry::Register<FllowTarget>("FllowTarget");
    Engine::ComponentRegistry::Register<FollowPlayer>("FollowPlayer");
    Engine::ComponentRegistry::Register<PlayerController>("PlayerController");
    Engine::ComponentRegistry::Register<TestDrag>("TestDrag");
    Engine::ComponentRegistry::Register<TestMove>("TestMove");
}

void FllowTarget::Deserialize(const nlohmann::json& fields) {
    charactor = TransformRef(fields, "charactor");
    smoothTime = Number(fields, "smoothTime", smoothTime);
}

void FollowPlayer::Deserialize(const nlohmann::json& fields) {
    player = TransformRef(fields, "player");
    distance = Number(fields, "distance", distance);
    scrollspeed = Number(fields, "scrollspeed", scrollspeed);
    rotateSpeed = Number(fields, "rotateSpeed", rotateSpeed);
}

void ChangeClothMain::Deserialize(const nlohmann::json& fields) {
    combine = Flag(fields, "combine", combine);
}

void PlayerController::Deserialize(const nlohmann::json& fields) {
    turnspeed = Number(fields, "turnspeed", turnspeed);
}

void TestDrag::Deserialize(const nlohmann::json& fields) {
    m_Button = Authored::Ref<UIDragButton>(fields, "m_Button");
}

void TestMove::Deserialize(const nlohmann::json& fields) {
    m_box = TransformRef(fields, "m_box");
    m_Restart = Flag(fields, "m_Restart", m_Restart);
    m_Fowrad = Vector(fields, "m_Fowrad", m_Fowrad);
    m_Speed = Number(fields, "m_Speed", m_Speed);
}

void FllowTarget::Update() {
    const Engine::Transform* target = charactor.Get();
    if (target == nullptr)
        return;
    Engine::Transform* self = gameObject()->transform();
    // m_Velocity carries the smoothing speed from one frame to the next, so it has to be a member;
    // a fresh zero at each call would lose the motion built up.
    self->SetPosition(Engine::Vector3::SmoothDamp(self->position(), target->position() + kOffset, m_Velocity,
                                                  smoothTime, Engine::Time::deltaTime()));
}

// Measures the offset from where the scene placed the camera, so an authored distance is
// overwritten when there is a player. Without one, both keep their earlier values.
void FollowPlayer::Start() {
    const Engine::Transform* target = player.Get();
    if (target == nullptr)
        return;
    Engine::Transform* self = gameObject()->transform();
    self->LookAt(target->position());
    m_Offset = self->position() - target->position();
    distance = m_Offset.magnitude();
}

// Applies the same turn to the position about the pivot and to the rotation, so the pivot stays at
// the same place in view. With the pivot at the origin, a camera at (0, 0, -10) turned 90 degrees
// about y comes to (-10, 0, 0).
void FollowPlayer::Orbit(const Engine::Vector3& pivot, const Engine::Vector3& axis, float degrees) {
    Engine::Transform* self = gameObject()->transform();
    const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(degrees, axis);
    self->SetPosition(pivot + turn * (self->position() - pivot));
    self->SetRotation(turn * self->rotation());
}

void FollowPlayer::Update() {
    const Engine::Transform* target = player.Get();
    if (target == nullptr)
        return;
    Engine::Transform* self = gameObject()->transform();
    const Engine::Vector3 pivot = target->position();
    // Follows the player's movement first, using the offset left by the previous frame, so that
    // the orbit below turns about the player's present position.
    self->SetPosition(pivot + m_Offset);
    m_IsRotating = Engine::Input::GetMouseButton(1);
    if (m_IsRotating) {
        Orbit(pivot, self->up(), rotateSpeed * Engine::Input::GetAxis("Mouse X"));
        // Saved after the sideways turn and before the vertical one: when the pitch leaves its
        // range, just the vertical turn is undone and the sideways turn of this frame is kept.
        const Engine::Vector3 position = self->position();
        const Engine::Quaternion rotation = self->rotation();
        Orbit(pivot, self->right(), -rotateSpeed * Engine::Input::GetAxis("Mouse Y"));
        const float pitch = self->eulerAngles().x;
        if (pitch < kMinPitch || pitch > kMaxPitch) {
            self->SetPosition(position);
            self->SetRotation(rotation);
        }
    }
    // Taken again after the orbit, since the next frame places the camera from this offset alone.
    m_Offset = self->position() - pivot;
    const float wheel = Engine::Input::GetAxis("Mouse ScrollWheel");
    if (wheel != 0.0f && m_Offset.magnitude() > 0.0f) {
        // From 10 away with scrollspeed 10, a wheel value of 0.1 gives 9, and a value of 1 gives
        // 0, clamped to 5. The clamp runs on wheel movement only, so a camera that starts 30 away
        // stays there until the wheel turns. A zero offset is excluded above because it has no
        // direction to scale.
        distance = std::clamp(m_Offset.magnitude() - wheel * scrollspeed, kMinDistance, kMaxDistance);
        m_Offset = m_Offset.normalized() * distance;
        self->SetPosition(pivot + m_Offset);
    }
    self->LookAt(pivot);
}

void PlayerController::Update() {
    m_Horizontal = Engine::Input::GetAxis("Horizontal");
    m_Vertical = Engine::Input::GetAxis("Vertical");
    // The fixed steps this frame's time completes, run here: the engine stand-in has no fixed-step pass.
    m_Pending += Engine::Time::deltaTime();
    Engine::Transform* self = gameObject()->transform();
    // Spends the gathered time in whole steps and keeps the rest: 0.05 seconds pending runs two
    // steps and leaves about 0.01 for the next frame.
    for (; m_Pending >= kFixedStep; m_Pending -= kFixedStep) {
        // With no input there is no direction to face. The continue still takes the step off
        // m_Pending, so idle time does not pile up and burst into turns later.
        if (m_Horizontal == 0.0f && m_Vertical == 0.0f)
            continue;
        const Engine::Quaternion toward = Engine::Quaternion::LookRotation({m_Horizontal, 0.0f, m_Vertical});
        // Covers a fraction of the angle still left, read anew at each step: at turnspeed 10 the
        // fraction is 0.2, so 90 degrees shrinks to 72, then 57.6.
        self->SetRotation(Engine::Quaternion::Slerp(self->rotation(), toward, kFixedStep * turnspeed));
    }
}

void TestDrag::Start() {
    UIDragButton* button = m_Button.Get();
    if (button == nullptr)
        return;
    // Weakly: the button may outlive this script.
    const Engine::WeakRef<TestDrag> self = this;
    // The capture copies the present callback before the assignment replaces it, which is what
    // lets the earlier one still run. Once the script is gone, the hook does nothing beyond that
    // earlier call.
    button->OnBeginDragCall = [self, before = button->OnBeginDragCall](float x, float y) {
        if (before)
            before(x, y);
        if (TestDrag* drag = self.Get())
            drag->BeginDrag();
    };
    button->OnEndDragCall = [self, before = button->OnEndDragCall](float x, float y) {
        if (before)
            before(x, y);
        if (TestDrag* drag = self.Get())
            drag->EndDrag();
    };
}

void TestDrag::BeginDrag() {
    UIDragButton* button = m_Button.Get();
    if (button == nullptr)
        return;
    Engine::GameObject* item = Engine::GameObject::Create("item");
    item->SetLayer(kItemLayer);
    auto* rect = item->AddComponent<Engine::RectTransform>();
    item->transform()->SetParent(button->transform()->parent(), false);
    RenderAPI::ResetTransform(rect, true);
    auto* image = item->AddComponent<ZUIImage>();
    // Keeps the copy, which follows the pointer, from being hit itself or covering the drop target
    // when EndDrag looks under the pointer.
    image->raycastTarget = false;
    if (const Engine::Image* shown = button->GetComponent<Engine::Image>())
        image->sprite = shown->sprite;
    auto* canvas = item->AddComponent<Engine::Canvas>();
    // A canvas nested in another takes its own sortingOrder into account only while
    // overrideSorting is set.
    canvas->overrideSorting = true;
    canvas->sortingOrder = kItemOrder;
    button->SetDragUI(rect);
    m_UI = item;
}

void TestDrag::EndDrag() {
    Engine::GameObject* item = m_UI.Get();
    if (item == nullptr)
        return;
    const Engine::Vector3 pointer = Engine::Input::mousePosition();
    // The hits are tried in the order they are returned, and the first one named "drop" ends the
    // search, so the Destroy below is reached only without a match.
    for (const Engine::RaycastResult& hit :
         GameDll::Tool::GetPointerOverUIGameObjects({pointer.x, pointer.y})) {
        if (hit.gameObject != nullptr && hit.gameObject->name() == "drop") {
            item->transform()->SetParent(hit.gameObject->transform(), false);
            item->transform()->SetLocalPosition({});
            return;
        }
    }
    Engine::Object::Destroy(item);
}

void TestMove::Start() {
    if (const Engine::Transform* box = m_box.Get())
        m_StartPos = box->position();
    m_EndPos = m_StartPos + m_Fowrad * 3.0f;
}

void TestMove::Update() {
    Engine::Transform* box = m_box.Get();
    if (box == nullptr)
        return;
    // The flag is cleared as it is used, and the frame ends without a slide, so the box stands
    // exactly at its start for that frame.
    if (m_Restart) {
        m_Restart = false;
        box->SetPosition(m_StartPos);
        return;
    }
    // The direction is not normalized, so its length scales the speed: (2, 0, 0) at speed 0.1
    // moves 0.2 units per second.
    box->SetPosition(box->position() + m_Fowrad * (Engine::Time::deltaTime() * m_Speed));
}

}  // namespace UiKit
