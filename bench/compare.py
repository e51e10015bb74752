#!/usr/bin/env python3
"""Times builds of this engine side by side on the same search.

It tells whether a change made the search faster. Each run is "bench", "on",
"exit" (or --session) on one build, pinned to one CPU, with the builds taken in
turn (their order reversed every round) on every CPU given. Reported per build
and CPU: the best and the median wall time, and the median of its time over the
first build's in the same round.

Two things on a shared virtual machine make a naive comparison mislead by more
than most changes gain:
  - A build runs from a fresh copy of its file every time. The same bytes run
    from two different files can differ by 2-3% for as long as the files stay in
    the page cache, because their code lands on different physical pages.
  - Each CPU is reported on its own: a neighbour busy on the same core can slow
    one of them by a third for minutes at a time, while the other stays fast.

The node counts of the builds must agree, or they did not search the same tree
and their times say nothing about speed; a difference is reported and ends the
comparison.
"""
import argparse
import os
import statistics
import sys
import tempfile

from speed import CPUS, bare_copy, find, on_cpu, refreshed, run


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="+", help="engine binaries; the first is the reference")
    parser.add_argument("--runs", type=int, default=9, help="rounds per CPU (default 9)")
    parser.add_argument("--cpus", default=",".join(str(c) for c in CPUS),
                        help="comma-separated CPU numbers (default: every CPU this process may use)")
    parser.add_argument("--session", default="bench\non\nexit\n", help="console input of one run")
    args = parser.parse_args()
    builds = [os.path.abspath(b) for b in args.builds]
    cpus = [int(c) for c in args.cpus.split(",") if c.strip()]
    session = args.session.encode()
    times = {(b, c): [] for b in builds for c in cpus}
    nodes = {}
    # No settings file or book beside the copies: every build searches with the defaults.
    with tempfile.TemporaryDirectory() as scratch:
        copies = {b: bare_copy(b, os.path.join(scratch, str(k))) for k, b in enumerate(builds)}
        for round_number in range(args.runs):
            order = builds if round_number % 2 == 0 else builds[::-1]
            for cpu in cpus:
                for build in order:
                    wall, _, output = run(on_cpu([refreshed(copies[build], build)], cpu), scratch, session)
                    times[(build, cpu)].append(wall)
                    nodes.setdefault(build, find(r"Total nodes: (\d+)", output))
    if len(set(nodes.values())) > 1:
        for build in builds:
            print("%s: Total nodes %s" % (build, nodes[build]))
        sys.exit("the builds searched different trees")
    reference = builds[0]
    print("Total nodes %s; %d rounds; time over %s in the same round\n"
          % (nodes[reference], args.runs, reference))
    print("%-28s %4s %9s %9s %9s" % ("build", "cpu", "best s", "median s", "ratio"))
    for build in builds:
        for cpu in cpus:
            mine, theirs = times[(build, cpu)], times[(reference, cpu)]
            ratio = statistics.median(m / r for m, r in zip(mine, theirs))
            print("%-28s %4d %9.4f %9.4f %9.4f" % (build[-28:], cpu, min(mine),
                                                  statistics.median(mine), ratio))
    return 0


if __name__ == "__main__":
    sys.exit(main())
