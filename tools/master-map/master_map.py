#!/usr/bin/env python3
"""Writes the master-match map from its map of walkable cells (content/navmesh/master_battle.txt):

  content/scenes/master_battle.json     the battle scene: the painted grid (one 2 m cell per character)
  content/mapconfig/master_battle.json  the map configuration object: the boss's main well, its wells with
                                        their monster groups and drop lists, the towers and the players'
                                        point, with the integer fields the spawner reads

Cells, points and the JSON layout follow the shared helpers of tools/battle-map/battle_map.py. Run it again after changing the map or a point.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "battle-map"))

from battle_map import (check_walkable, drops_and_groups, grid, point_fields, read_cells, towers,  # noqa: E402
                        transform, write)

CELLS = "content/navmesh/master_battle.txt"

# The boss waits in the middle of the field, where the heroes' ways across it meet; the players come from
# the south-west.
MAIN_WELL = {"cell": (22, 15), "row": 7001, "unseal": 60000}
WELLS = [
    {"cell": (14, 8), "row": 7002, "level": 1, "group": "raiders", "unseal": 20000, "interval": 15000},
    {"cell": (26, 23), "row": 7002, "level": 2, "group": "raiders", "unseal": 30000, "interval": 15000},
    {"cell": (29, 9), "row": 7002, "level": 3, "group": "brutes", "unseal": 40000, "interval": 20000},
]
TOWERS = [
    {"id": 101, "cell": (19, 12), "row": 6001, "level": 1},
    {"id": 102, "cell": (25, 18), "row": 6003, "level": 1},
]
# Every push hero stands on the first point; the second is authored but not read in this mode.
PLAYER_POINTS = [(11, 8), (4, 4)]
# Monster groups: (small monster row, level, drop list or None); a well draws one entry per monster.
GROUPS = {
    "raiders": [(3001, 1, None), (3002, 1, None), (3004, 2, "raider_drops")],
    "brutes": [(3001, 2, None), (3004, 2, "raider_drops")],
}
# Drop lists: (item row, count, chance per mille, as master monsters draw it); each entry is drawn on its own.
DROPS = {
    "raider_drops": [(4001, 1, 1000), (4003, 1, 400), (4012, 1, 300), (4013, 1, 300)],
}


def scene(width, height, walkable):
    return {"objects": [grid(width, height, walkable)]}


def map_config(walkable):
    to_players = (-1.0, -1.0)
    to_boss = (1.0, 1.0)

    children = drops_and_groups(DROPS, GROUPS)
    check_walkable(walkable, MAIN_WELL["cell"], "main well")
    children.append({"name": "main_well", "id": "main_well",
                     "transform": transform(MAIN_WELL["cell"], to_players),
                     "components": [{"type": "ZEL.MainWellSpawPoint", "fields": {
                         **point_fields(MAIN_WELL["cell"], to_players, 1, 7, 1),
                         "m_BuildCfgId": MAIN_WELL["row"], "m_AutoUnsealTime": MAIN_WELL["unseal"]}}]})
    for i, well in enumerate(WELLS):
        check_walkable(walkable, well["cell"], "well")
        children.append({"name": f"well_{i + 1}", "id": f"well_{i + 1}",
                         "transform": transform(well["cell"], to_players),
                         "components": [{"type": "ZEL.WellSpawPoint", "fields": {
                             **point_fields(well["cell"], to_players, 11 + i, 6, 1),
                             "m_BuildCfgId": well["row"], "m_BuildLevel": well["level"],
                             "m_MonsterCfgs": {"ref": well["group"]}, "m_AutoUnsealTime": well["unseal"],
                             "m_PerSpawMonsterCount": 5, "m_SpawerInterval": well["interval"]}}]})
    children += towers(walkable, TOWERS, to_players)
    for i, cell in enumerate(PLAYER_POINTS):
        check_walkable(walkable, cell, "player point")
        children.append({"name": f"player_point_{i + 1}", "id": f"player_point_{i + 1}",
                         "transform": transform(cell, to_boss),
                         "components": [{"type": "ZEL.GuardHeroSpawPoint", "fields": {
                             **point_fields(cell, to_boss, 21 + i, 2, 0)}}]})

    config = {
        "m_MainWell": {"ref": "main_well"},
        "m_GuardTowers": [{"ref": f"tower_{t['id']}"} for t in TOWERS],
        "m_GuardHeroes": [{"ref": f"player_point_{i + 1}"} for i in range(len(PLAYER_POINTS))],
        "m_Wells": [{"ref": f"well_{i + 1}"} for i in range(len(WELLS))],
        "m_PushCamps": [],
        "m_WildMonsters": [],
    }
    return {"name": "master_battle_config",
            "components": [{"type": "ZEL.MapConfig"}, {"type": "ZEL.BRKMapConfig", "fields": config}],
            "children": children}


def main():
    width, height, walkable = read_cells(CELLS)
    write("content/scenes/master_battle.json", scene(width, height, walkable))
    write("content/mapconfig/master_battle.json", map_config(walkable))


if __name__ == "__main__":
    main()
