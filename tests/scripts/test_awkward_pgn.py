#!/usr/bin/env python3
"""Every awkward real-world PGN file compiles to a well-formed book without a crash.

usage: test_awkward_pgn.py ENGINE   (GD_DATA_DIR names the shared data folder)

Each file is compiled twice in one session, to ply 20 and to ply 100000, so the
long games run to their end. Under the sanitizer build any report fails the test.
"""
import os
import re
import subprocess
import sys
import tempfile

HEADER = b"[Book IO Version: 3.00]"


def check_book(path, failures, label):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(HEADER) or (len(data) - len(HEADER)) % 16:
        failures.append("%s: malformed book of %d bytes" % (label, len(data)))
        return 0
    return (len(data) - len(HEADER)) // 16


def compile_file(engine, pgn, failures):
    name = os.path.basename(pgn)
    with tempfile.TemporaryDirectory() as work:
        session = "makebookpgn %s short.glw 20\nmakebookpgn %s long.glw 100000\nexit\n" % (pgn, pgn)
        result = subprocess.run([engine], input=session.encode(), cwd=work,
                                capture_output=True, timeout=300)
        out = result.stdout.decode("latin-1")
        err = result.stderr.decode("latin-1")
        if result.returncode != 0 or err.strip():
            failures.append("%s: exit status %d\n%s" % (name, result.returncode, err[-3000:]))
            return
        if out.count("\nFinished!\n") != 2:
            failures.append("%s: compilation did not finish" % name)
            return
        games = re.findall(r"Successfully parsed (\d+) games", out)
        short = check_book(os.path.join(work, "short.glw"), failures, name + " (ply 20)")
        long = check_book(os.path.join(work, "long.glw"), failures, name + " (ply 100000)")
        if short > long:
            failures.append("%s: more records to ply 20 than to ply 100000" % name)
        print("%-55s games %5s  records %6d / %6d" % (name, games[0] if games else "?", short, long))


def main():
    engine = os.path.abspath(sys.argv[1])
    folder = os.path.join(os.environ.get("GD_DATA_DIR", ""), "pgn-awkward")
    if not os.path.isdir(folder):
        print("skipped: %s not present" % folder)
        return 0
    failures = []
    files = sorted(f for f in os.listdir(folder) if f.endswith(".pgn"))
    for f in files:
        compile_file(engine, os.path.join(folder, f), failures)
    if failures:
        print("\n".join(failures))
        return 1
    print("%d files compiled" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
