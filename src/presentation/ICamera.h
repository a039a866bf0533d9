#pragma once
/// The battle camera controller every battle mode owns, as the rest of the client reads it. It lives with the
/// presentation, not the simulation: its answers are scene floats and no battle rule may read them. The
/// base does nothing and answers neutral values; the battle and campaign cameras override it.
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Vector3.h"
#include "space/entity/BattleCamera.h"

namespace Engine {
class Camera;
}

namespace BattleDll {

class Entity;

class ICamera : public IBattleCamera {
public:
    /// Where a tap on the ground goes, with its screen position.
    using GroundClick = std::function<void(Engine::Vector3 screenPos)>;

    ~ICamera() override = default;

    // Operations in slot order.
    virtual void Init() {}
    void Destroy() override {}
    virtual void SetCameraDirty(bool /*dirty*/) {}
    /// The followed entity is not reported: null.
    virtual Entity* GetTarget() { return nullptr; }
    /// The engine camera the battle is seen through; none in the base.
    virtual Engine::Camera* GetCurrentCamera() { return nullptr; }
    virtual void SetTarget(Entity* /*target*/) {}
    void OnLoadMap() override {}
    virtual void SetViewPosition(Engine::Vector3 /*position*/) {}
    virtual void SetViewPosition(Engine::Vector3 /*position*/, bool /*tween*/) {}
    /// The ground point the camera looks at; zero in the base.
    virtual Engine::Vector3 GetViewPosition() { return Engine::Vector3::zero(); }
    virtual void SetHigh(float /*y*/) {}
    /// The camera's height; 0 in the base.
    virtual float GetHigh() { return 0.0f; }
    void Update() override {}
    virtual void SetEnableLookAt(bool /*lookAt*/) {}
    virtual void SetEnableZoom(bool /*zoom*/) {}
    /// The camera's turn about the vertical axis in degrees; 0 in the base.
    virtual float GetYRot() { return 0.0f; }

    /// Follows the entity of that id in the running battle (none for 0 or an id it does not hold).
    void FollowEntity(std::int32_t entityId) override;
    ICamera* AsCamera() override { return this; }

    /// Lets every battle make its camera: the battle camera for the networked modes (types 1 and 2), the
    /// campaign camera for the campaign (type 0).
    static void InstallMaker();
    /// Where every camera's ground clicks go; installed by the levels.
    static void SetGroundClick(GroundClick click);
    /// Hands a ground click at that screen position to the installed receiver, if any.
    static void RaiseGroundClick(Engine::Vector3 screenPos);

    /// Vertical field of view in degrees.
    float m_Fov = 45.0f;
    /// The eye's position relative to the foot.
    Engine::Vector3 m_Offset{5.64f, 8.96f, -3.6f};
    /// The eye's Euler angles in degrees (pitch, yaw, roll).
    Engine::Vector3 m_LookAngle{47.9f, -54.1f, 0.0f};
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ICamera, "BattleDll.ICamera");
