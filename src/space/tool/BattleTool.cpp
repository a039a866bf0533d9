/*
 * Static helpers for a running battle: hit tests, target searches, building and spawn positions,
 * config text parsing, unit conversion, area experience, item drops and wander routes. World
 * queries fetch the grid or registry from IBattle on each call, and each has its own answer for
 * when there is none. Positions and lengths are integers in thousandths, so a length becomes a
 * number of cells by dividing by the cell size and then by 1000. State kept between calls is
 * limited to the scratch list of the idle-cell search and the installed wander giver, without
 * which SetRandomWander does nothing.
 */
#include "space/tool/BattleTool.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "app/hotfix/HotFixSlot.h"
#include "config/CellParsing.h"
#include "config/tables/UnitTables.h"
#include "fixmath/IntMath.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {

/// Each painted cell of the square of `dist` cells each way around the cell holding `center`, column by
/// column; none outside the map.
template <typename Visit>
void ForEachCellInRange(const GridManager& grid, const VInt3& center, std::int32_t dist, Visit visit) {
    const BrushGrid::GridData* centre = grid.GetCell(center);
    if (centre == nullptr)
        return;
    // The square is 2 * dist + 1 cells wide: dist 2 looks at 25 cells, and a negative dist looks
    // at none.
    for (std::int32_t x = centre->X - dist; x <= centre->X + dist; ++x) {
        for (std::int32_t y = centre->Y - dist; y <= centre->Y + dist; ++y) {
            const BrushGrid::GridData* cell = grid.GetCell(x, y);
            if (cell != nullptr && cell->Attr != 0)
                visit(*cell);
        }
    }
}

// Scratch list of the non-re-entrant idle-cell search, made once.
std::vector<const BrushGrid::GridData*>& IdleCells() {
    // Contents survive from one search to the next, so the user must clear the list first; its
    // capacity is reused.
    static std::vector<const BrushGrid::GridData*> cells;
    return cells;
}

// A whole piece as a decimal integer of T's width, read by the same rule as a table cell.
template <typename T>
bool ParseNumber(std::string_view piece, T& value) {
    // Without this check, another T would silently take the 32-bit parser in the else branch
    // below.
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>);
    const std::optional<T> parsed = [piece] {
        if constexpr (std::is_same_v<T, std::int64_t>)
            return GameDll::ParseInt64Cell(piece);
        else
            return GameDll::ParseInt32Cell(piece);
    }();
    // On failure value keeps what the caller had in it.
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

// There are three outcomes: nullopt for empty text, the full list when each piece parses, and the
// numbers before the first bad piece otherwise. "7,8,x,9" split at commas logs an error and gives
// 7 and 8.
template <typename T>
std::optional<std::vector<T>> ParseNumbers(std::string_view str, char spliter) {
    if (str.empty()) {
        Engine::Debug::LogError("ParseInts str is null or empty");
        return std::nullopt;
    }
    std::vector<T> numbers;
    for (std::string_view piece : GameDll::SplitCellText(str, spliter)) {
        T value{};
        if (!ParseNumber(piece, value)) {
            Engine::Debug::LogError("ParseInts error,datas[i] is not a number");
            return numbers;
        }
        numbers.push_back(value);
    }
    return numbers;
}

// Callers divide by this, so a grid size of 0 is taken as 1.
std::int32_t CellSizeMetres(const GridManager* grid) {
    const std::int32_t size = grid->GetGridSize();
    return size == 0 ? 1 : size;
}

}  // namespace

bool BattleTool::isInRectangle(const VInt3& targetPos, const VInt3& rect_forward, VInt xDelta, VInt zDelta,
                               const VInt3& center) {
    const VFactor a = VInt3::AngleInt(rect_forward, targetPos - center);
    const std::int64_t d = VInt3::Distance2D(targetPos, center).i;
    const VFactor sine = IntMath::sin(a.nom, a.den);
    const VFactor cosine = IntMath::cos(a.nom, a.den);
    // Both denominators are divisors just below.
    if (sine.den == 0 || cosine.den == 0)
        return false;
    const std::int64_t lateral = 2 * d * sine.nom * 1000 / sine.den;
    const std::int64_t ahead = 2 * d * cosine.nom * 1000 / cosine.den;
    return lateral <= xDelta.i && ahead <= zDelta.i;
}

