"""Runs `outposts sim` over many scenes and seeds at once, for the balance tools.
Python 3, standard library only."""
import concurrent.futures
import json
import subprocess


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
