#pragma once
/// The battle camera as the battle host holds it: made with every battle mode through a maker the
/// presentation installs, told when the map has loaded, ticked after each render pass, pointed at an entity
/// (by id, looked up in the running battle) and destroyed with the battle. It reads the simulation and never
/// feeds it a value.
#include <cstdint>
#include <functional>
#include <memory>

namespace BattleDll {

class ICamera;

class IBattleCamera {
public:
    virtual ~IBattleCamera() = default;
    /// The battle scene and its map have loaded (after the grid, before the spawner).
    virtual void OnLoadMap() = 0;
    /// Once per rendered frame, after every render object has moved.
    virtual void Update() = 0;
    /// Follows the entity of that id in the running battle; 0 follows nothing.
    virtual void FollowEntity(std::int32_t entityId) = 0;
    /// Hands listening back; a second call changes nothing.
    virtual void Destroy() = 0;
    /// The presentation's full controller.
    virtual ICamera* AsCamera() = 0;
};

/// Process-wide hook through which the battle modes get their camera, by battle type.
class BattleCameraMaker {
public:
    using Maker = std::function<std::unique_ptr<IBattleCamera>(std::int32_t battleType)>;
    /// Installed by the presentation layer; an empty maker leaves battles without camera.
    static void Set(Maker maker);
    /// A new camera, or null when no maker is installed.
    static std::unique_ptr<IBattleCamera> New(std::int32_t battleType);
};

}  // namespace BattleDll
