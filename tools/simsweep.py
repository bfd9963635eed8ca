"""Runs `outposts sim` over many scenes and seeds at once, for the balance tools.
Python 3, standard library only."""
import argparse
import concurrent.futures
import json
import os
import subprocess

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def sim(outposts, scene, seed, player):
    """One battle's result, as `outposts sim --json` prints it."""
    out = subprocess.run([outposts, "sim", "--scene", scene, "--seed", str(seed), "--player", player, "--json"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def sweep(outposts, scenes, seeds, jobs, players=("bot", "idle")):
    """Every scene on seeds 1..seeds with every player: {(scene, seed, player): result}."""
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for scene in scenes:
            for seed in range(1, seeds + 1):
                for player in players:
                    runs[(scene, seed, player)] = pool.submit(sim, outposts, scene, seed, player)
        return {key: future.result() for key, future in runs.items()}


def sweep_command_line(default_scenes, scenes_name):
    """The balance tools' command line: [--outposts PATH] [--seeds N] [--jobs N] [SCENE ...].
    Runs the sweep; returns (seeds, the scenes, the results of sweep())."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--outposts", default=os.path.join(ROOT, "build", "release", "outposts"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument(scenes_name, nargs="*")
    args = parser.parse_args()
    scenes = getattr(args, scenes_name) or default_scenes
    return args.seeds, scenes, sweep(args.outposts, scenes, args.seeds, args.jobs)
