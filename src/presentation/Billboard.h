#pragma once
/// Effect objects that face the camera or hide themselves after a while.
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace ZEL {

/// Turns its object to the camera while it is on the screen and near enough, and reports leaving and
/// re-entering the screen.
class Billboard final : public Engine::Component {
public:
    /// The camera to face; the main camera when unset or gone.
    Engine::WeakRef<Engine::Camera> m_LookAtCamera;
    std::function<void(bool)> m_VisiableChangedCall;
    bool m_LastVisable = true;
    /// Faces along the line from the camera instead of taking the camera's rotation.
    bool m_UsePosition = false;
    /// Farther than this from the camera the object keeps its last rotation.
    float m_FarDist = 100.0f;

    void SetFarDist(float dist);
    void SetUsePosition(bool usePosition);
    void SetVisiableChangedCall(std::function<void(bool)> call);
    void SetLookAtCamera(Engine::Camera* camera);
    void Reset();

    void LateUpdate() override;
    /// Reads "m_UsePosition", "m_FarDist" and "m_LookAtCamera" (reference).
    void Deserialize(const nlohmann::json& fields) override;
};

/// Shows an object and hides it once a countdown on frame time has run out.
class DelayHide final : public Engine::Component {
public:
    float DelayTime = 1.0f;
    Engine::WeakRef<Engine::GameObject> HideObj;
    float _DelayTime = 0.0f;
    bool _IsStart = false;

    /// A countdown of DelayTime.
    void Play(bool mustShow);
    /// A countdown of `time`.
    void Play(float time, bool mustShow);

    void Update() override;
    /// Reads "DelayTime" and "HideObj" (reference).
    void Deserialize(const nlohmann::json& fields) override;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::Billboard, "ZEL.Billboard");
TM_HOTFIX_TYPE_NAME(ZEL::DelayHide, "ZEL.DelayHide");