// The cheap distance test comes first. The angle test then allows half of degree on either side of
// forward, with both angles in radians.
bool BattleTool::isInSector(const VInt3& position, const VInt3& forward, VInt radius, const VFactor& degree,
                            const VInt3& center) {
    if (VInt3::Distance2D(position, center).i > radius.i)
        return false;
    // Doubling the denominator halves the angle without rounding: 90/1 becomes 90/2, which is 45
    // degrees per side.
    const VFactor half(degree.nom, degree.den * 2);
    return VInt3::AngleInt(forward, position - center) <= IntMath::Deg2Rad(half);
}

// A point exactly on the edge is inside, unlike in FilterEntityList, where the distance must be
// strictly smaller.
bool BattleTool::isInCircle(const VInt3& position, VInt radius, const VInt3& center) {
    return VInt3::Distance2D(position, center).i <= radius.i;
}

// An ent_id of 0 skips the identity check. Any other value must match the object's present id, so
// a kept pointer paired with a different id is rejected.
bool BattleTool::IsEntityValide(const IEntity* ent, std::int32_t ent_id) {
    TM_HOTFIX_SLOT(BattleDll::BattleTool, IsEntityValide, nullptr, ent, ent_id);
    if (ent == nullptr)
        return false;
    if (ent_id != 0 && ent->GetId() != ent_id)
        return false;
    return !ent->IsDestroy() && !ent->IsDead();
}

// Kinds are attackable only when listed here. FilterEntityList depends on this, so a new kind
// stays out of GetNearbyEnemies until it is added.
bool BattleTool::IsAttackableEntityType(emEntityType type) {
    TM_HOTFIX_SLOT(BattleDll::BattleTool, IsAttackableEntityType, nullptr, type);
    switch (type) {
        case em_EntityType_Actor:
        case em_EntityType_PassTower:
        case em_EntityType_PassMonster:
        case em_EntityType_PassMonsterHero:
        case em_EntityType_PassWildMonster:
        case em_EntityType_PushHero:
        case em_EntityType_GuardHero:
        case em_EntityType_PushMonster:
        case em_EntityType_GuardTower:
        case em_EntityType_WildMonster:
        case em_EntityType_MasterWell:
        case em_EntityType_MasterMainWell:
        case em_EntityType_MasterHero:
        case em_EntityType_MasterMonster:
            return true;
        default:
            return false;
    }
}

// Appends without clearing, because GetNearbyEnemies calls it once per grid bucket with the same
// list. Members of bulletGroup are left out, and the range is exclusive: with dist 5000, a target
// at 4999 is taken and one at 5000 is not.
void BattleTool::FilterEntityList(const VInt3& pos, const std::vector<IEntity*>& actors,
                                  std::vector<IEntity*>& list, std::int32_t bulletGroup, std::int32_t dist) {
    for (IEntity* actor : actors) {
        if (actor == nullptr || !IsAttackableEntityType(actor->GetObjectType()))
            continue;
        if (!IsEntityValide(actor, 0) || actor->GetGroup() == bulletGroup)
            continue;
        if (VInt3::Distance2D(pos, actor->GetPosition()).i < dist)
            list.push_back(actor);
    }
}

bool BattleTool::GetNearbyEnemies(const VInt3& pos, std::int32_t dist, std::int32_t bulletGroup,
                                  std::vector<IEntity*>& list) {
    // Clearing comes before the registry check, so a false return also leaves the list empty.
    list.clear();
    const ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return false;
    const std::vector<IEntity*>& creatures = registry->GetCreatures();
    const GridManager* grid = IBattle::RunningGrid();
    const BrushGrid::GridData* centre = grid ? grid->GetCell(pos) : nullptr;
    // With fewer than 20 creatures, or a position off the grid, every creature is tested directly.
    // Both branches use the same filter, but the order of the hits may differ, since one follows
    // the buckets and the other the registry.
    if (grid != nullptr && centre != nullptr && creatures.size() >= 20) {
        // The extra cell makes up for the truncated divisions and for pos lying anywhere within
        // its cell. With dist 4500 and cell size 2: 4500 / 2 = 2250, / 1000 = 2, + 1 = 3 cells.
        // The filter still checks the exact distance.
        const std::int32_t r = (dist / CellSizeMetres(grid)) / 1000 + 1;
        grid->ForEachEntity(centre->X - r, centre->X + r, centre->Y - r, centre->Y + r,
                            [&](const GridEntity& bucket) {
                                if (!bucket.GetEntities().empty())
                                    FilterEntityList(pos, bucket.GetEntities(), list, bulletGroup, dist);
                            });
    } else {
        FilterEntityList(pos, creatures, list, bulletGroup, dist);
    }
    return !list.empty();
}

