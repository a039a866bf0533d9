// Each operation takes the stick first (an absent one is a logged error and nothing happens).
#include "app/bindings/SkillAimBindings.h"

#include <string>

#include "presentation/SkillIndicatorBinding.h"
// The request's value binder must be seen before the binder's templates.
#include "app/bindings/Binder.h"
#include "battle/units/Entity.h"
#include "platform/core/Debug.h"
#include "presentation/SkillJoystick.h"

namespace {

using Binding::Bind;
using GameDll::SkillJoystick;
using Script::RegisterFunction;

// Guards each operation below: a missing stick is logged under the operation's full Lua name, and
// the false result tells the caller to skip its work.
bool Present(const SkillJoystick* stick, const char* operation) {
    if (stick != nullptr)
        return true;
    Engine::Debug::LogError(std::string(operation) + ": the component is required");
    return false;
}

// Turns the entity handles into ids before calling the stick, which receives no entity pointers.
// The stick is checked first, so when both it and the caster are absent only the stick's error is
// logged.
void ShowStick(SkillJoystick* stick, BattleDll::Entity* actor, BattleDll::Entity* target,
               Engine::Vector3 worldPosition, GameDll::SkillIndicatorData indicatorData) {
    if (!Present(stick, "GameDll.SkillJoystick.ShowStick"))
        return;
    // Must come before the call below, which reads the caster's id through this pointer.
    if (actor == nullptr) {
        Engine::Debug::LogError("GameDll.SkillJoystick.ShowStick: the caster is required");
        return;
    }
    // The target is optional: a nil one is passed as id 0, while the world position and the
    // indicator data go through unchanged.
    stick->ShowStick(actor->GetId(), target != nullptr ? target->GetId() : 0, worldPosition, indicatorData);
}

void OnDrag(SkillJoystick* stick, Engine::Vector2 screenPosition) {
    if (Present(stick, "GameDll.SkillJoystick.OnDrag"))
        stick->OnDrag(screenPosition);
}

// Passes the slot and the cancel flag on as given; no range check on the slot is made here.
void OnDragEnd(SkillJoystick* stick, int32_t slot, bool cancel) {
    if (Present(stick, "GameDll.SkillJoystick.OnDragEnd"))
        stick->OnDragEnd(slot, cancel);
}

void Init(SkillJoystick* stick) {
    if (Present(stick, "GameDll.SkillJoystick.Init"))
        stick->Init();
}

void Uninit(SkillJoystick* stick) {
    if (Present(stick, "GameDll.SkillJoystick.Uninit"))
        stick->Uninit();
}

}  // namespace

// The Lua names joined here repeat those in the error messages above, so renaming an operation
// means changing both places.
void SkillAimBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    const std::string stick = "GameDll.SkillJoystick.";
    RegisterFunction(state, stick + "ShowStick", Bind<&ShowStick>(domain));
    RegisterFunction(state, stick + "OnDrag", Bind<&OnDrag>(domain));
    RegisterFunction(state, stick + "OnDragEnd", Bind<&OnDragEnd>(domain));
    RegisterFunction(state, stick + "Init", Bind<&Init>(domain));
    RegisterFunction(state, stick + "Uninit", Bind<&Uninit>(domain));
}
