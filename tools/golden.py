#!/usr/bin/env python3
"""Writes tests/golden/golden.jsonl anew: the `outposts sim --json` report of every shipped
map and level for seeds 1 to 3, and the digest of the engine log of the scripted run
tests/golden/flow.txt. Run it only after a change of results made on purpose (a balance
change); tests/golden/GoldenTest.cpp holds every build to the file.

Usage: tools/golden.py [--outposts PATH] [--jobs N]      Python 3, standard library only."""
import argparse
import glob
import json
import os
import subprocess
import tempfile

import simsweep

ROOT = simsweep.ROOT
SEEDS = (1, 2, 3)
SCRIPT = "flow.txt"


def shipped_scenes():
    """The "scene" of every map and level file under assets/, sorted."""
    scenes = []
    for folder in ("maps", "levels"):
        for path in glob.glob(os.path.join(ROOT, "assets", folder, "*.json")):
            with open(path, encoding="utf-8") as f:
                scenes.append(json.load(f)["scene"])
    return sorted(scenes)


def log_digest(outposts):
    """FNV-1a (64 bits) of the engine log of the scripted run, as GoldenTest computes it. The
    run sees none of the player's own maps (their faults would be in the log), as the test's."""
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, XDG_DATA_HOME=home)
        env.pop("OUTPOSTS_DATA", None)
        run = subprocess.run([outposts, "play", "--headless", "--prefs", ":memory:", "--log", "--script",
                              os.path.join(ROOT, "tests", "golden", SCRIPT)], check=True, capture_output=True, env=env)
    digest = 14695981039346656037
    for byte in run.stderr:
        digest = ((digest ^ byte) * 1099511628211) % (1 << 64)
    return "%016x" % digest


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--outposts", default=os.path.join(ROOT, "build", "release", "outposts"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()
    scenes = shipped_scenes()
    runs = simsweep.sweep(args.outposts, scenes, len(SEEDS), args.jobs, players=("bot",))
    lines = [json.dumps({"scene": scene, "seed": seed, "sim": runs[(scene, seed, "bot")]}, separators=(",", ":"))
             for scene in scenes for seed in SEEDS]
    lines.append(json.dumps({"script": SCRIPT, "logDigest": log_digest(args.outposts)}, separators=(",", ":")))
    path = os.path.join(ROOT, "tests", "golden", "golden.jsonl")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %d lines" % (os.path.relpath(path, ROOT), len(lines)))


if __name__ == "__main__":
    main()
