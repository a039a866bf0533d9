#pragma once
/// An effect child that leaves its parent's hierarchy but keeps following it (its offset is not turned by
/// the parent's rotation), and dies a while after the parent.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"

namespace ZEL {

class DetachGoChild;

class DetachGoParent final : public Engine::Component {
public:
    /// The world position, world Euler angles and local scale last seen.
    Engine::Vector3 m_Position;
    Engine::Vector3 m_Rotation;
    Engine::Vector3 m_Scale;
    Engine::WeakRef<DetachGoChild> m_DetachGoChild;

    /// Tells the child to start its destroy countdown.
    void Destroy();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// Reads "m_DetachGoChild" (reference).
    void Deserialize(const nlohmann::json& fields) override;
};

class DetachGoChild final : public Engine::Component {
public:
    Engine::WeakRef<DetachGoParent> m_DetachGoParent;
    /// Leaves the parent as soon as the parent wakes.
    bool m_DetachFromParent = false;
    bool m_DelayDestroy = false;
    /// Frame time between the parent's end and this object's.
    float m_DelayTime = 0.0f;
    bool m_InDestroyProgress = false;
    float m_InDestroyPastTime = 0.0f;
    Engine::Vector3 m_LocalPositionInit;
    Engine::Vector3 m_LocalEulerAnglesInit;
    Engine::Vector3 m_LocalScaleInit{1.0f, 1.0f, 1.0f};

    /// Leaves the parent, keeping the recorded offset in world space.
    void Detach();
    /// Returns under the parent with the recorded local placement.
    void Attach();
    /// Places the object at the parent's world position plus the recorded local position.
    void OnParentMoved();
    /// Sets the world Euler angles to the parent's plus the recorded local ones.
    void OnParentRotated();
    /// Starts the destroy countdown.
    void OnParentDestroyed();

    void Awake() override;
    void Update() override;
    /// Reads "m_DetachGoParent" (reference), "m_DetachFromParent", "m_DelayDestroy" and "m_DelayTime".
    void Deserialize(const nlohmann::json& fields) override;

private:
    /// Records the local placement once (the parent may wake first).
    void RecordInit();
    bool m_Recorded = false;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::DetachGoParent, "ZEL.DetachGoParent");
TM_HOTFIX_TYPE_NAME(ZEL::DetachGoChild, "ZEL.DetachGoChild");
