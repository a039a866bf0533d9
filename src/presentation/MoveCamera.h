#pragma once
/// The camera of the networked battles: it glides to the player's hero at 10 units per second and then
/// follows it smoothly; a one-finger drag pans while nothing is followed, a two-finger pinch zooms within a
/// distance band once zoom is enabled, and a tap on the ground (not over the UI, not after a drag) is a
/// ground click. It drives the scene's rig: the foot tagged "MainCamera" and its child "CameraEye" with the
/// camera and the listener, which hears the battle while the camera lives.
#include <cstdint>
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "presentation/ICamera.h"

namespace BattleDll {

class MoveCamera : public ICamera {
public:
    using GroundClick = std::function<void(Engine::Vector3 screenPos)>;

    MoveCamera() = default;
    /// Hands listening back when the battle drops it without Destroy.
    ~MoveCamera() override;
    MoveCamera(const MoveCamera&) = delete;
    MoveCamera& operator=(const MoveCamera&) = delete;

    /// Finds the rig, places foot and eye, and takes listening over from the sound player.
    void Init() override;
    /// Hands listening back to the sound player and disables the eye; a second call does nothing.
    void Destroy() override;
    Engine::Camera* GetCurrentCamera() override { return m_Camera.Get(); }
    /// Follows `target` and glides to where it is now; null follows nothing.
    void SetTarget(Entity* target) override;
    void OnLoadMap() override { Init(); }
    void SetViewPosition(Engine::Vector3 position) override;
    void SetViewPosition(Engine::Vector3 position, bool tween) override;
    Engine::Vector3 GetViewPosition() override;
    float GetHigh() override;
    /// Glide, touch input, then the follow step.
    void Update() override;
    void SetEnableLookAt(bool lookAt) override { m_bLookAtFoot = lookAt; }
    void SetEnableZoom(bool zoom) override { m_bZoom = zoom; }
    float GetYRot() override;

    /// The entity followed now (looked up by id in the running battle), or none.
    Entity* GetFollowed() const;
    bool IsTweening() const { return m_IsTweening; }
    Engine::Transform* GetFoot() const { return m_CameraFootCache.Get(); }
    Engine::Transform* GetEye() const { return m_CameraEyeCache.Get(); }

    /// When set, every release logs the grid cells under the camera and under the tap.
    static bool ShowGridClick;
    /// Lets the networked battles (types 1 and 2) make this camera.
    static void Install();
    /// Where ground clicks go; installed by the levels.
    static void SetGroundClick(GroundClick click);

    float m_ScaleSpeed = 1.5f;
    float m_SpeedFactor = 0.0f;
    float m_SpeedAdd = 0.05f;
    float m_SpeedMax = 5.0f;
    float m_HighMin = 3.0f;
    float m_HightMax = 20.0f;
    float m_OffsetScale = 1.0f;

private:
    void TouchInput();
    void OneTouch(const Engine::Touch& touch);
    void TwoTouches(const Engine::Touch& first, const Engine::Touch& second);
    void Pan(float mx, float my);
    void Zoom(float amount);
    void Release(Engine::Vector2 screenPos);
    void LogGridCells(Engine::Vector2 screenPos) const;
    void RaiseSpeed();
    /// Drops a followed entity that is destroyed or dead; true while one is followed.
    bool KeepFollowing();

    Engine::Vector2 m_mobile_screenpos;
    Engine::WeakRef<Engine::Camera> m_Camera;
    Engine::WeakRef<Engine::AudioListener> m_Listener;
    Engine::WeakRef<Engine::Transform> m_CameraFootCache;
    Engine::WeakRef<Engine::Transform> m_CameraEyeCache;
    bool m_bZoom = false;
    bool m_bLookAtFoot = false;
    /// The followed entity's id; 0 for none.
    std::int32_t m_FollowEnt = 0;
    float m_TweenTimeTotal = 0.0f;
    float m_TweenUsedTime = 0.0f;
    Engine::Vector3 m_TweenStartPosition;
    Engine::Vector3 m_TweenEndPosition;
    bool m_IsTweening = false;
    bool m_bMouseLeftHoldMove = false;
    bool m_bMouseLeftHold = false;
    bool m_bStartClickOnUI = false;
    /// Listening was taken over and not yet handed back.
    bool m_Listening = false;
    /// The second touch's position, remembered while pinching.
    Engine::Vector2 m_FirstTouchPos;
    Engine::Vector2 m_FirstTouchDelta;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::MoveCamera, "BattleDll.MoveCamera");
