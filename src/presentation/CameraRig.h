#pragma once
/// The camera rig a battle scene carries, as every camera controller drives it: the foot tagged "MainCamera"
/// (the ground point looked at) and its child "CameraEye" with the engine camera and the audio listener. The
/// parts are held weakly, so a scene unloaded under a controller reads as a missing rig.
#include "platform/audio/AudioListener.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"

namespace BattleDll {

class CameraRig {
public:
    /// Finds the foot and its eye; false without the foot, or (logged with `owner`) without the eye, in which
    /// case only the foot is kept.
    bool Find(const char* owner);
    /// The battle cameras' start: finds the rig (logged with `owner`), stands the foot at the origin unturned,
    /// places the eye, sets the field of view and takes listening over. False without a rig.
    bool Start(const char* owner, Engine::Vector3 offset, bool lookAtFoot, Engine::Vector3 lookAngle, float fov);
    /// Puts the eye at `offset` from the foot, looking at the foot or turned by `lookAngle`.
    void PlaceEye(Engine::Vector3 offset, bool lookAtFoot, Engine::Vector3 lookAngle);
    /// Turns the sound player's listener off and the eye's camera and listener on.
    void TakeListening();
    /// Turns the sound player's listener back on and the eye's camera and listener off; once per take.
    void HandBackListening();

    /// Moves the foot by minus the planar (mx, 0, my) x 0.6 turned by the eye's yaw: the ground follows the
    /// finger.
    void Pan(float mx, float my);
    /// Moves the eye `step` along its viewing axis; undone when its distance from the foot leaves
    /// [nearest, farthest] or it comes down to the foot's height.
    void Zoom(float step, float nearest, float farthest);

    Engine::Transform* Foot() const { return m_Foot.Get(); }
    Engine::Transform* Eye() const { return m_Eye.Get(); }
    Engine::Camera* Camera() const { return m_Camera.Get(); }
    /// The foot's world position; zero without a rig.
    Engine::Vector3 ViewPosition() const;
    /// The eye's world height; 0 without an eye.
    float High() const;

private:
    Engine::WeakRef<Engine::Transform> m_Foot;
    Engine::WeakRef<Engine::Transform> m_Eye;
    Engine::WeakRef<Engine::Camera> m_Camera;
    Engine::WeakRef<Engine::AudioListener> m_Listener;
    /// Listening was taken over and not yet handed back.
    bool m_Listening = false;
};

}  // namespace BattleDll
