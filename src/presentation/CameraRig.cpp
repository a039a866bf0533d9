/*
 * Finds the two-part camera rig of a scene and moves it: panning shifts the foot and carries the
 * eye along, while zooming shifts the eye alone. Find or Start has to succeed first; the other
 * methods look the weak references up again when called and skip what is gone. Taking and handing
 * back the listener are paired through one flag.
 */
#include "presentation/CameraRig.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "presentation/AudioManager.h"

namespace BattleDll {

namespace {
constexpr float kPanFactor = 0.6f;
}  // namespace

bool CameraRig::Find(const char* owner) {
    Engine::GameObject* foot = Engine::GameObject::FindWithTag("MainCamera");
    if (foot == nullptr)
        return false;
    m_Foot = foot->transform();
    Engine::Transform* eye = foot->transform()->Find("CameraEye");
    if (eye == nullptr) {
        Engine::Debug::LogError(std::string(owner) + ": the camera rig has no \"CameraEye\"");
        return false;
    }
    m_Eye = eye;
    m_Camera = eye->gameObject()->GetComponent<Engine::Camera>();
    m_Listener = eye->gameObject()->GetComponent<Engine::AudioListener>();
    return true;
}

bool CameraRig::Start(const char* owner, Engine::Vector3 offset, bool lookAtFoot, Engine::Vector3 lookAngle,
                      float fov) {
    if (!Find(owner))
        return false;
    // The foot is reset before the eye is placed, because PlaceEye aims at the foot's current
    // world position.
    Foot()->SetPosition(Engine::Vector3::zero());
    Foot()->SetRotation(Engine::Quaternion::identity());
    PlaceEye(offset, lookAtFoot, lookAngle);
    if (Engine::Camera* camera = Camera())
        camera->fieldOfView = fov;
    TakeListening();
    return true;
}

void CameraRig::PlaceEye(Engine::Vector3 offset, bool lookAtFoot, Engine::Vector3 lookAngle) {
    Engine::Transform* eye = m_Eye.Get();
    const Engine::Transform* foot = m_Foot.Get();
    if (eye == nullptr || foot == nullptr)
        return;
    // Position comes before direction: LookAt works from where the eye stands at the time of the
    // call.
    eye->SetLocalPosition(offset);
    if (lookAtFoot)
        eye->LookAt(foot->position(), Engine::Vector3::up());
    else
        eye->SetLocalEulerAngles(lookAngle);
}

void CameraRig::TakeListening() {
    GameDll::AudioManager::GetInstance()->EnabledListener(false);
    if (Engine::Camera* camera = m_Camera.Get())
        camera->SetEnabled(true);
    if (Engine::AudioListener* listener = m_Listener.Get())
        listener->SetListening(true);
    m_Listening = true;
}

void CameraRig::HandBackListening() {
    // Without this guard a call with no take before it would switch the sound player's listener on
    // and the eye's camera off.
    if (!m_Listening)
        return;
    m_Listening = false;
    GameDll::AudioManager::GetInstance()->EnabledListener(true);
    if (Engine::Camera* camera = m_Camera.Get())
        camera->SetEnabled(false);
    if (Engine::AudioListener* listener = m_Listener.Get())
        listener->SetListening(false);
}

void CameraRig::Pan(float mx, float my) {
    Engine::Transform* foot = m_Foot.Get();
    const Engine::Transform* eye = m_Eye.Get();
    if (foot == nullptr || eye == nullptr)
        return;
    // Yaw alone is used, so the eye's downward tilt does not push the foot off its height. At yaw
    // 0, Pan(10, 5) moves an unturned foot by (-6, 0, -3).
    const Engine::Quaternion yaw = Engine::Quaternion::Euler({0.0f, eye->eulerAngles().y, 0.0f});
    foot->Translate(-(yaw * Engine::Vector3{mx * kPanFactor, 0.0f, my * kPanFactor}));
}

void CameraRig::Zoom(float step, float nearest, float farthest) {
    Engine::Transform* eye = m_Eye.Get();
    if (eye == nullptr)
        return;
    const Engine::Vector3 before = eye->position();
    eye->SetPosition(before + eye->forward() * step);
    const Engine::Vector3 local = eye->localPosition();
    const float distance = local.magnitude();
    // An overlong step is dropped whole, not shortened. The height test catches a step through the
    // foot: from (0, 10, -10), 28 along the view ends near (0, -9.8, 9.8), whose distance of 13.9
    // could still be in range.
    if (distance < nearest || distance > farthest || local.y <= 0.0f)
        eye->SetPosition(before);
}

Engine::Vector3 CameraRig::ViewPosition() const {
    const Engine::Transform* foot = m_Foot.Get();
    return foot != nullptr ? foot->position() : Engine::Vector3::zero();
}

float CameraRig::High() const {
    const Engine::Transform* eye = m_Eye.Get();
    return eye != nullptr ? eye->position().y : 0.0f;
}

}  // namespace BattleDll