// type_bit is a mask with one bit per kind: a mask of 6 (bits 1 and 2) counts entities of kinds 1
// and 2. Null entries are skipped.
std::int32_t BattleTool::GetEntityCount(const std::vector<IEntity*>* entities, std::int32_t type_bit) {
    TM_HOTFIX_SLOT(BattleDll::BattleTool, GetEntityCount, nullptr, entities, type_bit);
    if (entities == nullptr)
        return 0;
    std::int32_t count = 0;
    for (const IEntity* entity : *entities) {
        if (entity == nullptr)
            continue;
        // Masking with 31 keeps the shift within 32 bits, so kinds 32 apart share a bit: 3 and 35
        // both test bit 3.
        const std::int32_t bit = static_cast<std::int32_t>(entity->GetObjectType()) & 31;
        if ((type_bit & (1 << bit)) != 0)
            ++count;
    }
    return count;
}

// Appends to cells without clearing it. The pointers refer to the grid's own cells, so they are
// not the caller's to free. Cells with any non-zero Attr count here, while the placement searches
// below accept only Attr 1.
void BattleTool::FindCellsInRange(const VInt3& center, std::int32_t dist,
                                  std::vector<const BrushGrid::GridData*>& cells) {
    if (const GridManager* grid = IBattle::RunningGrid())
        ForEachCellInRange(*grid, center, dist,
                           [&](const BrushGrid::GridData& cell) { cells.push_back(&cell); });
}

// Each cell of the footprint must exist, have Attr 1 and hold no building other than the one
// passed in. Without a running grid every place is accepted.
bool BattleTool::IsValidBuildingGrid(std::int32_t x_grid, std::int32_t y_grid, std::int32_t size,
                                     const IEntity* building) {
    TM_HOTFIX_SLOT(BattleDll::BattleTool, IsValidBuildingGrid, nullptr, x_grid, y_grid, size, building);
    const GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return true;
    // Half-width in cells, rounded down: size 2500 with cell size 2 gives 1250 / 1000 = 1, so 3 by
    // 3 cells are checked.
    const std::int32_t k = (size / CellSizeMetres(grid)) / 1000;
    for (std::int32_t x = x_grid - k; x <= x_grid + k; ++x) {
        for (std::int32_t y = y_grid - k; y <= y_grid + k; ++y) {
            const BrushGrid::GridData* cell = grid->GetCell(x, y);
            if (cell == nullptr || cell->Attr != 1)
                return false;
            const GridEntity* bucket = grid->GetEntity(x, y);
            if (bucket == nullptr)
                continue;
            const auto& buildings = bucket->GetBuildings();
            if (buildings.empty())
                continue;
            // Finding only the given building is fine, so it can be tested against cells it
            // already occupies.
            if (buildings.size() != 1 || buildings.front() != building)
                return false;
        }
    }
    return true;
}

// Draws points from a square reaching size each way until one lies on a cell with Attr 1. After 20
// misses it returns pos itself, without checking that cell. The height of pos is kept.
VInt3 BattleTool::GetAroundPosition(std::int32_t size, const VInt3& pos) {
    const GridManager* grid = IBattle::RunningGrid();
    for (std::int32_t attempt = 0; attempt < 20; ++attempt) {
        const std::int32_t dx = ZRandom::Random(-size, size);
        const std::int32_t dz = ZRandom::Random(-size, size);
        const VInt3 candidate(pos.x + dx, pos.y, pos.z + dz);
        // With no grid to test against, the first draw is taken.
        if (grid == nullptr)
            return candidate;
        const BrushGrid::GridData* cell = grid->GetCell(candidate);
        if (cell != nullptr && cell->Attr == 1)
            return candidate;
    }
    return pos;
}

