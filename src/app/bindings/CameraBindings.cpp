#include "app/bindings/CameraBindings.h"

#include <string>

#include "app/bindings/Binder.h"
#include "presentation/ICamera.h"
#include "presentation/MoveCamera.h"
#include "space/entity/IBattle.h"

namespace {
using BattleDll::ICamera;
using Binding::Bind;
using Script::RegisterFunction;

ICamera* Running() {
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    return battle != nullptr ? battle->GetCameraManager() : nullptr;
}

void SetEnableLookAt(bool lookAt) {
    if (ICamera* camera = Running())
        camera->SetEnableLookAt(lookAt);
}

void SetEnableZoom(bool zoom) {
    if (ICamera* camera = Running())
        camera->SetEnableZoom(zoom);
}

void SetViewPosition(Engine::Vector3 position, std::optional<bool> tween) {
    ICamera* camera = Running();
    if (camera == nullptr)
        return;
    if (tween)
        camera->SetViewPosition(position, *tween);
    else
        camera->SetViewPosition(position);
}

Engine::Vector3 GetViewPosition() {
    ICamera* camera = Running();
    return camera != nullptr ? camera->GetViewPosition() : Engine::Vector3::zero();
}

void SetHigh(float y) {
    if (ICamera* camera = Running())
        camera->SetHigh(y);
}

void SetCameraDirty(bool dirty) {
    if (ICamera* camera = Running())
        camera->SetCameraDirty(dirty);
}

/// Follows the running battle's entity of that id; 0 (or an id it does not hold) follows nothing.
void SetTarget(int32_t entityId) {
    if (ICamera* camera = Running())
        camera->FollowEntity(entityId);
}

void Destroy() {
    if (ICamera* camera = Running())
        camera->Destroy();
}

void SetShowGridClick(bool show) {
    BattleDll::MoveCamera::ShowGridClick = show;
}

bool GetShowGridClick() {
    return BattleDll::MoveCamera::ShowGridClick;
}

}  // namespace

void CameraBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    const std::string camera = "BattleDll.ICamera.";
    RegisterFunction(state, camera + "SetEnableLookAt", Bind<&SetEnableLookAt>(domain));
    RegisterFunction(state, camera + "SetEnableZoom", Bind<&SetEnableZoom>(domain));
    RegisterFunction(state, camera + "SetViewPosition", Bind<&SetViewPosition>(domain));
    RegisterFunction(state, camera + "GetViewPosition", Bind<&GetViewPosition>(domain));
    RegisterFunction(state, camera + "SetHigh", Bind<&SetHigh>(domain));
    RegisterFunction(state, camera + "SetCameraDirty", Bind<&SetCameraDirty>(domain));
    RegisterFunction(state, camera + "SetTarget", Bind<&SetTarget>(domain));
    RegisterFunction(state, camera + "Destroy", Bind<&Destroy>(domain));
    RegisterFunction(state, "BattleDll.MoveCamera.SetShowGridClick", Bind<&SetShowGridClick>(domain));
    RegisterFunction(state, "BattleDll.MoveCamera.GetShowGridClick", Bind<&GetShowGridClick>(domain));
}
