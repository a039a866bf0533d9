#pragma once
/// A camera the module makes and drives itself: it pins the rig's foot to an entity's shown model (its
/// simulation position while it shows none) every frame, without smoothing. The entity is kept as an id
/// looked up in the running battle, so the camera outlives battles; one that dies, is destroyed or leaves the
/// battle is dropped and the view stays where it was.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "presentation/CameraRig.h"
#include "presentation/ICamera.h"

namespace BattleDll {

class FollowCamera : public ICamera {
public:
    /// Finds the rig, puts the foot at the origin and the eye at its offset, and takes listening over.
    void Init() override;
    void OnLoadMap() override;
    Engine::Camera* GetCurrentCamera() override;
    /// The followed entity, or none.
    Entity* GetTarget() override;
    /// Follows `target` (null: nothing) and pins the view to it at once.
    void SetTarget(Entity* target) override;
    Engine::Vector3 GetViewPosition() override;
    float GetHigh() override;
    /// Pins the view to the target, dropping one that is dead, destroyed or gone.
    void Update() override;
    void SetEnableLookAt(bool lookAt) override;
    float GetYRot() override;

    Engine::Transform* GetFoot() const { return m_Rig.Foot(); }
    Engine::Transform* GetEye() const { return m_Rig.Eye(); }

    float m_OffsetScale = 1.0f;

private:
    /// The target while it lives in the running battle; otherwise none, and the follow is dropped.
    Entity* LiveTarget();
    void PinTo(Entity& target);

    CameraRig m_Rig;
    bool m_bLookAtFoot = false;
    /// The followed entity's id; 0 for none.
    std::int32_t m_Target = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::FollowCamera, "BattleDll.FollowCamera");
