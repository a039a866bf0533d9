#!/usr/bin/env python3
"""Writes the master-match map from its map of walkable cells (content/navmesh/master_battle.txt):

  content/scenes/master_battle.json     the battle scene: the painted grid (one 2 m cell per character)
  content/mapconfig/master_battle.json  the map configuration object: the boss's main well, its wells with
                                        their monster groups and drop lists, the towers and the players'
                                        point, with the integer fields the spawner reads

Cells, points and the JSON layout follow the main-match generator (tools/chess-map/chess_map.py), whose
helpers this script uses. Run it again after changing the map or a point.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools/chess-map"))

from chess_map import CELL, centre, check_walkable, mm, point_fields, transform, write  # noqa: E402

CELLS = "content/navmesh/master_battle.txt"

# The boss waits in the north-east; the players come from the south-west.
MAIN_WELL = {"cell": (30, 23), "row": 7001, "unseal": 60000}
WELLS = [
    {"cell": (14, 8), "row": 7002, "level": 1, "group": "raiders", "unseal": 20000, "interval": 15000},
    {"cell": (22, 13), "row": 7002, "level": 2, "group": "raiders", "unseal": 30000, "interval": 15000},
    {"cell": (27, 18), "row": 7002, "level": 3, "group": "brutes", "unseal": 40000, "interval": 20000},
]
TOWERS = [
    {"id": 101, "cell": (25, 22), "row": 6001, "level": 1},
    {"id": 102, "cell": (30, 18), "row": 6003, "level": 1},
]
# Every push hero stands on the first point; the second is authored but not read in this mode.
PLAYER_POINTS = [(11, 8), (4, 4)]
# Monster groups: (small monster row, level, drop list or None); a well draws one entry per monster.
GROUPS = {
    "raiders": [(3001, 1, None), (3002, 1, None), (3004, 2, "raider_drops")],
    "brutes": [(3001, 2, None), (3004, 2, "raider_drops")],
}
DROPS = {
    "raider_drops": [(4001, 1, 1000), (4003, 1, 400)],
}


def read_cells():
    rows = [line.rstrip("\n") for line in (ROOT / CELLS).read_text().splitlines()
            if line and not line.startswith(";")]
    height = len(rows)
    width = len(rows[0])
    walkable = {}
    for r, line in enumerate(rows):
        for x, char in enumerate(line):
            walkable[(x, height - 1 - r)] = char == "."
    return width, height, walkable


def scene(width, height, walkable):
    columns = []
    for x in range(width):
        columns.append({"m_Col": [{"X": x, "Y": y, "LBY": 0, "LTY": 0, "RBY": 0, "RTY": 0,
                                   "Attr": 1 if walkable[(x, y)] else 0} for y in range(height)]})
    grid = {"name": "BattleGrid", "components": [{"type": "BrushGrid", "fields": {
        "m_XCount": width, "m_YCount": height, "m_SizeFactor": 100, "m_GridSize": CELL * 100,
        "m_GridXStart": 0, "m_GridYStart": 0, "m_GridColDatas": columns}}]}
    return {"objects": [grid]}


def map_config(walkable):
    children = []
    to_players = (-1.0, -1.0)
    to_boss = (1.0, 1.0)

    for name, entries in DROPS.items():
        children.append({"name": name, "id": name, "components": [{"type": "ZEL.DropItemConfig", "fields": {
            "m_MonsterDropConfigs": [{"m_ItemCfgId": i, "m_ItemCount": c, "m_Probability": p}
                                     for i, c, p in entries]}}]})
    for name, entries in GROUPS.items():
        monsters = []
        for row, level, drops in entries:
            monster = {"m_MonsterCfgId": row, "m_MonsterLevel": level}
            if drops:
                monster["m_DropItemConfig"] = {"ref": drops}
            monsters.append(monster)
        children.append({"name": name, "id": name, "components": [
            {"type": "ZEL.SpawMonsterGroupConfig", "fields": {"m_MonsterCfgs": monsters}}]})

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
    for tower in TOWERS:
        check_walkable(walkable, tower["cell"], f"tower {tower['id']}")
        children.append({"name": f"guard_tower_{tower['id']}", "id": f"tower_{tower['id']}",
                         "transform": transform(tower["cell"], to_players),
                         "components": [{"type": "ZEL.GuardTowerSpawPoint", "fields": {
                             **point_fields(tower["cell"], to_players, tower["id"], 4, 1),
                             "m_TowerCfgId": tower["row"], "m_Level": tower["level"]}}]})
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
    width, height, walkable = read_cells()
    write("content/scenes/master_battle.json", scene(width, height, walkable))
    write("content/mapconfig/master_battle.json", map_config(walkable))


if __name__ == "__main__":
    main()
