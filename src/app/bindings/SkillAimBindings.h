#pragma once
/// The module's operations on the battle window's skill stick ("GameDll.SkillJoystick.*"): show it for an
/// aim by a unit (entity handles, the target may be nil; the request as {type, angle, radius}), the drags,
/// the release, and its listening to the cast notice.
namespace Script {
class LuaDomain;
}

class SkillAimBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
