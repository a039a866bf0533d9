#pragma once
/// The camera of the stage campaign: it starts over the heroes' start marker, follows a unit with a simple
/// per-frame blend (closing 2 x frame time of the gap), pans with one finger (or the mouse) while nothing is
/// followed, zooms within a narrow band and turns taps into ground clicks. A followed unit that dies or
/// leaves the battle is followed to where it was last seen. It drives the same rig as the battle camera.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Vector2.h"
#include "presentation/CameraGestures.h"
#include "presentation/CameraRig.h"
#include "presentation/ICamera.h"

namespace BattleDll {

class PassCamera : public ICamera, private CameraGestures::Handler {
public:
    PassCamera() = default;
    /// Hands listening back when the battle drops it without Destroy.
    ~PassCamera() override;
    PassCamera(const PassCamera&) = delete;
    PassCamera& operator=(const PassCamera&) = delete;

    /// Finds the rig, tints the eye's background, takes listening over and puts the foot on the stage's
    /// start marker.
    void Init() override;
    /// Hands listening back and disables the eye; a second call does nothing.
    void Destroy() override;
    Engine::Camera* GetCurrentCamera() override;
    /// Records the unit to follow (null: none); the foot closes on it frame by frame.
    void SetTarget(Entity* target) override;
    void OnLoadMap() override;
    void SetViewPosition(Engine::Vector3 position) override;
    /// Without tween, jumps (ending a glide); with tween, glides there at 10 units per second.
    void SetViewPosition(Engine::Vector3 position, bool tween) override;
    Engine::Vector3 GetViewPosition() override;
    float GetHigh() override;
    /// The glide or the follow step, then the player's gestures.
    void Update() override;
    float GetYRot() override;

    /// The followed unit's id; 0 for none.
    std::int32_t GetFollowedId() const { return m_FollowEnt; }
    bool IsTweening() const { return m_IsTweening; }
    Engine::Transform* GetFoot() const { return m_Rig.Foot(); }
    Engine::Transform* GetEye() const { return m_Rig.Eye(); }

    float m_HighMin = 3.0f;
    float m_HightMax = 6.0f;
    float m_ScaleSpeed = 1.01f;

private:
    void OnIdle() override {}
    void OnPressBegan() override {}
    void OnDrag(Engine::Vector2 pixels) override;
    void OnPinch(float amount) override { Zoom(amount); }
    void OnWheel(float amount) override { Zoom(amount); }
    void OnReleased(Engine::Vector2 /*screenPos*/) override {}
    void Zoom(float amount);
    /// Where the followed unit is, or was when last seen in the battle.
    Engine::Vector3 FollowedPosition();

    CameraRig m_Rig;
    CameraGestures m_Gestures;
    std::int32_t m_FollowEnt = 0;
    Engine::Vector3 m_FollowLastSeen;
    float m_TweenTimeTotal = 0.0f;
    float m_TweenUsedTime = 0.0f;
    Engine::Vector3 m_TweenStartPosition;
    Engine::Vector3 m_TweenEndPosition;
    bool m_IsTweening = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PassCamera, "BattleDll.PassCamera");
