#!/usr/bin/env python3
"""Bench signature: "bench" then "on" at the console, from a fresh start with no
settings file or book. Prints the node total (the signature every commit names)
and the speed.

usage: bench/signature.py [path/to/glimmerdrake] [runs]
"""
import os
import re
import subprocess
import sys
import tempfile


def run_once(engine):
    with tempfile.TemporaryDirectory() as work:
        out = subprocess.run([engine], input=b"bench\non\nexit\n", cwd=work,
                             capture_output=True, check=True, timeout=600).stdout.decode()
    nodes = int(re.search(r"Total nodes: (\d+)", out).group(1))
    seconds = float(re.search(r"Execution time: ([0-9.e+-]+) seconds", out).group(1))
    move = re.search(r"Computer's move: (\S+)", out).group(1)
    return nodes, seconds, move


def main():
    engine = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/glimmerdrake")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    results = [run_once(engine) for _ in range(runs)]
    nodes, _, move = results[0]
    if any(r[0] != nodes or r[2] != move for r in results):
        print("node counts differ between runs:", results)
        return 1
    best = min(r[1] for r in results)
    print("Bench: %d" % nodes)
    print("move %s, best of %d runs %.3f s, %.0f nodes per second" % (move, runs, best, nodes / max(best, 1e-3)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
