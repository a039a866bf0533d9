#!/usr/bin/env python3
"""Writes the first campaign stage from its map of walkable cells (content/navmesh/pass_stage1.txt):

  content/scenes/pass_stage1.json     the stage scene: the painted grid (one 2 m cell per character)
  content/mapconfig/pass_stage1.json  the map configuration object: the hero anchor, the wave spawn
                                      positions, the tower seats, a marker for every campaign building
                                      (the mines with their resource points) and the wild groups with
                                      their monster groups and drop lists

The campaign reads every marker's world position, so the markers carry only their ids and own fields.
Cells, transforms and the JSON layout follow the shared helpers of tools/battle-map/battle_map.py. Run it
again after changing the map or a marker.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "battle-map"))

from battle_map import CELL, check_walkable, drops_and_groups, grid, read_cells, transform, write  # noqa: E402

CELLS = "content/navmesh/pass_stage1.txt"

# The heroes gather in the middle of the base, behind the wall.
HERO_ANCHOR = (9, 10)
# Wave monsters appear within -2 .. +1 units of a spawn position (ids in the order the waves use them).
SPAWN_POINTS = [{"id": 1, "cell": (27, 13)}, {"id": 2, "cell": (28, 10)}, {"id": 3, "cell": (27, 7)}]
# Tower seats in front of the base; a tower takes a free seat at random.
TOWER_SEATS = [{"id": 1, "cell": (13, 13)}, {"id": 2, "cell": (13, 7)}, {"id": 3, "cell": (15, 11)},
               {"id": 4, "cell": (15, 9)}]
# One marker per campaign building row; the mines gather at a resource point of their own.
BUILDINGS = [
    {"id": 1, "row": 7008, "cell": (12, 10)},                        # wall, across the way in
    {"id": 2, "row": 7006, "cell": (6, 13)},                         # knights' altar
    {"id": 3, "row": 7007, "cell": (6, 7)},                          # archers' altar
    {"id": 4, "row": 7004, "cell": (3, 11), "res_point": (2, 16)},   # gold mine
    {"id": 5, "row": 7005, "cell": (3, 8), "res_point": (3, 3)},     # gem mine
]
# Wild groups, spawned one every 2 s in this order; levels are the stage id plus MIN .. MAX.
WILD_GROUPS = [
    {"id": 1, "cell": (20, 16), "group": "wolf_pack", "min": 0, "max": 1},
    {"id": 2, "cell": (20, 3), "group": "raiders", "min": 1, "max": 2},
]
# Monster groups: (small monster row, level, drop list or None); wild monsters take the marker's levels.
GROUPS = {
    "wolf_pack": [(3003, 1, "wolf_drops"), (3003, 1, None)],
    "raiders": [(3004, 1, "raider_drops"), (3001, 1, None)],
}
# Drop lists: (item row, count, chance per mille).
DROPS = {
    "wolf_drops": [(4001, 1, 1000), (4002, 1, 500)],
    "raider_drops": [(4001, 2, 1000), (4013, 1, 200)],
}
TO_WAVES = (1.0, 0.0)


def check_around(walkable, cell, low, high, what):
    """Every cell an offset of low .. high units (inclusive) from the cell's centre can reach is walkable."""
    centre_x = cell[0] * CELL + CELL / 2
    centre_z = cell[1] * CELL + CELL / 2
    for x in (centre_x + low, centre_x + high):
        for z in (centre_z + low, centre_z + high):
            check_walkable(walkable, (int(x // CELL), int(z // CELL)), what)


def marker(name, cell, facing, kind, fields):
    return {"name": name, "id": name, "transform": transform(cell, facing),
            "components": [{"type": kind, "fields": fields}]}


def scene(width, height, walkable):
    return {"objects": [grid(width, height, walkable)]}


def map_config(walkable):
    children = drops_and_groups(DROPS, GROUPS)
    check_around(walkable, HERO_ANCHOR, -1, 1, "hero anchor")
    children.append(marker("hero_anchor", HERO_ANCHOR, TO_WAVES, "ZEL.PassActorSpawPoint", {"m_MapConfigId": 1}))
    for point in SPAWN_POINTS:
        check_around(walkable, point["cell"], -2, 1, f"spawn position {point['id']}")
        children.append(marker(f"spawn_{point['id']}", point["cell"], (-1.0, 0.0), "ZEL.PassSpawPoint",
                               {"m_MapConfigId": point["id"]}))
    for seat in TOWER_SEATS:
        check_walkable(walkable, seat["cell"], f"tower seat {seat['id']}")
        children.append(marker(f"tower_seat_{seat['id']}", seat["cell"], TO_WAVES, "ZEL.PassTowerSpawPoint",
                               {"m_MapConfigId": seat["id"]}))
    for building in BUILDINGS:
        check_walkable(walkable, building["cell"], f"building {building['row']}")
        fields = {"m_MapConfigId": building["id"], "m_BuildingCfgId": building["row"]}
        kind = "ZEL.PassBuildingSpawPoint"
        if "res_point" in building:
            check_walkable(walkable, building["res_point"], f"resource point of {building['row']}")
            point_name = f"res_point_{building['row']}"
            children.append({"name": point_name, "id": point_name,
                             "transform": transform(building["res_point"], TO_WAVES)})
            fields["m_ResPoint"] = {"ref": point_name}
            kind = "ZEL.PassWorkerBuildingSpawPoint"
        children.append(marker(f"building_{building['row']}", building["cell"], TO_WAVES, kind, fields))
    for wild in WILD_GROUPS:
        check_around(walkable, wild["cell"], -1, 1, f"wild group {wild['id']}")
        children.append(marker(f"wild_{wild['id']}", wild["cell"], (-1.0, 0.0), "ZEL.PassWildMonsterSpawPoint", {
            "m_MapConfigId": wild["id"], "m_MonsterDatas": {"ref": wild["group"]},
            "m_MinLevel": wild["min"], "m_MaxLevel": wild["max"]}))
    return {"name": "pass_stage1_config", "components": [{"type": "ZEL.MapConfig"}], "children": children}


def main():
    width, height, walkable = read_cells(CELLS)
    write("content/scenes/pass_stage1.json", scene(width, height, walkable))
    write("content/mapconfig/pass_stage1.json", map_config(walkable))


if __name__ == "__main__":
    main()
