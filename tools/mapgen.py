#!/usr/bin/env python3
"""Lays out the conquest maps of assets/maps/ from the short descriptions below.

    tools/mapgen.py            # rewrites every map described here
    tools/mapgen.py scene14    # only the named ones
    tools/mapgen.py --check    # says which files differ from what would be written

A map is a title (what the menus call it), a list of bases and a list of links. A link "a-b" gives a route both ways,
"a>b" one way only; a link to an aerial base gives only the ground base's route to it
(aerial bases fly straight). Each route bends: its inner waypoints are pushed sideways off
the straight line, to the side that keeps them clear of other bases, and its last waypoint
is the target base's centre. The way back walks the same markers in reverse. The JSON files
are what the game reads; this script is only an authoring aid (python3, standard library).

It also writes the benchmark's battle, bench/maps/grid-200.json: a grid of bases far denser
than a map for playing (see GRIDS below), named like the maps: tools/mapgen.py bench-grid-200.
"""
import json
import math
import os
import sys

MAP_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "maps")
BENCH_MAP_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "maps")
HALF_W, HALF_H = 8.88, 5.0
# Waypoints stay clear of the clock at the top of the screen and of the edges.
X_LIMIT, Z_LOW, Z_HIGH = 8.3, -4.6, 4.0
CLEARANCE = 1.3  # how far a route keeps from the centres of the bases it passes


def B(node, side, pos, cap, pop, kind="ground", prod=None, fort=None):
    base = {"node": node, "side": side, "kind": kind, "position": list(pos), "capacity": cap,
            "population": pop}
    if prod is not None:
        base["productionSpeed"] = prod
    if fort is not None:
        base["fortification"] = fort
    return base


# --- The maps ----------------------------------------------------------------------------
# Sides: P player, N neutral, E enemy, O outlander.
SIDES = {"P": "player", "N": "neutral", "E": "enemy", "O": "outlander"}


def bases(rows):
    out = []
    for row in rows:
        node, side, x, z, cap, pop, *rest = row
        opts = dict(rest[0]) if rest else {}
        out.append(B(node, SIDES[side], (x, z), cap, pop, kind=opts.pop("kind", "ground"),
                     prod=opts.pop("prod", None), fort=opts.pop("fort", None)))
        assert not opts, opts
    return out


AIR = {"kind": "aerial"}

MAPS = {}

# Six bases: two lanes around a neutral aerial base in the middle.
MAPS["scene12"] = dict(
    title="Two lanes",
    bases=bases([
        (1, "P", -7.0, -2.0, 30, 12),
        (2, "N", -3.6, 2.0, 30, 6),
        (3, "N", -3.0, -3.4, 30, 6),
        (4, "N", 0.6, -0.4, 20, 8, AIR),
        (5, "N", 3.4, 2.6, 30, 6),
        (6, "E", 7.0, -1.0, 40, 24, {"prod": 1.4}),
    ]),
    links=["1-2", "1-3", "2-3", "2-4", "3-4", "2-5", "5-4", "5-6", "3-6"],
    commanders={"enemy": {"period": 3}},
)

# Seven bases: two enemy bases on the right, a fortified neutral keep in the middle.
MAPS["scene13"] = dict(
    title="The keep in the middle",
    bases=bases([
        (1, "P", -7.2, 0.0, 30, 14),
        (2, "N", -4.0, 2.8, 30, 5),
        (3, "N", -4.0, -2.8, 30, 5),
        (4, "N", 0.0, 0.0, 60, 8, {"fort": 2}),
        (5, "N", 2.6, 3.0, 30, 6),
        (6, "E", 6.8, 2.2, 40, 12),
        (7, "E", 5.0, -3.0, 40, 12),
    ]),
    links=["1-2", "1-3", "2-4", "3-4", "2-5", "4-5", "4-7", "5-6", "6-7", "3-7", "1-7"],
    commanders={"enemy": {"period": 4.5}},
)

