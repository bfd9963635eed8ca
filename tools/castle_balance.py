#!/usr/bin/env python3
"""Measures the balance of the castle battle levels: plays each level with `outposts sim`
over a run of seeds, once with the castle bot and once with the idle player (who only
clicks Start), and prints a Markdown table (the one in assets/levels/README.md).

    tools/castle_balance.py [--outposts build/release/outposts] [--seeds 20] [--jobs 8] [LEVEL ...]

Without LEVEL: scene1 to scene10. A level is balanced when the bot wins on some seed and
the idle player loses on every seed; a level that the bot wins on more seeds than the one
before it is flagged, since each level should be harder than the last. The spread of the
bot's finish times shows how much the seed changes a battle. Python 3, standard library only.
"""
import statistics
import sys

from simsweep import sweep_command_line

LEVELS = [f"scene{n}" for n in range(1, 11)]


def main():
    seeds, levels, results = sweep_command_line(LEVELS, "levels")

    print("| level | bot win rate | median bot finish time (spread) | bot losses / unfinished | idle result |")
    print("|---|---|---|---|---|")
    balanced = True
    wins_before = None
    for scene in levels:
        bot = [results[(scene, s, "bot")] for s in range(1, seeds + 1)]
        idle = [results[(scene, s, "idle")] for s in range(1, seeds + 1)]
        wins = [r for r in bot if r["result"] == "WIN"]
        lost = sum(r["result"] == "LOSE" for r in bot)
        open_ = sum(r["result"] == "UNFINISHED" for r in bot)
        times = [r["finishTime"] for r in bot]
        median = f"{statistics.median(times):.0f} s ({min(times):.0f} to {max(times):.0f} s)"
        idle_lost = [r["finishTime"] for r in idle if r["result"] == "LOSE"]
        if len(idle_lost) == len(idle):
            idle_text = f"LOSE on every seed (median {statistics.median(idle_lost):.0f} s)"
        else:
            others = sorted({r["result"] for r in idle if r["result"] != "LOSE"})
            idle_text = f"LOSE on {len(idle_lost)} of {len(idle)}; also {', '.join(others)}"
        ok = bool(wins) and len(idle_lost) == len(idle)
        balanced = balanced and ok
        easier = wins_before is not None and len(wins) > wins_before
        wins_before = len(wins)
        print(f"| {scene} | {len(wins)} / {seeds}{' (more than the level before)' if easier else ''} | "
              f"{median} | {lost} / {open_} | {idle_text}{'' if ok else ' **(not balanced)**'} |")
    return 0 if balanced else 1


if __name__ == "__main__":
    sys.exit(main())
