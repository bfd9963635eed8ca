#!/usr/bin/env python3
"""Measures the balance of the conquest maps: plays each map with `outposts sim` over a run
of seeds, once with the battle bot on the player's side and once with nobody, and prints a
Markdown table (the one in assets/maps/README.md).

    tools/balance.py [--outposts build/release/outposts] [--seeds 20] [--jobs 8] [MAP ...]

Without MAP: the campaign maps (scene11 to scene18, endless-01, sceneTwo1 to sceneTwo4).
A campaign map is balanced when the bot wins on some seed and the idle player loses on every
seed (a loss, not a battle still running after 900 s). Python 3, standard library only.
"""
import json
import os
import statistics
import sys

from simsweep import sweep_command_line

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CAMPAIGN = [f"scene{n}" for n in range(11, 19)] + ["endless-01"] + [f"sceneTwo{n}" for n in range(1, 5)]


def base_count(scene):
    for name in os.listdir(os.path.join(ROOT, "assets", "maps")):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(ROOT, "assets", "maps", name)) as f:
            data = json.load(f)
        if data.get("scene") == scene:
            return len(data["bases"])
    return 0


def main():
    seeds, maps, results = sweep_command_line(CAMPAIGN, "maps")

    print("| map | bases | bot wins | median bot win time | bot losses / unfinished | idle result |")
    print("|---|---|---|---|---|---|")
    balanced = True
    for scene in maps:
        bot = [results[(scene, s, "bot")] for s in range(1, seeds + 1)]
        idle = [results[(scene, s, "idle")] for s in range(1, seeds + 1)]
        wins = [r["finishTime"] for r in bot if r["result"] == "WIN"]
        lost = sum(r["result"] == "LOSE" for r in bot)
        open_ = sum(r["result"] == "UNFINISHED" for r in bot)
        idle_lost = [r["finishTime"] for r in idle if r["result"] == "LOSE"]
        median = f"{statistics.median(wins):.0f} s" if wins else "-"
        if len(idle_lost) == len(idle):
            idle_text = f"LOSE on every seed (median {statistics.median(idle_lost):.0f} s, latest {max(idle_lost):.0f} s)"
        else:
            others = sorted({r["result"] for r in idle if r["result"] != "LOSE"})
            idle_text = f"LOSE on {len(idle_lost)} of {len(idle)}; also {', '.join(others)}"
        ok = wins and len(idle_lost) == len(idle)
        balanced = balanced and ok
        print(f"| {scene} | {base_count(scene)} | {len(wins)} / {seeds} | {median} | {lost} / {open_} | "
              f"{idle_text}{'' if ok else ' **(not balanced)**'} |")
    return 0 if balanced else 1


if __name__ == "__main__":
    sys.exit(main())