# Eight bases: the outlanders arrive from the top; an aerial enemy base behind the lines.
MAPS["scene14"] = dict(
    title="The outlanders arrive",
    bases=bases([
        (1, "P", -7.2, -2.8, 30, 15),
        (2, "N", -4.2, 0.2, 30, 6),
        (3, "N", -1.2, -3.2, 30, 6),
        (4, "N", -0.6, 0.9, 30, 8, AIR),
        (5, "O", -2.6, 3.4, 40, 12),
        (6, "N", 2.8, -0.8, 30, 7),
        (7, "E", 6.6, 2.4, 40, 14),
        (8, "E", 6.2, -3.2, 30, 10, AIR),
    ]),
    links=["1-2", "1-3", "2-3", "2-5", "2-4", "3-4", "3-6", "5-4", "5-6", "6-4", "6-7", "6-8", "7-8"],
    commanders={"enemy": {"period": 4.5}, "outlanders": {"period": 5}},
)

# Nine bases: fortified enemy keeps, outlanders in the bottom right.
MAPS["scene15"] = dict(
    title="Fortified keeps",
    bases=bases([
        (1, "P", -7.4, 0.4, 30, 16),
        (2, "N", -4.6, 3.0, 30, 6),
        (3, "N", -4.4, -2.6, 30, 6),
        (4, "N", -1.4, 0.4, 40, 9, AIR),
        (5, "N", 1.4, 3.2, 30, 7),
        (6, "N", 1.2, -2.8, 30, 7),
        (7, "E", 4.4, 0.8, 50, 20, {"fort": 2, "prod": 1.3}),
        (8, "E", 7.4, 3.0, 40, 12),
        (9, "O", 6.8, -3.0, 40, 14),
    ]),
    links=["1-2", "1-3", "2-4", "3-4", "2-5", "3-6", "4-5", "4-6", "5-7", "6-7", "5-8", "7-8", "7-9", "6-9"],
    commanders={"enemy": {"period": 3.5, "wildSelectionChance": 0.25}, "outlanders": {"period": 4.5}},
)

# Eleven bases: three enemy bases, two outlander bases, two aerial bases in the middle.
MAPS["scene16"] = dict(
    title="Three fronts",
    bases=bases([
        (1, "P", -7.6, -0.4, 30, 16),
        (2, "N", -5.0, 2.6, 30, 6),
        (3, "N", -5.0, -3.2, 30, 6),
        (4, "N", -2.2, 0.0, 30, 8),
        (5, "O", -1.8, 3.4, 40, 12),
        (6, "N", -0.4, -3.0, 30, 8, AIR),
        (7, "N", 1.0, 1.0, 40, 10, {"fort": 2}),
        (8, "O", 2.8, -2.2, 40, 12, AIR),
        (9, "E", 4.4, 3.2, 40, 14),
        (10, "E", 7.2, 0.6, 60, 16, {"fort": 2, "prod": 1.2}),
        (11, "E", 6.2, -3.2, 30, 12),
    ]),
    links=["1-2", "1-3", "1-4", "2-4", "2-5", "3-4", "3-6", "4-5", "4-6", "4-7", "5-7", "5-9", "6-7",
           "7-8", "7-9", "7-10", "8-11", "9-10", "10-11", "6-8"],
    commanders={"enemy": {"period": 4}, "outlanders": {"period": 4.5}},
)

# Twelve bases: the enemy calls waves of backup troops.
MAPS["scene17"] = dict(
    title="Backup troops",
    bases=bases([
        (1, "P", -7.6, 2.2, 30, 10),
        (2, "N", -7.4, -2.6, 30, 4),
        (3, "N", -4.6, 0.0, 40, 8, {"fort": 2}),
        (4, "N", -3.8, 3.2, 30, 6),
        (5, "N", -3.6, -3.4, 30, 6),
        (6, "N", -1.2, 1.2, 30, 9, AIR),
        (7, "O", -0.6, -2.2, 50, 20, {"prod": 1.2}),
        (8, "N", 1.6, 3.3, 30, 8),
        (9, "N", 2.4, -0.4, 50, 10, {"fort": 2}),
        (10, "E", 5.0, 2.4, 50, 20, {"prod": 1.3}),
        (11, "E", 4.8, -3.2, 40, 14, AIR),
        (12, "E", 7.6, -0.2, 80, 40, {"fort": 2, "prod": 1.3}),
    ]),
    links=["1-4", "1-3", "2-3", "2-5", "3-4", "3-5", "3-6", "4-6", "4-8", "5-7", "6-7", "6-8", "6-9",
           "7-9", "7-11", "8-10", "9-10", "9-11", "9-12", "10-12", "11-12"],
    commanders={"enemy": {"period": 3, "wildSelectionChance": 0.25, "useNewWave": True, "waveStartDelay": 45,
                          "waveCooldown": 30, "waves": [20, 30]},
                "outlanders": {"period": 4.5}},
)