// Picks a random idle cell from a band two cells wide around the building's footprint and returns
// that cell's position. VInt3::zero means there was nothing to pick.
VInt3 BattleTool::GetBuildingAroundPosition(std::int32_t size, std::int32_t x_grid, std::int32_t y_grid) {
    const GridManager* grid = IBattle::RunningGrid();
    // A unit off the grid has no cell (kNoneId) to search around.
    if (grid == nullptr || x_grid == kNoneId || y_grid == kNoneId)
        return VInt3::zero;
    const std::int32_t k = (size / CellSizeMetres(grid)) / 1000;
    auto& cells = IdleCells();
    cells.clear();
    for (std::int32_t x = x_grid - k - 2; x <= x_grid + k + 2; ++x) {
        for (std::int32_t y = y_grid - k - 2; y <= y_grid + k + 2; ++y) {
            // Skips the footprint itself. With k = 1 the loops span 7 by 7 cells and 3 by 3 are
            // left out, so 40 candidates remain.
            if (std::abs(x - x_grid) <= k && std::abs(y - y_grid) <= k)
                continue;
            const BrushGrid::GridData* cell = grid->GetCell(x, y);
            if (cell == nullptr || cell->Attr != 1)
                continue;
            const GridEntity* bucket = grid->GetEntity(x, y);
            // A cell without a bucket counts as idle, just like one whose bucket is empty.
            if (bucket == nullptr || bucket->GetEntities().empty())
                cells.push_back(cell);
        }
    }
    // Must precede the draw, whose upper bound would otherwise be -1.
    if (cells.empty())
        return VInt3::zero;
    const std::int32_t index = ZRandom::Random(0, static_cast<std::int32_t>(cells.size()) - 1);
    return grid->GetCellPos(cells[static_cast<std::size_t>(index)]);
}

// Off the grid, pos comes back unchanged. On it, the result is up to 500 from the cell's position
// on each axis, whatever the cell size, and its height is 0.
VInt3 BattleTool::GetCellRandomPosition(const VInt3& pos) {
    const GridManager* grid = IBattle::RunningGrid();
    const BrushGrid::GridData* cell = grid ? grid->GetCell(pos) : nullptr;
    if (cell == nullptr)
        return pos;
    const VInt3 centre = grid->GetCellPos(cell);
    const std::int32_t dx = ZRandom::Random(-500, 500);
    const std::int32_t dz = ZRandom::Random(-500, 500);
    return VInt3(centre.x + dx, 0, centre.z + dz);
}

VInt3 BattleTool::RandomPosInCircle(const VInt3& center, VInt radius) {
    // The angle is in hundredths of a radian, 0 to 1.57, about a quarter turn. The two random
    // signs below mirror the point into the other quadrants.
    const std::int32_t angle = ZRandom::Random(0, 157);
    // The radius is drawn evenly, not the area, so points gather towards the center.
    const std::int64_t r = ZRandom::Random(0, radius.i);
    const std::int64_t signX = ZRandom::Random(0, 1) == 0 ? -1 : 1;
    const std::int64_t signZ = ZRandom::Random(0, 1) == 0 ? -1 : 1;
    const VFactor cosine = IntMath::cos(angle, 100);
    const VFactor sine = IntMath::sin(angle, 100);
    const auto x = static_cast<std::int32_t>(IntMath::Divide(signX * r * cosine.nom, cosine.den));
    const auto z = static_cast<std::int32_t>(IntMath::Divide(signZ * r * sine.nom, sine.den));
    return center + VInt3(x, 0, z);
}

