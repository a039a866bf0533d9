#pragma once
/// Static battle utilities: hit-area tests, enemy searches, free positions on the grid, list-cell parsers,
/// conversions, death experience and item drops. The random ones draw from the battle's generator only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VFactor.h"
#include "fixmath/VInt.h"
#include "fixmath/VInt3.h"
#include "space/entity/IEntity.h"
#include "space/grid/BrushGrid.h"
#include "space/tool/DropConfig.h"

namespace BattleDll {

class GridManager;

/// Battle utilities shared by the simulation.
class BattleTool {
public:
    /// The animation frame rate used as the default frame rate.
    static constexpr std::int32_t AniFrameCountPerSec = 30;
    /// Resource type code of map items' render objects.
    static constexpr std::int32_t ItemResourceType = 8;

    /// Rectangle test; xDelta and zDelta are full widths on a scale 1000 times the positions'.
    static bool isInRectangle(const VInt3& targetPos, const VInt3& rect_forward, VInt xDelta, VInt zDelta,
                              const VInt3& center);
    /// Sector test: within the radius and at most half the angle (degrees) from forward.
    static bool isInSector(const VInt3& position, const VInt3& forward, VInt radius, const VFactor& degree,
                           const VInt3& center);
    /// Circle test in the x-z plane, the radius included.
    static bool isInCircle(const VInt3& position, VInt radius, const VInt3& center);

    /// Usable as a target: present, of the id when one is given, not destroyed, not dead.
    static bool IsEntityValide(const IEntity* ent, std::int32_t ent_id);
    /// Whether units of the kind can be attacked.
    static bool IsAttackableEntityType(emEntityType type);
    /// Live attackable enemies of a group strictly within dist (x-z) of pos; true when any was found.
    static bool GetNearbyEnemies(const VInt3& pos, std::int32_t dist, std::int32_t bulletGroup,
                                 std::vector<IEntity*>& list);
    /// Entities whose kind has its bit (kind AND 31) set in type_bit.
    static std::int32_t GetEntityCount(const std::vector<IEntity*>* entities, std::int32_t type_bit);

    /// Appends every painted cell of the square of half-size dist cells around the cell under center.
    static void FindCellsInRange(const VInt3& center, std::int32_t dist,
                                 std::vector<const BrushGrid::GridData*>& cells);
    /// Whether a building of a size fits around cell (x_grid, y_grid).
    static bool IsValidBuildingGrid(std::int32_t x_grid, std::int32_t y_grid, std::int32_t size,
                                    const IEntity* building);
    /// A random walkable point within size of pos (20 tries), else pos.
    static VInt3 GetAroundPosition(std::int32_t size, const VInt3& pos);
    /// The centre of a random empty walkable cell around a building's footprint, else zero (also for the
    /// no-cell value kNoneId of a unit off the grid).
    static VInt3 GetBuildingAroundPosition(std::int32_t size, std::int32_t x_grid, std::int32_t y_grid);
    /// A random point in the cell under pos.
    static VInt3 GetCellRandomPosition(const VInt3& pos);
    /// A random point in a circle (always four draws).
    static VInt3 RandomPosInCircle(const VInt3& center, VInt radius);

    /// Appends the entries of a drop-list cell ("id+count[+probability]|...").
    static void ParseDropItems(std::string_view info, std::vector<ZEL::DropConfig>& items);
    /// Numbers of a separated text; none for an empty text; stops at the first piece that is no number.
    static std::optional<std::vector<std::int32_t>> ParseInts(std::string_view str, char spliter);
    static std::optional<std::vector<std::int64_t>> ParseLongs(std::string_view str, char spliter);
    /// Exactly three numbers as a position in mm, else zero.
    static VInt3 ParseVInt3(std::string_view str, char spliter);
    static std::vector<VInt3> ParseVInt3List(std::string_view str, char spliter0, char spliter1);

    static VInt Rad2Deg(VInt rad);
    static VInt Deg2Rad(VInt angle);
    static VInt3 ProjectVectorOnPlane(const VInt3& planeNormal, const VInt3& vector);
    /// Animation frames at a speed (per mille) and frame rate to milliseconds; 0 for a zero speed or rate.
    static std::int32_t ConvertFrame2MS(std::int32_t frame, std::int32_t speed, std::int32_t frameRate);

    /// Level-row experience to every enemy that receives experience within gridRange cells of center.
    static void DeadAreaExp(std::int64_t templateId, std::int32_t group, std::int64_t level,
                            const VInt3& center, std::int32_t gridRange);
    /// Creates, places and registers a map item; null when no item can be made.
    static IEntity* SpawPickableItem(const VInt3& pos, std::int64_t item_cfg_id, std::int64_t count,
                                     std::int32_t owner_id);
    /// Gives a unit a random patrol through its own cell and up to two drawn cells: the wander behaviour
    /// when a cell was drawn, else the stand behaviour (both through the installed wander giver).
    static void SetRandomWander(IEntity* actor);
    /// Hands a unit its behaviour: wander along the route, or stand when the route is null. The battle units
    /// install it, as the behaviours live above the space.
    using WanderGiver = std::function<void(IEntity* actor, const std::vector<VInt3>* route)>;
    static void SetWanderGiver(WanderGiver giver);

private:
    /// Appends the first of up to 10 drawn cell ids (column, then row) not yet in the list.
    static void FindRandomPoint(const GridManager& grid, std::vector<std::int32_t>& filterIds);
    static void FilterEntityList(const VInt3& pos, const std::vector<IEntity*>& actors,
                                 std::vector<IEntity*>& list, std::int32_t bulletGroup, std::int32_t dist);
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleTool, "BattleDll.BattleTool");