# Fourteen bases: the last map — four enemy bases, fortified, aerial, and three waves.
MAPS["scene18"] = dict(
    title="The last stand",
    bases=bases([
        (1, "P", -7.7, 0.0, 30, 18),
        (2, "N", -6.4, 3.2, 30, 4),
        (3, "N", -5.4, -3.2, 30, 6),
        (4, "N", -4.4, 0.8, 40, 8),
        (5, "N", -3.2, 3.4, 30, 7, AIR),
        (6, "N", -2.4, -1.8, 30, 8),
        (7, "O", -0.8, 1.4, 40, 14, {"fort": 2}),
        (8, "N", 0.4, -3.6, 30, 8),
        (9, "N", 1.2, 3.4, 30, 9),
        (10, "O", 2.2, -1.0, 30, 12, AIR),
        (11, "E", 4.0, 1.6, 50, 20, {"prod": 1.3}),
        (12, "E", 4.6, -3.4, 40, 14, {"prod": 1.3}),
        (13, "E", 7.4, 3.2, 40, 16, AIR),
        (14, "E", 7.4, -0.6, 100, 35, {"fort": 3, "prod": 1.5}),
    ]),
    links=["1-2", "1-4", "1-3", "2-4", "2-5", "3-6", "3-8", "4-5", "4-6", "4-7", "5-7", "5-9", "6-7",
           "6-8", "6-10", "7-9", "7-10", "8-10", "8-12", "9-11", "10-11", "10-12", "11-13", "11-14",
           "12-14", "9-13"],
    commanders={"enemy": {"period": 2, "useNewWave": True, "waveStartDelay": 60, "waveCooldown": 35,
                          "waves": [16, 22, 28]},
                "outlanders": {"period": 4}},
)

# The endless map: a ring of neutral bases and waves that the counter at the top announces.
MAPS["endless-01"] = dict(
    title="The ring of waves",
    bases=bases([
        (1, "P", -7.0, 0.0, 30, 16),
        (2, "N", -4.4, 2.8, 30, 6),
        (3, "N", -4.4, -2.8, 30, 6),
        (4, "N", -1.4, 0.2, 40, 8, AIR),
        (5, "N", 1.4, 3.0, 30, 8),
        (6, "N", 1.4, -3.0, 30, 8),
        (7, "E", 4.4, 0.4, 40, 14),
        (8, "E", 7.2, 2.8, 30, 12),
        (9, "E", 7.0, -2.6, 30, 12),
    ]),
    links=["1-2", "1-3", "2-3", "2-4", "3-4", "2-5", "3-6", "4-5", "4-6", "5-7", "6-7", "5-8", "7-8",
           "7-9", "6-9", "1-7"],
    commanders={"enemy": {"period": 4, "useNewWave": True, "waveStartDelay": 45, "waveCooldown": 25,
                          "waves": [8, 10, 12, 14, 16]},
                "endless": {"numberOfWaves": 5}},
)

