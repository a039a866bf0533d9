#!/usr/bin/env python3
"""Writes the main-match map from its map of walkable cells (content/navmesh/chess_battle.txt):

  content/scenes/chess_battle.json     the battle scene: the painted grid (one 2 m cell per character, the
                                       same cells the navigation mesh is made from) and the lane waypoints
  content/mapconfig/chess_battle.json  the map configuration object: every spawn point, monster group and
                                       drop list, with the integer fields the spawners read

Cells and points follow the shared helpers of tools/battle-map/battle_map.py. Run it again after changing
the map or a point.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "battle-map"))

from battle_map import (centre, check_walkable, drops_and_groups, grid, mm, point_fields, read_cells,  # noqa: E402
                        towers, transform, write)

CELLS = "content/navmesh/chess_battle.txt"

# Guard side in the north-east, push side in the south-west.
MAIN_WELL = {"cell": (41, 41), "row": 7001, "level": 40}
WELLS = [{"cell": (38, 43), "row": 7002, "level": 1}, {"cell": (43, 38), "row": 7002, "level": 1}]
# Two towers on each lane, outer first: top (west edge, then north edge), middle, bottom (south edge, then
# east edge).
TOWERS = [
    {"id": 101, "cell": (4, 36), "row": 6001, "level": 1},
    {"id": 102, "cell": (24, 43), "row": 6002, "level": 1},
    {"id": 103, "cell": (24, 24), "row": 6001, "level": 1},
    {"id": 104, "cell": (32, 32), "row": 6003, "level": 1},
    {"id": 105, "cell": (36, 4), "row": 6001, "level": 1},
    {"id": 106, "cell": (43, 24), "row": 6002, "level": 1},
]
# On the ground in front of the main well where the soldiers of the three lanes stop to hit it.
GUARD_HEROES = [(36, 43), (43, 36), (37, 38), (38, 37), (35, 44)]
# Five camps: two on the top lane, one in the middle, two on the bottom lane; soldiers appear on the lane.
CAMPS = [
    {"cell": (3, 9), "soldiers": (3, 11), "hero": (4, 9), "towers": [101, 102], "wave": "lane_wave"},
    {"cell": (9, 9), "soldiers": (11, 11), "hero": (9, 10), "towers": [103, 104], "wave": "lane_wave"},
    {"cell": (9, 3), "soldiers": (11, 3), "hero": (10, 4), "towers": [105, 106], "wave": "lane_wave"},
    {"cell": (3, 6), "soldiers": (4, 12), "hero": (4, 6), "towers": [101, 102], "wave": "flank_wave"},
    {"cell": (6, 3), "soldiers": (12, 4), "hero": (6, 4), "towers": [105, 106], "wave": "flank_wave"},
]
# Monster groups: (small monster row, level, drop list or None), in spawn order.
GROUPS = {
    "lane_wave": [(3001, 1, None), (3001, 1, None), (3002, 1, None)],
    "flank_wave": [(3001, 1, None), (3002, 1, None)],
    "wolves": [(3003, 1, "wolf_drops"), (3003, 1, "wolf_drops")],
    "goblin": [(3004, 2, "goblin_drops")],
}
# Drop lists: (item row, count, chance per cent); each entry is drawn on its own. The wolves bring the
# pick-one-of-three item, the goblins the clone item.
DROPS = {
    "wolf_drops": [(4001, 1, 100), (4012, 1, 80)],
    "goblin_drops": [(4003, 1, 60), (4007, 1, 30), (4013, 1, 50)],
}
WILD = [
    {"id": 201, "cell": (10, 28), "group": "wolves"},
    {"id": 202, "cell": (37, 19), "group": "wolves"},
    {"id": 203, "cell": (25, 38), "group": "goblin"},
    {"id": 204, "cell": (22, 9), "group": "goblin"},
]
# Waypoints along the three lanes, linked both ways.
WAYPOINTS = {
    "push_base": (6, 6), "top_1": (4, 24), "top_corner": (4, 43), "top_2": (24, 43),
    "mid_1": (16, 16), "mid_2": (30, 30), "bottom_1": (24, 4), "bottom_corner": (43, 4),
    "bottom_2": (43, 24), "guard_base": (40, 40),
}
LINKS = [("push_base", "top_1"), ("top_1", "top_corner"), ("top_corner", "top_2"), ("top_2", "guard_base"),
         ("push_base", "mid_1"), ("mid_1", "mid_2"), ("mid_2", "guard_base"), ("push_base", "bottom_1"),
         ("bottom_1", "bottom_corner"), ("bottom_corner", "bottom_2"), ("bottom_2", "guard_base")]


def scene(width, height, walkable):
    nodes = []
    for index, (name, cell) in enumerate(WAYPOINTS.items()):
        check_walkable(walkable, cell, f"waypoint {name}")
        p = centre(cell)
        neighbours = [b if a == name else a for a, b in LINKS if name in (a, b)]
        nodes.append({"name": f"waypoint_{name}", "id": f"wp_{name}",
                      "transform": {"position": list(p)},
                      "components": [{"type": "ZEL.WaypointIntNode", "fields": {
                          "m_MapConfigId": 301 + index, "positionX": mm(p[0]), "positionZ": mm(p[2]),
                          "neighbors": [{"ref": f"wp_{n}"} for n in neighbours]}}]})
    return {"objects": [grid(width, height, walkable), {"name": "Waypoints", "children": nodes}]}


def map_config(walkable):
    to_push = (-1.0, -1.0)
    to_guard = (1.0, 1.0)

    children = drops_and_groups(DROPS, GROUPS)
    check_walkable(walkable, MAIN_WELL["cell"], "main well")
    children.append({"name": "main_well", "id": "main_well",
                     "transform": transform(MAIN_WELL["cell"], to_push),
                     "components": [{"type": "ZEL.MainWellSpawPoint", "fields": {
                         **point_fields(MAIN_WELL["cell"], to_push, 1, 7, 1),
                         "m_BuildCfgId": MAIN_WELL["row"], "m_BuildLevel": MAIN_WELL["level"]}}]})
    for i, well in enumerate(WELLS):
        check_walkable(walkable, well["cell"], "well")
        children.append({"name": f"well_{i + 1}", "id": f"well_{i + 1}",
                         "transform": transform(well["cell"], to_push),
                         "components": [{"type": "ZEL.WellSpawPoint", "fields": {
                             **point_fields(well["cell"], to_push, 11 + i, 6, 1),
                             "m_BuildCfgId": well["row"], "m_BuildLevel": well["level"]}}]})
    children += towers(walkable, TOWERS, to_push)
    for i, cell in enumerate(GUARD_HEROES):
        check_walkable(walkable, cell, "guard hero point")
        children.append({"name": f"guard_hero_{i + 1}", "id": f"guard_hero_{i + 1}",
                         "transform": transform(cell, to_push),
                         "components": [{"type": "ZEL.GuardHeroSpawPoint", "fields": {
                             **point_fields(cell, to_push, 21 + i, 3, 1)}}]})
    for i, camp in enumerate(CAMPS):
        for key in ("cell", "soldiers", "hero"):
            check_walkable(walkable, camp[key], f"camp {i + 1} {key}")
        soldiers = centre(camp["soldiers"])
        hero = centre(camp["hero"])
        children.append({"name": f"push_camp_{i + 1}_soldiers", "id": f"camp_{i + 1}_soldiers",
                         "transform": {"position": list(soldiers)}})
        children.append({"name": f"push_camp_{i + 1}_hero", "id": f"camp_{i + 1}_hero",
                         "transform": {"position": list(hero)}})
        children.append({"name": f"push_camp_{i + 1}", "id": f"camp_{i + 1}",
                         "transform": transform(camp["cell"], to_guard),
                         "components": [{"type": "ZEL.PushCampSpawPoint", "fields": {
                             **point_fields(camp["cell"], to_guard, 31 + i, 1, 0),
                             "m_BuildCfgId": 7003, "m_Level": 1, "m_MonsterCfgs": {"ref": camp["wave"]},
                             "m_MonsterX": mm(soldiers[0]), "m_MonsterZ": mm(soldiers[2]),
                             "m_HeroX": mm(hero[0]), "m_HeroZ": mm(hero[2]),
                             "m_GuardTowerIds": camp["towers"],
                             "m_Monster": {"ref": f"camp_{i + 1}_soldiers"},
                             "m_Hero": {"ref": f"camp_{i + 1}_hero"},
                             "m_GuardTowers": [{"ref": f"tower_{t}"} for t in camp["towers"]]}}]})
    for wild in WILD:
        check_walkable(walkable, wild["cell"], f"wild monster point {wild['id']}")
        children.append({"name": f"wild_monster_{wild['id']}", "id": f"wild_{wild['id']}",
                         "transform": transform(wild["cell"], to_push),
                         "components": [{"type": "ZEL.WildMonsterSpawPoint", "fields": {
                             **point_fields(wild["cell"], to_push, wild["id"], 0, 99),
                             "m_MonsterCfgs": {"ref": wild["group"]}}}]})

    config = {
        "m_MainWell": {"ref": "main_well"},
        "m_GuardTowers": [{"ref": f"tower_{t['id']}"} for t in TOWERS],
        "m_GuardHeroes": [{"ref": f"guard_hero_{i + 1}"} for i in range(len(GUARD_HEROES))],
        "m_Wells": [{"ref": f"well_{i + 1}"} for i in range(len(WELLS))],
        "m_PushCamps": [{"ref": f"camp_{i + 1}"} for i in range(len(CAMPS))],
        "m_WildMonsters": [{"ref": f"wild_{w['id']}"} for w in WILD],
    }
    return {"name": "chess_battle_config",
            "components": [{"type": "ZEL.MapConfig"}, {"type": "ZEL.BRKMapConfig", "fields": config}],
            "children": children}


def main():
    width, height, walkable = read_cells(CELLS)
    write("content/scenes/chess_battle.json", scene(width, height, walkable))
    write("content/mapconfig/chess_battle.json", map_config(walkable))


if __name__ == "__main__":
    main()