// Entries are separated by '|' and their fields by '+': item id, count and an optional
// probability. "101+2+50|102+1" yields two drops, the second keeping DropConfig's own default
// probability. Fields after the third are ignored, and a bad entry is logged and skipped while the
// rest are kept.
void BattleTool::ParseDropItems(std::string_view info, std::vector<ZEL::DropConfig>& items) {
    if (info.empty())
        return;
    for (std::string_view entry : GameDll::SplitCellText(info, '|')) {
        const std::vector<std::string_view> parts = GameDll::SplitCellText(entry, '+');
        // A fresh record per entry keeps a half-parsed one from leaking values into the next.
        ZEL::DropConfig drop;
        if (parts.size() < 2 || !ParseNumber(parts[0], drop.m_ItemCfgId) ||
            !ParseNumber(parts[1], drop.m_ItemCount) ||
            (parts.size() > 2 && !ParseNumber(parts[2], drop.m_Probability))) {
            Engine::Debug::LogError("ParseDropItems: bad drop entry: " + std::string(entry));
            continue;
        }
        items.push_back(drop);
    }
}

std::optional<std::vector<std::int32_t>> BattleTool::ParseInts(std::string_view str, char spliter) {
    return ParseNumbers<std::int32_t>(str, spliter);
}

std::optional<std::vector<std::int64_t>> BattleTool::ParseLongs(std::string_view str, char spliter) {
    return ParseNumbers<std::int64_t>(str, spliter);
}

// Anything but three parsed numbers gives zero: "5,x,7" stops at x with one number and so fails
// the size test.
VInt3 BattleTool::ParseVInt3(std::string_view str, char spliter) {
    const auto numbers = ParseInts(str, spliter);
    if (!numbers || numbers->size() != 3)
        return VInt3::zero;
    return VInt3((*numbers)[0], (*numbers)[1], (*numbers)[2]);
}

// Each piece adds one entry, with zero for a piece that fails, so indexes still match the text.
std::vector<VInt3> BattleTool::ParseVInt3List(std::string_view str, char spliter0, char spliter1) {
    std::vector<VInt3> positions;
    for (std::string_view piece : GameDll::SplitCellText(str, spliter0))
        positions.push_back(ParseVInt3(piece, spliter1));
    return positions;
}

VInt BattleTool::Rad2Deg(VInt rad) {
    // The product is narrowed to 32 bits before the division, which limits rad.i to about 11.9
    // million either way.
    const std::int32_t scaled = static_cast<std::int32_t>(static_cast<std::int64_t>(rad.i) * 180);
    return VInt(
        static_cast<std::int32_t>(static_cast<std::int64_t>(scaled) * IntMath::PI.den / IntMath::PI.nom));
}

VInt BattleTool::Deg2Rad(VInt angle) {
    // Only whole degrees count: 90500 is converted as 90, giving about 1570.
    const VFactor radians = IntMath::Deg2Rad(angle.i / 1000);
    return VInt(static_cast<std::int32_t>(radians.nom * 1000 / radians.den));
}

VInt3 BattleTool::ProjectVectorOnPlane(const VInt3& planeNormal, const VInt3& vector) {
    return vector - planeNormal * VInt(VInt3::Dot(vector, planeNormal));
}

// Speed is in thousandths, so 1000 is normal pace; the factor 1000000 covers that scale and the
// milliseconds. 30 frames at speed 1000 and rate 30 give 1000 ms, and speed 2000 gives 500. A zero
// speed or rate returns 0 instead of dividing by it.
std::int32_t BattleTool::ConvertFrame2MS(std::int32_t frame, std::int32_t speed, std::int32_t frameRate) {
    TM_HOTFIX_SLOT(BattleDll::BattleTool, ConvertFrame2MS, nullptr, frame, speed, frameRate);
    if (speed == 0 || frameRate == 0)
        return 0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(frame) * 1000000 / speed / frameRate);
}

void BattleTool::DeadAreaExp(std::int64_t templateId, std::int32_t group, std::int64_t level,
                             const VInt3& center, std::int32_t gridRange) {
    const GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    const auto row = t_levelBean::GetConfig(templateId);
    if (!row) {
        Engine::Debug::LogError("DeadAreaExp: no t_levelBean row " + std::to_string(templateId));
        return;
    }
    // With base 100, 20 per level and level 3, this is 160. Each receiver gets the full amount; it
    // is not shared out.
    const std::int64_t exp = row->t_base_exp + level * row->t_level_exp;
    ForEachCellInRange(*grid, center, gridRange, [&](const BrushGrid::GridData& cell) {
        const GridEntity* bucket = grid->GetEntity(cell.X, cell.Y);
        if (bucket == nullptr)
            return;
        for (IEntity* entity : bucket->GetEntities()) {
            // The group passed in is the one that gains nothing; valid units of other groups gain
            // if they accept experience.
            if (IsEntityValide(entity, 0) && entity->GetGroup() != group && entity->IsReceiveExp())
                entity->AddExp(exp);
        }
    });
}

