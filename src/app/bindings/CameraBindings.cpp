/*
 * Gives scripts control of cameras through groups of small free functions, which Register places
 * under their script names. The battle group looks up the running battle's camera on each call and
 * does nothing, or returns a zero vector, when there is none. The follow group works on a camera
 * that the script made with New and passes back as the first argument, after Present has checked
 * it and logged a missing one. The wander pair puts a map component through the same check. The
 * grid-click switch stands apart as a static flag that needs neither a battle nor a camera.
 */
#include "app/bindings/CameraBindings.h"

#include <memory>
#include <string>

#include "app/bindings/Binder.h"
#include "battle/units/Entity.h"
#include "platform/core/Debug.h"
#include "presentation/FollowCamera.h"
#include "presentation/ICamera.h"
#include "presentation/MoveCamera.h"
#include "presentation/WanderMap.h"
#include "space/entity/IBattle.h"

namespace {
using BattleDll::ICamera;
using Binding::Bind;
using Script::RegisterFunction;

// Null covers both no running battle and a battle whose camera manager is null, so callers need
// one test. The pointer is fetched again for each call and not kept, which prevents a binding from
// using the camera of a battle that has ended.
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

// An absent tween is not the same as false: it selects the one-argument overload and leaves the
// choice to the camera.
void SetViewPosition(Engine::Vector3 position, std::optional<bool> tween) {
    ICamera* camera = Running();
    if (camera == nullptr)
        return;
    // Tests whether a value was given, not the value itself: a tween holding false still takes
    // this branch and passes false on.
    if (tween)
        camera->SetViewPosition(position, *tween);
    else
        camera->SetViewPosition(position);
}

// A script cannot tell a missing camera from one placed at the origin, since both give the zero
// vector.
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

// The flag is static, so it can be set before a battle runs and is not tied to one camera.
void SetShowGridClick(bool show) {
    BattleDll::MoveCamera::ShowGridClick = show;
}

bool GetShowGridClick() {
    return BattleDll::MoveCamera::ShowGridClick;
}

// The module's own follow cameras: made by New, held by the module's handle, and passed first to each
// operation (an absent one is a logged error and nothing happens).

using BattleDll::FollowCamera;

// Only the constructor runs here; Init is a separate operation that the script calls itself. The
// other follow operations borrow a raw pointer for the length of the call and must not delete it.
std::shared_ptr<FollowCamera> NewFollowCamera() {
    return std::make_shared<FollowCamera>();
}

// Takes a const void pointer so that one check serves cameras and map components alike. The
// operation text is typed by hand at each call and should match the name in Register, because it
// is what identifies the call in the log: a nil camera given to Init logs
// "BattleDll.FollowCamera.Init: the camera is required".
bool Present(const void* target, const char* operation, const char* what = "the camera") {
    if (target != nullptr)
        return true;
    Engine::Debug::LogError(std::string(operation) + ": " + what + " is required");
    return false;
}

void FollowInit(FollowCamera* camera) {
    if (Present(camera, "BattleDll.FollowCamera.Init"))
        camera->Init();
}

void FollowUpdate(FollowCamera* camera) {
    if (Present(camera, "BattleDll.FollowCamera.Update"))
        camera->Update();
}

// Only the camera is required. A null target goes through to the camera without a log line.
void FollowSetTarget(FollowCamera* camera, BattleDll::Entity* target) {
    if (Present(camera, "BattleDll.FollowCamera.SetTarget"))
        camera->SetTarget(target);
}

BattleDll::Entity* FollowGetTarget(FollowCamera* camera) {
    return Present(camera, "BattleDll.FollowCamera.GetTarget") ? camera->GetTarget() : nullptr;
}

void FollowSetEnableLookAt(FollowCamera* camera, bool lookAt) {
    if (Present(camera, "BattleDll.FollowCamera.SetEnableLookAt"))
        camera->SetEnableLookAt(lookAt);
}

void FollowSetOffsetScale(FollowCamera* camera, float scale) {
    if (Present(camera, "BattleDll.FollowCamera.SetOffsetScale"))
        camera->m_OffsetScale = scale;
}

Engine::Vector3 FollowGetViewPosition(FollowCamera* camera) {
    return Present(camera, "BattleDll.FollowCamera.GetViewPosition") ? camera->GetViewPosition()
                                                                     : Engine::Vector3::zero();
}

float FollowGetHigh(FollowCamera* camera) {
    return Present(camera, "BattleDll.FollowCamera.GetHigh") ? camera->GetHigh() : 0.0f;
}

float FollowGetYRot(FollowCamera* camera) {
    return Present(camera, "BattleDll.FollowCamera.GetYRot") ? camera->GetYRot() : 0.0f;
}

Engine::Camera* FollowGetCurrentCamera(FollowCamera* camera) {
    return Present(camera, "BattleDll.FollowCamera.GetCurrentCamera") ? camera->GetCurrentCamera() : nullptr;
}

// Without a finishCall the component receives an empty std::function. If the component itself is
// missing, the callback is dropped without being called.
void StartWander(ZEL::WanderMap* wander, std::optional<std::function<void()>> finishCall) {
    if (Present(wander, "ZEL.WanderMap.StartWander", "the component"))
        wander->StartWander(finishCall ? std::move(*finishCall) : nullptr);
}

void JumpWander(ZEL::WanderMap* wander) {
    if (Present(wander, "ZEL.WanderMap.JumpWander", "the component"))
        wander->JumpWander();
}

}  // namespace

// The strings are the contract with scripts: a C++ function can be renamed freely, but a changed
// string breaks its callers.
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
    const std::string follow = "BattleDll.FollowCamera.";
    RegisterFunction(state, follow + "New", Bind<&NewFollowCamera>(domain));
    RegisterFunction(state, follow + "Init", Bind<&FollowInit>(domain));
    RegisterFunction(state, follow + "Update", Bind<&FollowUpdate>(domain));
    RegisterFunction(state, follow + "SetTarget", Bind<&FollowSetTarget>(domain));
    RegisterFunction(state, follow + "GetTarget", Bind<&FollowGetTarget>(domain));
    RegisterFunction(state, follow + "SetEnableLookAt", Bind<&FollowSetEnableLookAt>(domain));
    RegisterFunction(state, follow + "SetOffsetScale", Bind<&FollowSetOffsetScale>(domain));
    RegisterFunction(state, follow + "GetViewPosition", Bind<&FollowGetViewPosition>(domain));
    RegisterFunction(state, follow + "GetHigh", Bind<&FollowGetHigh>(domain));
    RegisterFunction(state, follow + "GetYRot", Bind<&FollowGetYRot>(domain));
    RegisterFunction(state, follow + "GetCurrentCamera", Bind<&FollowGetCurrentCamera>(domain));
    RegisterFunction(state, "ZEL.WanderMap.StartWander", Bind<&StartWander>(domain));
    RegisterFunction(state, "ZEL.WanderMap.JumpWander", Bind<&JumpWander>(domain));
}
