#!/usr/bin/env python3
"""Writes the main-match map from its map of walkable cells (content/navmesh/chess_battle.txt):

  content/scenes/chess_battle.json     the battle scene: the painted grid (one 2 m cell per character, the
                                       same cells the navigation mesh is made from) and the lane waypoints
  content/mapconfig/chess_battle.json  the map configuration object: every spawn point, monster group and
                                       drop list, with the integer fields the spawners read

Grid column X is the character's column, grid row Y counts up from the last line (north is up), so cell
(X, Y) covers x in [2X, 2X + 2] m and z in [2Y, 2Y + 2] m. Run it again after changing the map or a point.
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CELL = 2  # metres per cell

# Guard side in the north-east, push side in the south-west.
MAIN_WELL = {"cell": (41, 41), "row": 7001, "level": 1}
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
GUARD_HEROES = [(40, 44), (42, 44), (44, 44), (44, 42), (44, 40)]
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
    "wolves": [(3003, 1, "wolf_drops"), (3003, 1, None)],
    "goblin": [(3004, 2, "goblin_drops")],
}
DROPS = {
    "wolf_drops": [(4001, 1, 1000)],
    "goblin_drops": [(4003, 1, 600), (4007, 1, 300)],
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


def read_cells():
    rows = [line.rstrip("\n") for line in (ROOT / "content/navmesh/chess_battle.txt").read_text().splitlines()
            if line and not line.startswith(";")]
    height = len(rows)
    width = len(rows[0])
    walkable = {}
    for r, line in enumerate(rows):
        for x, char in enumerate(line):
            walkable[(x, height - 1 - r)] = char == "."
    return width, height, walkable


def centre(cell):
    """Cell centre in metres."""
    return (cell[0] * CELL + CELL / 2, 0.0, cell[1] * CELL + CELL / 2)


def mm(metres):
    return int(math.trunc(metres * 1000))


def point_fields(cell, facing, map_id=0, spaw_type=0, group=0):
    """The common spawn point fields, with the look-at point 1000 m ahead along the facing."""
    p = centre(cell)
    length = math.hypot(facing[0], facing[1])
    n = (facing[0] / length, 0.0, facing[1] / length)
    return {
        "m_MapConfigId": map_id, "m_SpawType": spaw_type, "m_Id": map_id, "m_Group": group,
        "m_X": mm(p[0]), "m_Y": mm(p[1]), "m_Z": mm(p[2]),
        "m_LookAtX": mm(p[0] + n[0] * 1000), "m_LookAtY": mm(p[1] + n[1] * 1000),
        "m_LookAtZ": mm(p[2] + n[2] * 1000),
    }


def transform(cell, facing):
    yaw = math.degrees(math.atan2(facing[0], facing[1]))
    return {"position": list(centre(cell)), "rotation": [0, round(yaw, 3), 0]}


def check_walkable(walkable, cell, what):
    if not walkable.get(cell, False):
        sys.exit(f"{what} at {cell} is not on a walkable cell")


def scene(width, height, walkable):
    columns = []
    for x in range(width):
        columns.append({"m_Col": [{"X": x, "Y": y, "LBY": 0, "LTY": 0, "RBY": 0, "RTY": 0,
                                   "Attr": 1 if walkable[(x, y)] else 0} for y in range(height)]})
    grid = {"name": "BattleGrid", "components": [{"type": "BrushGrid", "fields": {
        "m_XCount": width, "m_YCount": height, "m_SizeFactor": 100, "m_GridSize": CELL * 100,
        "m_GridXStart": 0, "m_GridYStart": 0, "m_GridColDatas": columns}}]}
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
    return {"objects": [grid, {"name": "Waypoints", "children": nodes}]}


def map_config(walkable):
    children = []
    to_push = (-1.0, -1.0)
    to_guard = (1.0, 1.0)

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
    for tower in TOWERS:
        check_walkable(walkable, tower["cell"], f"tower {tower['id']}")
        children.append({"name": f"guard_tower_{tower['id']}", "id": f"tower_{tower['id']}",
                         "transform": transform(tower["cell"], to_push),
                         "components": [{"type": "ZEL.GuardTowerSpawPoint", "fields": {
                             **point_fields(tower["cell"], to_push, tower["id"], 4, 1),
                             "m_TowerCfgId": tower["row"], "m_Level": tower["level"]}}]})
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


def write(path, value):
    """Indented JSON, with each grid column on one line."""
    columns = []

    def compact(node):
        if isinstance(node, dict):
            if "m_Col" in node:
                columns.append(json.dumps(node, separators=(",", ":")))
                return f"@column{len(columns) - 1}@"
            return {key: compact(item) for key, item in node.items()}
        if isinstance(node, list):
            return [compact(item) for item in node]
        return node

    text = json.dumps(compact(value), ensure_ascii=False, indent=1)
    for index, column in enumerate(columns):
        text = text.replace(f'"@column{index}@"', column)
    (ROOT / path).write_text(text + "\n")


def main():
    width, height, walkable = read_cells()
    write("content/scenes/chess_battle.json", scene(width, height, walkable))
    write("content/mapconfig/chess_battle.json", map_config(walkable))


if __name__ == "__main__":
    main()
