#!/usr/bin/env python3
"""Under "st N" every move arrives within N seconds, also on a position with a
big tree; the clock, not the depth, ends the search.

usage: test_xboard_timing.py ENGINE

The bound checked here is the move time plus a generous allowance for a busy
test machine; the GUI match (tools/gui_match.sh) checks the strict one.
"""
import os
import subprocess
import sys
import tempfile
import time

# An open middlegame with many captures: a depth-limited search here runs for
# many seconds, so only the clock can answer in time.
MOVES = ("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d4 e5d4 c3d4 c5b4 b1c3 "
         "f6e4 e1g1 e4c3 b2c3 b4c3 d1b3 d7d5").split()
ALLOWANCE = 0.5


def main():
    engine = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=work)

        def send(line):
            p.stdin.write((line + "\n").encode())
            p.stdin.flush()

        def await_move():
            lines = []
            while True:
                line = p.stdout.readline().decode("latin-1")
                if not line:
                    raise SystemExit("engine ended before moving: %r" % lines)
                lines.append(line)
                if line.startswith("move "):
                    return lines

        send("xboard")
        # Start-up (table, book) is over once the features are out, as an
        # interface waits for them before it starts any clock.
        send("protover 2")
        while True:
            line = p.stdout.readline().decode("latin-1")
            if not line:
                raise SystemExit("engine ended before its features")
            if "done=1" in line:
                break
        send("force")
        for m in MOVES:
            send(m)
        for seconds, goes in ((1, 3), (2, 1)):
            send("st %d" % seconds)
            for _ in range(goes):
                start = time.monotonic()
                send("go")
                lines = await_move()
                elapsed = time.monotonic() - start
                depths = [int(l.split()[0]) for l in lines if l[:1].isdigit()]
                print("st %d: %s after %.3f s, %d iterations" % (seconds, lines[-1].strip(), elapsed, len(depths)))
                if elapsed > seconds + ALLOWANCE:
                    failures.append("st %d took %.3f s" % (seconds, elapsed))
                if not depths or depths != list(range(1, len(depths) + 1)) or len(depths) > 32:
                    failures.append("iterations out of order or beyond the records: %s" % depths)
                # The search must have been cut by the clock, not have run out of depth.
                if len(depths) >= 32:
                    failures.append("st %d ran every iteration" % seconds)
                send("force")
        send("quit")
        out, _ = p.communicate(timeout=60)
        if p.returncode != 0:
            failures.append("exit status %d" % p.returncode)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
