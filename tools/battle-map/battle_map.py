"""What the battle-map generators share: the reader of a map of walkable cells, the spawn point fields and
transforms, the painted grid, the monster group and drop list objects, the tower points, and the JSON writer.

Grid column X is the character's column, grid row Y counts up from the last line (north is up), so cell
(X, Y) covers x in [2X, 2X + 2] m and z in [2Y, 2Y + 2] m.
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CELL = 2  # metres per cell


def read_cells(path):
    """The map of walkable cells at the path (from the root): width, height and cell -> walkable."""
    rows = [line.rstrip("\n") for line in (ROOT / path).read_text().splitlines()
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


def grid(width, height, walkable):
    """The scene's painted grid object, one 2 m cell per character."""
    columns = []
    for x in range(width):
        columns.append({"m_Col": [{"X": x, "Y": y, "LBY": 0, "LTY": 0, "RBY": 0, "RTY": 0,
                                   "Attr": 1 if walkable[(x, y)] else 0} for y in range(height)]})
    return {"name": "BattleGrid", "components": [{"type": "BrushGrid", "fields": {
        "m_XCount": width, "m_YCount": height, "m_SizeFactor": 100, "m_GridSize": CELL * 100,
        "m_GridXStart": 0, "m_GridYStart": 0, "m_GridColDatas": columns}}]}


def drops_and_groups(drops, groups):
    """The drop list objects, then the monster group objects (entries: row, level, drop list or None)."""
    children = []
    for name, entries in drops.items():
        children.append({"name": name, "id": name, "components": [{"type": "ZEL.DropItemConfig", "fields": {
            "m_MonsterDropConfigs": [{"m_ItemCfgId": i, "m_ItemCount": c, "m_Probability": p}
                                     for i, c, p in entries]}}]})
    for name, entries in groups.items():
        monsters = []
        for row, level, drops_name in entries:
            monster = {"m_MonsterCfgId": row, "m_MonsterLevel": level}
            if drops_name:
                monster["m_DropItemConfig"] = {"ref": drops_name}
            monsters.append(monster)
        children.append({"name": name, "id": name, "components": [
            {"type": "ZEL.SpawMonsterGroupConfig", "fields": {"m_MonsterCfgs": monsters}}]})
    return children


def towers(walkable, entries, facing):
    """The guard tower points, every one facing the same way."""
    children = []
    for tower in entries:
        check_walkable(walkable, tower["cell"], f"tower {tower['id']}")
        children.append({"name": f"guard_tower_{tower['id']}", "id": f"tower_{tower['id']}",
                         "transform": transform(tower["cell"], facing),
                         "components": [{"type": "ZEL.GuardTowerSpawPoint", "fields": {
                             **point_fields(tower["cell"], facing, tower["id"], 4, 1),
                             "m_TowerCfgId": tower["row"], "m_Level": tower["level"]}}]})
    return children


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
