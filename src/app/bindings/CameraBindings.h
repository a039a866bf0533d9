#pragma once
/// The module's bindings of the running battle's camera ("BattleDll.ICamera.*", each acting on the camera of
/// the battle running at the call, nothing without one): its switches, view placing, follow target by
/// entity id, Destroy, and the grid-click log switch ("BattleDll.MoveCamera.*ShowGridClick"); the
/// module's own follow cameras ("BattleDll.FollowCamera.New" and the operations taking one first, the
/// other ICamera operations doing nothing on it); the map fly-over ("ZEL.WanderMap.StartWander",
/// "JumpWander").
namespace Script {
class LuaDomain;
}

class CameraBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