# Campaign two: four skirmishes, "sceneTwo1" to "sceneTwo4" (the digits are the level).
MAPS["sceneTwo1"] = dict(
    title="Twin roads",
    bases=bases([
        (1, "P", -6.8, -2.6, 30, 12),
        (2, "N", -6.0, 2.4, 30, 6),
        (3, "N", -2.2, 0.0, 30, 6),
        (4, "N", 2.2, 0.0, 30, 6),
        (5, "N", 6.0, -2.4, 30, 6),
        (6, "E", 6.8, 2.6, 30, 12),
    ]),
    links=["1-2", "1-3", "2-3", "3-4", "4-5", "4-6", "5-6", "2>4", "5>3"],
    commanders={"enemy": {"period": 4.5}},
)

MAPS["sceneTwo2"] = dict(
    title="The fortified crossing",
    bases=bases([
        (1, "P", -7.0, 0.0, 30, 14),
        (2, "N", -3.6, 3.0, 30, 6, AIR),
        (3, "N", -3.6, -3.0, 30, 6),
        (4, "N", 0.0, 0.0, 50, 10, {"fort": 2}),
        (5, "N", 3.6, 3.0, 30, 6),
        (6, "N", 3.6, -3.0, 30, 6, AIR),
        (7, "E", 7.0, 0.0, 40, 22, {"prod": 1.2}),
    ]),
    links=["1-2", "1-3", "1-4", "3-2", "3-4", "4-2", "4-5", "4-6", "5-6", "5-7", "7-6", "7-4"],
    commanders={"enemy": {"period": 3}},
)

MAPS["sceneTwo3"] = dict(
    title="Outlanders in the north",
    bases=bases([
        (1, "P", -7.2, -3.0, 30, 14),
        (2, "N", -6.6, 1.6, 30, 6),
        (3, "N", -3.4, -1.0, 30, 7),
        (4, "O", -3.0, 3.2, 40, 12),
        (5, "N", 0.0, 0.8, 40, 9, AIR),
        (6, "N", 0.2, -3.4, 30, 7),
        (7, "N", 3.2, 2.8, 30, 7),
        (8, "N", 3.6, -1.0, 30, 8, {"fort": 2}),
        (9, "E", 7.2, 1.6, 40, 20, {"prod": 1.3}),
        (10, "E", 6.8, -3.2, 30, 18, {"prod": 1.3}),
    ]),
    links=["1-2", "1-3", "1-6", "2-3", "2-4", "3-4", "3-5", "3-6", "4-5", "4-7", "5-7", "5-8", "6-8",
           "7-8", "7-9", "8-9", "8-10", "9-10", "6-10"],
    commanders={"enemy": {"period": 2.5}, "outlanders": {"period": 4.5}},
)

MAPS["sceneTwo4"] = dict(
    title="Two keeps",
    bases=bases([
        (1, "P", -7.6, 0.0, 30, 16),
        (2, "N", -5.4, 3.2, 30, 6),
        (3, "N", -5.4, -3.2, 30, 6),
        (4, "N", -3.0, 0.6, 40, 8),
        (5, "O", -0.6, 3.4, 40, 12, AIR),
        (6, "N", -0.4, -2.4, 30, 8),
        (7, "N", 1.8, 0.8, 50, 10, {"fort": 2}),
        (8, "O", 3.0, -3.4, 40, 12),
        (9, "N", 4.0, 3.2, 30, 8),
        (10, "E", 5.4, -0.6, 60, 35, {"fort": 2, "prod": 1.4}),
        (11, "E", 7.6, 2.6, 40, 14, AIR),
        (12, "E", 7.6, -3.2, 30, 12),
    ]),
    links=["1-2", "1-3", "1-4", "2-4", "2-5", "3-4", "3-6", "4-5", "4-6", "4-7", "5-7", "6-7", "6-8",
           "7-9", "7-10", "8-10", "8-12", "9-10", "9-11", "10-11", "10-12", "5-9"],
    commanders={"enemy": {"period": 2.5, "useNewWave": True, "waveStartDelay": 100, "waveCooldown": 40,
                          "waves": [12, 16]},
                "outlanders": {"period": 4}},
)