IEntity* BattleTool::SpawPickableItem(const VInt3& pos, std::int64_t item_cfg_id, std::int64_t count,
                                      std::int32_t owner_id) {
    ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return nullptr;
    IEntity* item = registry->NewItem(em_EntityType_Item);
    IMapItem* setters = item ? item->AsMapItem() : nullptr;
    if (setters == nullptr)
        return nullptr;
    // The id must be set before AddItem, which indexes the item by it. Drawing it after the null
    // checks means a failed creation uses up no id.
    item->SetId(registry->AssignClientId());
    setters->SetItemCfgId(item_cfg_id);
    setters->SetItemCount(count);
    setters->SetOwnerId(owner_id);
    setters->CreateItemRender(ItemResourceType);
    item->InitInstance();
    item->SetPosition(pos);
    if (IRenderObject* render = item->GetRender())
        render->SetShadowNone();
    // Registration comes last, once the item is fully set up. The registry owns it from here, so
    // the caller must not delete the returned pointer.
    registry->AddItem(item);
    return item;
}

namespace {
// A function-local static is built on first use, so a giver can be installed even during static
// initialisation.
BattleTool::WanderGiver& Giver() {
    static BattleTool::WanderGiver giver;
    return giver;
}
}  // namespace

// Replaces any earlier giver; an empty one turns SetRandomWander off.
void BattleTool::SetWanderGiver(WanderGiver giver) {
    Giver() = std::move(giver);
}

// Adds one random cell id not yet in filterIds, or nothing if all ten draws hit listed ids.
// Callers must compare the list size to tell.
void BattleTool::FindRandomPoint(const GridManager& grid, std::vector<std::int32_t>& filterIds) {
    constexpr std::int32_t kTries = 10;
    for (std::int32_t i = 0; i < kTries; ++i) {
        const std::int32_t x = ZRandom::Random(0, grid.GetXCount() - 1);
        const std::int32_t y = ZRandom::Random(0, grid.GetYCount() - 1);
        const std::int32_t id = grid.Convert2Id(x, y);
        if (std::find(filterIds.begin(), filterIds.end(), id) == filterIds.end()) {
            filterIds.push_back(id);
            return;
        }
    }
}

void BattleTool::SetRandomWander(IEntity* actor) {
    TM_HOTFIX_SLOT(BattleDll::BattleTool, SetRandomWander, nullptr, actor);
    GridManager* grid = IBattle::RunningGrid();
    if (actor == nullptr || grid == nullptr || !Giver())
        return;
    // The actor's own cell goes first, so it starts the route and neither draw can choose it
    // again. The list ends with one to three ids.
    std::vector<std::int32_t> cellIds{grid->GetCellId(actor->GetPosition())};
    FindRandomPoint(*grid, cellIds);
    FindRandomPoint(*grid, cellIds);
    // Neither draw found a new cell, so the giver is called with a null route.
    if (cellIds.size() <= 1) {
        Giver()(actor, nullptr);
        return;
    }
    std::vector<VInt3> route;
    std::vector<VInt3> leg;
    VInt3 previous;
    for (std::int32_t id : cellIds) {
        const BrushGrid::GridData* cell = grid->GetCell(id);
        if (cell == nullptr)
            continue;
        const VInt3 centre = grid->GetCellPos(cell);
        // The first cell found only starts the route. It also sets previous, so FindPath never
        // reads previous before it has a value.
        if (route.empty()) {
            route.push_back(centre);
        } else if (grid->FindPath(previous, centre, leg) && !leg.empty()) {
            route.insert(route.end(), leg.begin(), leg.end());
        }
        previous = centre;
    }
    // The route is a local variable, so the giver must copy whatever it needs after returning.
    Giver()(actor, &route);
}

}  // namespace BattleDll
