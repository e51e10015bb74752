#!/usr/bin/env python3
"""Hostile console input: random bytes, huge words, words at end of input.

The engine must end cleanly (exit status 0, the exit handlers' lines last)
whatever arrives at the prompt.
"""
import os
import random
import subprocess
import sys
import tempfile

ENGINE = os.path.abspath(sys.argv[1])
TAIL = b"Book memory freed.\nTransposition table memory freed.\n"


def run(data):
    with tempfile.TemporaryDirectory() as work:
        return subprocess.run([ENGINE], input=data, cwd=work, capture_output=True, timeout=300)


def check(name, data, expect=None):
    r = run(data)
    ok = r.returncode == 0 and r.stdout.endswith(TAIL) and (expect is None or expect in r.stdout)
    if not ok:
        print("FAIL:", name, "status", r.returncode, r.stdout[-400:], r.stderr[-2000:])
    return ok


def main():
    rng = random.Random(20261215)
    results = []
    for i in range(20):
        # No "on"/"xboard"/"makebookpgn" words can form by chance in a few KB; the
        # bytes exercise placement, load, moves and commands with odd characters.
        blob = bytes(rng.randrange(256) for _ in range(4000))
        results.append(check("random bytes %d" % i, blob))
    words = [b"a" * 100000, b"e2e4" + b"x" * 100000, b"P@" + b"d" * 100000, b"load" + b"f" * 100000]
    for w in words:
        results.append(check("long word %r" % w[:6], w + b"\nexit\n", b"Illegal Move\n"))
    results.append(check("long word at end of input", b"q" * 100000))
    results.append(check("load at end of input", b"load"))
    results.append(check("placement words", b"@ P@ P@z P@e9 K@h8 k@a1 d\n", b"Invalid syntax\n"))
    results.append(check("no input", b""))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