# The demo: both sides played by the computer (the player's side by the battle bot).
MAPS["Multiplayer demo"] = dict(
    title="Mirror match",
    file="multiplayer-demo.json",
    bases=bases([
        (1, "P", -7.0, 0.0, 40, 14),
        (2, "N", -3.8, 2.8, 30, 6),
        (3, "N", -3.8, -2.8, 30, 6),
        (4, "N", 0.0, 0.0, 30, 8, AIR),
        (5, "N", 3.8, 2.8, 30, 6),
        (6, "N", 3.8, -2.8, 30, 6),
        (7, "E", 7.0, 0.0, 40, 14),
    ]),
    links=["1-2", "1-3", "2-3", "2-4", "3-4", "2-5", "3-6", "5-4", "6-4", "5-6", "5-7", "6-7"],
    commanders={"enemy": {"period": 3}, "player": {"bot": True, "thinkPeriod": 1.5}},
)


# --- Routes ------------------------------------------------------------------------------

def clearance(points, centres):
    """The least distance from the polyline to any of the given centres."""
    best = math.inf
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        dx, dz = bx - ax, bz - az
        length2 = dx * dx + dz * dz or 1e-9
        for cx, cz in centres:
            t = max(0.0, min(1.0, ((cx - ax) * dx + (cz - az) * dz) / length2))
            best = min(best, math.hypot(ax + t * dx - cx, az + t * dz - cz))
    return best


def route(a, b, others):
    """Inner waypoints from base a to base b: bent sideways, clear of the other bases."""
    (ax, az), (bx, bz) = a["position"], b["position"]
    dx, dz = bx - ax, bz - az
    length = math.hypot(dx, dz)
    nx, nz = -dz / length, dx / length
    # The route leaves and enters the bases at their rims, not their centres.
    count = 3 if length > 6 else 2
    ts = [(i + 1) / (count + 1) for i in range(count)]
    centres = [o["position"] for o in others]
    best = None
    for bend in (0.6, -0.6, 1.0, -1.0, 1.4, -1.4, 1.8, -1.8, 0.3, -0.3):
        inner = []
        for i, t in enumerate(ts):
            # A gentle arc: the middle markers go furthest sideways.
            amount = bend * (1.0 if count == 2 else (0.7, 1.0, 0.7)[i])
            x = ax + t * dx + nx * amount
            z = az + t * dz + nz * amount
            inner.append((round(max(-X_LIMIT, min(X_LIMIT, x)), 2), round(max(Z_LOW, min(Z_HIGH, z)), 2)))
        gap = clearance([(ax, az)] + inner + [(bx, bz)], centres)
        if gap >= CLEARANCE:
            return inner
        if best is None or gap > best[0]:
            best = (gap, inner)
    print(f"  note: a route from {a['node']} to {b['node']} passes {best[0]:.2f} from a base", file=sys.stderr)
    return best[1]


def build(name, layout):
    by_node = {b["node"]: b for b in layout["bases"]}
    reach = {n: [] for n in by_node}
    paths = []
    for link in layout["links"]:
        both = "-" in link
        x, y = (int(v) for v in link.replace(">", "-").split("-"))
        pairs = [(x, y), (y, x)] if both else [(x, y)]
        forward = None
        for s, t in pairs:
            if by_node[s]["kind"] == "aerial":
                continue  # aerial bases fly straight and need no route
            if forward is not None and forward[0] == (t, s):
                inner = list(reversed(forward[1]))
            else:
                others = [o for o in layout["bases"] if o["node"] not in (s, t)]
                inner = route(by_node[s], by_node[t], others)
            forward = ((s, t), inner)
            reach[s].append(t)
            paths.append({"from": s, "to": t, "waypoints": [list(p) for p in inner] + [by_node[t]["position"]]})
    out = {"scene": name, "title": layout["title"], "checkPeriod": 1, "bases": [], "paths": paths,
           "commanders": layout["commanders"]}
    for b in layout["bases"]:
        b = dict(b)
        if reach[b["node"]]:
            b["reach"] = sorted(reach[b["node"]])
        out["bases"].append(b)
    check_layout(name, layout["bases"])
    return out


