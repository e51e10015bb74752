#!/usr/bin/env python3
"""Book compilation speed: our makebookpgn against Debian's polyglot and pgn-extract.

usage: compile_speed.py [--engine PATH] [--pgn FILE] [--runs N]

Times, on the same PGN file and in the same run, the engine's "makebookpgn" to
ply 20, "polyglot make-book -max-ply 20" and "pgn-extract" reading every game and
writing its first 21 plies in UCI (both tools: apt-get install polyglot
pgn-extract). Each command runs N times; the best wall time counts. Peak memory
is shown too, and the engine is run once more on the file repeated four times,
to show that its memory does not grow with the input.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_PGN = os.path.join(ROOT, "..", "shared", "data", "pgn", "tcec-competitive-traditional.pgn")


def run(cmd, cwd, stdin=None):
    """Wall seconds and output of one command."""
    start = time.perf_counter()
    result = subprocess.run(cmd, cwd=cwd, input=stdin or b"", stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("%s failed:\n%s" % (" ".join(cmd), result.stdout.decode("latin-1")[-2000:]))
    return elapsed, result.stdout.decode("latin-1")


def best_of(runs, cmd, cwd, stdin=None):
    return min((run(cmd, cwd, stdin) for _ in range(runs)), key=lambda r: r[0])


def count_games(pgn):
    with open(pgn, "rb") as f:
        return sum(1 for line in f if line.startswith(b"[Event "))


def find_tool(name):
    return shutil.which(name) or shutil.which(os.path.join("/usr/games", name))


def engine_session(pgn, out, ply):
    return ("makebookpgn %s %s %d\nexit\n" % (pgn, out, ply)).encode()


def peak_rss_kb(cmd, cwd, stdin):
    """Peak resident kilobytes, measured by GNU time (a fork of this Python process
    would count Python's own pages); 0 when GNU time is not installed."""
    if not os.path.exists("/usr/bin/time"):
        return 0
    report = os.path.join(cwd, "rss.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + cmd, cwd=cwd, input=stdin,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(report) as f:
        return int(f.read().split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "glimmerdrake"))
    parser.add_argument("--pgn", default=DEFAULT_PGN)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    engine, pgn = os.path.abspath(args.engine), os.path.abspath(args.pgn)
    games = count_games(pgn)
    print("input: %s, %d games, %d bytes" % (os.path.basename(pgn), games, os.path.getsize(pgn)))

    rows = []
    with tempfile.TemporaryDirectory() as work:
        t, out = best_of(args.runs, [engine], work, engine_session(pgn, "ours.glw", 20))
        own = [l for l in out.splitlines() if l.startswith("Successfully parsed")]
        rows.append(("glimmerdrake makebookpgn (ply 20)", t,
                     peak_rss_kb([engine], work, engine_session(pgn, "ours.glw", 20)), own[0] if own else ""))
        polyglot = find_tool("polyglot")
        if polyglot:
            cmd = [polyglot, "make-book", "-pgn", pgn, "-bin", "poly.bin", "-max-ply", "20"]
            t, _ = best_of(args.runs, cmd, work)
            rows.append(("polyglot make-book -max-ply 20", t, peak_rss_kb(cmd, work, b""), ""))
        pgn_extract = find_tool("pgn-extract")
        if pgn_extract:
            cmd = [pgn_extract, "-s", "-Wuci", "--plylimit", "21", "-o", "extract.pgn", pgn]
            t, _ = best_of(args.runs, cmd, work)
            rows.append(("pgn-extract -Wuci --plylimit 21", t, peak_rss_kb(cmd, work, b""), ""))

        print("\n%-36s %9s %12s %10s" % ("tool", "seconds", "games/s", "peak RSS"))
        for name, t, rss, note in rows:
            print("%-36s %9.3f %12.0f %7.1f MB  %s" % (name, t, games / t, rss / 1024.0, note))

        big = os.path.join(work, "four-times.pgn")
        with open(big, "wb") as dst:
            for _ in range(4):
                with open(pgn, "rb") as src:
                    shutil.copyfileobj(src, dst)
        rss1 = rows[0][2]
        rss4 = peak_rss_kb([engine], work, engine_session(big, "big.glw", 20))
        print()
        print("glimmerdrake peak RSS: %.1f MB on the file, %.1f MB on it repeated four times"
              % (rss1 / 1024.0, rss4 / 1024.0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
