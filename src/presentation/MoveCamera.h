#pragma once
/// The camera of the networked battles: it glides to the player's hero at 10 units per second and then
/// follows it smoothly; a one-finger drag pans while nothing is followed, a two-finger pinch zooms within a
/// distance band once zoom is enabled, and a tap on the ground (not over the UI, not after a drag) is a
/// ground click. It drives the scene's rig: the foot tagged "MainCamera" and its child "CameraEye" with the
/// camera and the listener, which hears the battle while the camera lives.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/render/Camera.h"
#include "presentation/CameraGestures.h"
#include "presentation/CameraRig.h"
#include "presentation/ICamera.h"

namespace BattleDll {

class MoveCamera : public ICamera, private CameraGestures::Handler {
public:
    MoveCamera() = default;
    /// Hands listening back when the battle drops it without Destroy.
    ~MoveCamera() override;
    MoveCamera(const MoveCamera&) = delete;
    MoveCamera& operator=(const MoveCamera&) = delete;

    /// Finds the rig, places foot and eye, and takes listening over from the sound player.
    void Init() override;
    /// Hands listening back to the sound player and disables the eye; a second call does nothing.
    void Destroy() override;
    Engine::Camera* GetCurrentCamera() override { return m_Rig.Camera(); }
    /// Follows `target` and glides to where it is now; null follows nothing.
    void SetTarget(Entity* target) override;
    void OnLoadMap() override { Init(); }
    void SetViewPosition(Engine::Vector3 position) override;
    void SetViewPosition(Engine::Vector3 position, bool tween) override;
    Engine::Vector3 GetViewPosition() override { return m_Rig.ViewPosition(); }
    float GetHigh() override { return m_Rig.High(); }
    /// Glide, the player's gestures (touches on phones, the mouse elsewhere), then the follow step.
    void Update() override;
    void SetEnableLookAt(bool lookAt) override { m_bLookAtFoot = lookAt; }
    void SetEnableZoom(bool zoom) override { m_bZoom = zoom; }
    float GetYRot() override;

    /// The entity followed now (looked up by id in the running battle), or none.
    Entity* GetFollowed() const;
    bool IsTweening() const { return m_IsTweening; }
    Engine::Transform* GetFoot() const { return m_Rig.Foot(); }
    Engine::Transform* GetEye() const { return m_Rig.Eye(); }

    /// When set, every release logs the grid cells under the camera and under the tap.
    static bool ShowGridClick;

    float m_ScaleSpeed = 1.5f;
    float m_SpeedFactor = 0.0f;
    float m_SpeedAdd = 0.05f;
    float m_SpeedMax = 5.0f;
    float m_HighMin = 3.0f;
    float m_HightMax = 20.0f;
    float m_OffsetScale = 1.0f;

private:
    void OnIdle() override { m_SpeedFactor = 0.0f; }
    void OnPressBegan() override;
    void OnDrag(Engine::Vector2 pixels) override;
    void OnPinch(float amount) override;
    void OnWheel(float amount) override { Zoom(amount); }
    void OnReleased(Engine::Vector2 screenPos) override;
    void Pan(float mx, float my);
    void Zoom(float amount);
    void LogGridCells(Engine::Vector2 screenPos) const;
    void RaiseSpeed();
    /// Drops a followed entity that is destroyed or dead; true while one is followed.
    bool KeepFollowing();

    CameraRig m_Rig;
    CameraGestures m_Gestures;
    bool m_bZoom = false;
    bool m_bLookAtFoot = false;
    /// The followed entity's id; 0 for none.
    std::int32_t m_FollowEnt = 0;
    float m_TweenTimeTotal = 0.0f;
    float m_TweenUsedTime = 0.0f;
    Engine::Vector3 m_TweenStartPosition;
    Engine::Vector3 m_TweenEndPosition;
    bool m_IsTweening = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::MoveCamera, "BattleDll.MoveCamera");
