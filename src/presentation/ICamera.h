#pragma once
/// The battle camera controller every battle mode owns, as the rest of the client reads it. It lives with the
/// presentation, not the simulation: its answers are scene floats and no battle rule may read them.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Vector3.h"

namespace Engine {
class Camera;
}

namespace BattleDll {

class ICamera {
public:
    virtual ~ICamera() = default;
    /// The engine camera the battle is seen through; none in the base.
    virtual Engine::Camera* GetCurrentCamera() { return nullptr; }
    /// The ground point the camera looks at; zero in the base.
    virtual Engine::Vector3 GetViewPosition() { return Engine::Vector3::zero(); }
    /// The camera's height; 0 in the base.
    virtual float GetHigh() { return 0.0f; }
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ICamera, "BattleDll.ICamera");
