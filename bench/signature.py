#!/usr/bin/env python3
"""Bench signature: fixed-depth console searches from a fresh start with no settings
file or book. Prints the node total of all searches as "Bench: N" (the signature
every commit names) and the speed.

usage: bench/signature.py [path/to/glimmerdrake] [runs] [--verbose]
                          [--bench-only | --depth6-only]

The positions: first the console's "bench" position at depth 6 (5790894 nodes when
the signature was widened), then the middle games, endgames and the mate of
bench/positions.epd, each at its own depth (its acd field). One engine process runs
them all: "load" starts a new game, which clears the transposition table, so every
search starts from the same state whatever came before it.

The engine must know the console command "sd N": it sets the depth that the next
"on" searches to (the search driver's depth limit), prints nothing, and stays in
force across "new", "load" and "bench", as the xboard sd does. A binary without it
answers "Illegal Move"; this script then stops. --depth6-only never sends "sd" and
runs only the positions listed at depth 6, the engine's fixed console depth: a
smaller signature that older binaries can give. --bench-only is the original
signature: the "bench" position alone.

--verbose prints each position's node count, move and search time.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
POSITIONS = os.path.join(HERE, "positions.epd")

# The console's own depth when nothing changes it.
CONSOLE_DEPTH = 6


def read_positions(path):
    """(id, FEN, depth) of every EPD line; the FEN gets its clock and move number
    from hmvc and fmvn, as the console's loader wants six fields."""
    positions = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split(None, 4)
            ops = {}
            for op in fields[4].split(";"):
                if op.strip():
                    key, _, value = op.strip().partition(" ")
                    ops[key] = value.strip().strip('"')
            fen = "%s %s %s" % (" ".join(fields[:4]), ops.get("hmvc", "0"), ops.get("fmvn", "1"))
            positions.append((ops.get("id", fen), fen, int(ops["acd"])))
    return positions


def session(positions, work, send_depth):
    """Console input that searches every position once, "bench" first."""
    lines = []
    for i, (name, fen, depth) in enumerate(positions):
        if name == "bench":
            lines.append("bench")
        else:
            fen_file = "p%02d.fen" % i
            with open(os.path.join(work, fen_file), "w") as f:
                f.write(fen + "\n")
            lines.append("load " + fen_file)
        if send_depth:
            lines.append("sd %d" % depth)
        # "on" gives one search: after its move the other side, a person's, is to move.
        # "off" keeps the next loaded position from being searched before its "sd".
        lines += ["on", "off"]
    lines.append("exit")
    return ("\n".join(lines) + "\n").encode()


def run_engine(engine, work, stdin):
    # A copy in a directory of its own: the build puts the tree's settings file
    # and book beside the built program, where the engine would find them.
    with tempfile.TemporaryDirectory() as bin_dir:
        copy = shutil.copy2(engine, os.path.join(bin_dir, "glimmerdrake"))
        return subprocess.run([copy], input=stdin, cwd=work, capture_output=True,
                              check=True, timeout=1800).stdout.decode("latin-1")


def knows_sd(engine):
    with tempfile.TemporaryDirectory() as work:
        out = run_engine(engine, work, b"sd 1\nexit\n")
    return "Illegal Move" not in out


def run_once(engine, positions, send_depth):
    """Per position: (nodes, seconds, move)."""
    with tempfile.TemporaryDirectory() as work:
        out = run_engine(engine, work, session(positions, work, send_depth))
    for complaint in ("Illegal Move", "File Error!"):
        if complaint in out:
            sys.exit("engine answered %r:\n%s" % (complaint, out[-3000:]))
    nodes = [int(n) for n in re.findall(r"Total nodes: (\d+)", out)]
    seconds = [float(s) for s in re.findall(r"Execution time: ([0-9.e+-]+) seconds", out)]
    moves = re.findall(r"Computer's move: (\S+)", out)
    if not len(nodes) == len(seconds) == len(moves) == len(positions):
        # A book move or a finished game would leave a position without its search.
        sys.exit("expected %d searches, read %d:\n%s" % (len(positions), len(nodes), out[-3000:]))
    return list(zip(nodes, seconds, moves))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("engine", nargs="?", default="build/glimmerdrake")
    parser.add_argument("runs", nargs="?", type=int, default=None,
                        help="runs; the best time counts (default 3 with --bench-only, else 1)")
    parser.add_argument("--verbose", action="store_true")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--bench-only", action="store_true")
    mode.add_argument("--depth6-only", action="store_true")
    args = parser.parse_args()
    engine = os.path.abspath(args.engine)
    runs = args.runs or (3 if args.bench_only else 1)

    positions = [("bench", None, CONSOLE_DEPTH)]
    if not args.bench_only:
        positions += read_positions(POSITIONS)
    send_depth = not (args.bench_only or args.depth6_only)
    if args.depth6_only:
        positions = [p for p in positions if p[2] == CONSOLE_DEPTH]
    if send_depth and not knows_sd(engine):
        print("%s lacks the console command \"sd N\"; try --depth6-only or --bench-only" % engine)
        return 2

    results = [run_once(engine, positions, send_depth) for _ in range(runs)]
    first = results[0]
    if any([(n, m) for n, _, m in r] != [(n, m) for n, _, m in first] for r in results):
        print("node counts or moves differ between runs:", results)
        return 1
    total = sum(n for n, _, _ in first)
    best = min(sum(s for _, s, _ in r) for r in results)

    if args.verbose:
        print("%-18s %5s %10s %7s %8s" % ("position", "depth", "nodes", "move", "seconds"))
        for (name, _, depth), i in zip(positions, range(len(first))):
            seconds = min(r[i][1] for r in results)
            print("%-18s %5d %10d %7s %8.3f" % (name, depth, first[i][0], first[i][2], seconds))
    if args.bench_only:
        print("Bench: %d" % total)
        print("move %s, best of %d runs %.3f s, %.0f nodes per second"
              % (first[0][2], runs, best, total / max(best, 1e-3)))
        return 0
    label = "Bench (depth 6 positions only): %d" if args.depth6_only else "Bench: %d"
    print(label % total)
    print("%d positions, search time %.3f s (best of %d runs), %.0f nodes per second"
          % (len(positions), best, runs, total / max(best, 1e-3)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
