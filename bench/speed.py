#!/usr/bin/env python3
"""Speed against peers: five timings side by side, ours, the peer's and the ratio.

usage: bench/speed.py [--engine PATH] [--baseline PATH] [--pgn FILE] [--runs N]

  bench     "bench" then "on" (depth 6, fresh start, no settings or book) against
            the same on --baseline, an older build of this engine
  perft 6   console "perft 6" from the start position against Debian's stockfish
            "go perft 6" with Threads 1 (apt-get install stockfish)
  book 20   "makebookpgn" of the PGN file to ply 20 against
            "polyglot make-book -pgn FILE -bin OUT -max-ply 20" (apt-get install polyglot)
  book all  the same to ply 100000, that is to the end of every game
  start-up  time to the first prompt, run from the repository root with the shipped
            settings file (64 MB table, books/openings.glw), against --baseline

The baseline is built from an older commit outside this checkout, for example the
commit before a991333:

    mkdir /tmp/base && git archive a991333^ | tar -x -C /tmp/base
    cmake -S /tmp/base -B /tmp/base/build -DCMAKE_BUILD_TYPE=Release -DGLIMMERDRAKE_TESTS=OFF
    cmake --build /tmp/base/build -j2
    bench/speed.py --baseline /tmp/base/build/glimmerdrake

("git worktree add /tmp/base a991333^" does as well, but adds a worktree to the
repository's bookkeeping.)

Ours and the peer run alternately, N times each (default 3), so that a busy machine
slows both alike; the best wall time counts, and the CPU time (user + system) of that
run is shown beside it, as it suffers less from other load. Ratio is ours / peer:
below 1 we are faster. "paired" is the median, over the rounds, of ours / peer in
the same round: on a shared machine the two best times can come from quiet and busy
moments, and the paired figure is the steadier one. Each round runs both on one CPU
(taking the CPUs in turn, with taskset when there is one), the first of the pair
changing every round, and runs our builds from fresh copies of their files: the
same program run from another file can be 2-3% faster or slower for as long as its
pages stay cached. A peer that is not there is reported as missing. Polyglot keeps
its defaults (a move needs 3 games to enter its book), so only the reading and
hashing of the games is comparable, not the books.
"""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_PGN = os.path.join(ROOT, "..", "shared", "data", "pgn", "tcec-competitive-traditional.pgn")
PROMPT = b"Glimmerdrake> "


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(cmd, cwd, stdin=b""):
    """(wall seconds, CPU seconds, output) of one command; a failure ends the script."""
    cpu = children_cpu()
    start = time.perf_counter()
    result = subprocess.run(cmd, cwd=cwd, input=stdin, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    wall = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("%s failed:\n%s" % (" ".join(cmd), result.stdout.decode("latin-1")[-2000:]))
    return wall, children_cpu() - cpu, result.stdout.decode("latin-1")


def time_to_prompt(cmd, cwd):
    """(wall seconds, CPU seconds, output) from the start to the first prompt; the
    program is then told to exit, which is not timed."""
    cpu = children_cpu()
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    seen = b""
    while PROMPT not in seen:
        chunk = os.read(proc.stdout.fileno(), 65536)
        if not chunk:
            sys.exit("%s ended before its prompt:\n%s" % (" ".join(cmd), seen.decode("latin-1")))
        seen += chunk
    wall = time.perf_counter() - start
    proc.communicate(b"exit\n")
    # The CPU time includes the few exit steps: the start-up takes far longer.
    return wall, children_cpu() - cpu, seen.decode("latin-1")


TASKSET = shutil.which("taskset")
CPUS = sorted(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else [0]


def on_cpu(cmd, cpu):
    return [TASKSET, "-c", str(cpu)] + cmd if TASKSET else cmd


def alternate(runs, ours, peer):
    """Best (wall, cpu, output) of each of two thunks taking a CPU number, run turn
    about, and the median of the rounds' ours / peer wall times (None without a peer)."""
    mine, theirs = [], []
    for round_number in range(runs):
        cpu = CPUS[round_number % len(CPUS)]
        if peer and round_number % 2 == 1:
            theirs.append(peer(cpu))
            mine.append(ours(cpu))
        else:
            mine.append(ours(cpu))
            if peer:
                theirs.append(peer(cpu))
    best = lambda results: min(results, key=lambda r: r[0]) if results else None
    paired = statistics.median(m[0] / max(t[0], 1e-6) for m, t in zip(mine, theirs)) if theirs else None
    return best(mine), best(theirs), paired


def find_tool(name):
    return shutil.which(name) or shutil.which(os.path.join("/usr/games", name))


def find(pattern, text):
    match = re.search(pattern, text)
    return match.group(1) if match else "?"


def bare_copy(binary, directory):
    os.mkdir(directory)
    copy = os.path.join(directory, os.path.basename(binary))
    shutil.copy2(binary, copy)
    return copy


def refreshed(copy, original):
    """copy, made anew from original: a new file whose pages land anywhere."""
    os.remove(copy)
    shutil.copy2(original, copy)
    return copy


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "glimmerdrake"))
    parser.add_argument("--baseline", help="an older build of this engine")
    parser.add_argument("--pgn", default=DEFAULT_PGN)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    engine, pgn = os.path.abspath(args.engine), os.path.abspath(args.pgn)
    baseline = os.path.abspath(args.baseline) if args.baseline else None
    if baseline and not os.access(baseline, os.X_OK):
        baseline = None
    stockfish, polyglot = find_tool("stockfish"), find_tool("polyglot")
    installed, baseline_installed = engine, baseline

    rows = []
    with tempfile.TemporaryDirectory() as work:
        # Copies, so that neither finds a settings file beside itself: both search
        # with the default table and no book.
        engine = bare_copy(engine, os.path.join(work, "ours"))
        baseline = baseline and bare_copy(baseline, os.path.join(work, "baseline"))
        ours_on = lambda cpu: on_cpu([refreshed(engine, installed)], cpu)
        peer_on = lambda cpu: on_cpu([refreshed(baseline, baseline_installed)], cpu)
        bench = b"bench\non\nexit\n"
        ours, peer, paired = alternate(args.runs, lambda cpu: run(ours_on(cpu), work, bench),
                                       baseline and (lambda cpu: run(peer_on(cpu), work, bench)))
        nodes = lambda r: "Total nodes %s" % find(r"Total nodes: (\d+)", r[2])
        rows.append(("bench + on, depth 6", ours, peer, paired, "baseline", nodes(ours),
                     nodes(peer) if peer else ""))

        perft = b"perft 6\nexit\n"
        sf_perft = b"setoption name Threads value 1\nposition startpos\ngo perft 6\nquit\n"
        ours, peer, paired = alternate(args.runs, lambda cpu: run(ours_on(cpu), work, perft),
                                       stockfish and (lambda cpu: run(on_cpu([stockfish], cpu), work, sf_perft)))
        leaves = lambda r: "Nodes searched %s" % find(r"Nodes searched: (\d+)", r[2])
        rows.append(("perft 6, start position", ours, peer, paired, "stockfish", leaves(ours),
                     leaves(peer) if peer else ""))

        for ply, label in ((20, "makebookpgn to ply 20"), (100000, "makebookpgn to game end")):
            session = ("makebookpgn %s ours.glw %d\nexit\n" % (pgn, ply)).encode()
            poly = [polyglot, "make-book", "-pgn", pgn, "-bin", "poly.bin", "-max-ply", str(ply)]
            ours, peer, paired = alternate(args.runs, lambda cpu: run(ours_on(cpu), work, session),
                                           polyglot and (lambda cpu: run(on_cpu(poly, cpu), work)))
            if "Finished!" not in ours[2]:
                sys.exit("makebookpgn failed:\n" + ours[2][-2000:])
            rows.append((label, ours, peer, paired, "polyglot",
                         "%s games, %d-byte book" % (find(r"Successfully parsed (\d+) games", ours[2]),
                                                     os.path.getsize(os.path.join(work, "ours.glw"))),
                         "%d-byte book" % os.path.getsize(os.path.join(work, "poly.bin")) if peer else ""))

        # Run from the repository root, whose settings file the copies find there.
        ours, peer, paired = alternate(args.runs, lambda cpu: time_to_prompt(ours_on(cpu), ROOT),
                                       baseline and (lambda cpu: time_to_prompt(peer_on(cpu), ROOT)))
        book = lambda r: "book %s" % ("loaded" if "loaded" in r[2] else "not loaded")
        rows.append(("start-up to first prompt", ours, peer, paired, "baseline", book(ours),
                     book(peer) if peer else ""))

    engine, baseline = installed, baseline_installed
    print("engine:   %s\nbaseline: %s\npgn:      %s, %d bytes\nbest of %d runs each, alternating; ratio = ours / peer\n"
          % (engine, baseline or "missing (--baseline PATH)", os.path.basename(pgn),
             os.path.getsize(pgn), args.runs))
    print("%-26s %9s %9s %7s %7s %9s %9s %7s  %-16s %s" % ("", "ours s", "peer s", "ratio", "paired",
                                                            "ours cpu", "peer cpu", "ratio", "peer",
                                                            "check (ours / peer)"))
    for label, ours, peer, paired, name, our_note, peer_note in rows:
        if peer is None:
            print("%-26s %9.3f %9s %7s %7s %9.3f %9s %7s  %-16s %s / -"
                  % (label, ours[0], "-", "-", "-", ours[1], "-", "-", name + " missing", our_note))
            continue
        print("%-26s %9.3f %9.3f %7.3f %7.3f %9.3f %9.3f %7.3f  %-16s %s / %s"
              % (label, ours[0], peer[0], ours[0] / max(peer[0], 1e-6), paired, ours[1], peer[1],
                 ours[1] / max(peer[1], 1e-6), name, our_note, peer_note))
    return 0


if __name__ == "__main__":
    sys.exit(main())