# --- The benchmark's grid ------------------------------------------------------------------
# A battle to be measured, not played: COLUMNS x ROWS bases over the whole screen, each ground
# base joined to its neighbours left, right, above and below by straight routes of three
# markers, the last on the neighbour's centre. The sides repeat every seven bases (two
# player, two enemy, one outlander, two neutral) and every eleventh base is aerial, so every
# side holds bases all over the map and meets the others everywhere. The bases are shrunk
# (scaleCorrection) to keep their discs apart; they are closer than check_layout allows a
# map for playing, which is why the grid skips it.
GRIDS = {
    "bench-grid-200": dict(file="grid-200.json", columns=20, rows=10, x=8.0, z=4.2,
                           capacity=40, population=20, prod=0.5, scale=0.35),
}
GRID_SIDES = ["player", "player", "enemy", "enemy", "outlander", "neutral", "neutral"]


def build_grid(name, g):
    cols, rows = g["columns"], g["rows"]

    def node(c, r):
        return r * cols + c + 1

    def point(c, r):
        return [round(-g["x"] + 2 * g["x"] * c / (cols - 1), 2), round(-g["z"] + 2 * g["z"] * r / (rows - 1), 2)]

    bases, paths = [], []
    for r in range(rows):
        for c in range(cols):
            index = r * cols + c
            kind = "aerial" if index % 11 == 0 else "ground"
            base = B(node(c, r), GRID_SIDES[index % 7], point(c, r), g["capacity"], g["population"], kind=kind,
                     prod=g["prod"])
            base["scaleCorrection"] = g["scale"]
            if kind == "ground":
                reach = []
                for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    c2, r2 = c + dc, r + dr
                    if not (0 <= c2 < cols and 0 <= r2 < rows):
                        continue
                    reach.append(node(c2, r2))
                    (ax, az), (bx, bz) = point(c, r), point(c2, r2)
                    inner = [[round(ax + (bx - ax) * t, 2), round(az + (bz - az) * t, 2)] for t in (1 / 3, 2 / 3)]
                    paths.append({"from": node(c, r), "to": node(c2, r2), "waypoints": inner + [[bx, bz]]})
                base["reach"] = sorted(reach)
            bases.append(base)
    return {"scene": name, "checkPeriod": 1, "bases": bases, "paths": paths, "commanders": {}}


def check_layout(name, base_list):
    for i, a in enumerate(base_list):
        x, z = a["position"]
        assert abs(x) <= 7.8 and -4.2 <= z <= 3.6, f"{name}: base {a['node']} is too near the edge"
        for b in base_list[i + 1:]:
            gap = math.dist(a["position"], b["position"])
            assert gap >= 1.8 * 1.2, f"{name}: bases {a['node']} and {b['node']} are {gap:.2f} apart"


def dump(m):
    """One base or path a line, as the hand-written maps are laid out."""
    def one(v):
        return json.dumps(v, separators=(", ", ": "))
    lines = ["{", f'  "scene": {json.dumps(m["scene"])},', f'  "title": {json.dumps(m["title"])},',
             f'  "checkPeriod": {m["checkPeriod"]},', '  "bases": [']
    lines += [f"    {one(b)}" + ("," if i + 1 < len(m["bases"]) else "") for i, b in enumerate(m["bases"])]
    lines += ["  ],", '  "paths": [']
    lines += [f"    {one(p)}" + ("," if i + 1 < len(m["paths"]) else "") for i, p in enumerate(m["paths"])]
    lines += ["  ],", f'  "commanders": {one(m["commanders"])}', "}"]
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")] or list(MAPS) + list(GRIDS)
    differ = 0
    for name in names:
        if name in GRIDS:
            path = os.path.join(BENCH_MAP_DIR, GRIDS[name]["file"])
            text = dump(build_grid(name, GRIDS[name]))
        else:
            layout = MAPS[name]
            path = os.path.join(MAP_DIR, layout.get("file", name + ".json"))
            text = dump(build(name, layout))
        if check:
            old = open(path).read() if os.path.exists(path) else ""
            if old != text:
                print(f"{path} differs")
                differ += 1
        else:
            with open(path, "w") as f:
                f.write(text)
            print(f"wrote {path}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
