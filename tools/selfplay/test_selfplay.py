#!/usr/bin/env python3
"""Checks that selfplay.py notices what it is there to notice, against
test/fake_engine.js, a stand-in engine that misbehaves on request.

usage: test_selfplay.py   (exit status 0 when every case passes)
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE = os.path.join(HERE, "test", "fake_engine.js")
FOOLS_MATE = "f2f3 e7e5 g2g4 d8h4"
KNIGHTS = "g1f3 g8f6 f3g1 f6g8 " * 3


def run(games, env, *extra):
    with tempfile.TemporaryDirectory() as out:
        proc = subprocess.run([sys.executable, os.path.join(HERE, "selfplay.py"), str(games), "--engine", FAKE,
                               "--out", out, "--timeout", "3", *extra],
                              env={**os.environ, **env}, capture_output=True, text=True, timeout=300)
    return proc.returncode, proc.stdout


# (name, environment, extra arguments, expected exit status, patterns the summary line must hold)
CASES = [
    ("mate", {"FAKE_LINE": FOOLS_MATE}, [], 0,
     [r"games 1 ", r"0-1 1 \(mate 1\)", r"longest 4 plies", r"illegal moves 0", r"crashes 0",
      r"disagreements 0,"]),
    ("repetition at the fourth occurrence", {"FAKE_LINE": KNIGHTS}, [], 0,
     [r"1/2 1 \(repetition 1\)", r"longest 12 plies", r"disagreements 0,"]),
    ("repetition at the second occurrence", {"FAKE_LINE": KNIGHTS, "FAKE_FAULT": "earlyrep"}, [], 0,
     [r"1/2 1 \(repetition 1\)", r"longest 4 plies", r"disagreements 1 \(repetition 1\)"]),
    ("illegal move", {"FAKE_FAULT": "illegal", "FAKE_PLY": "3"}, [], 1,
     [r"illegal moves 1", r"crashes 0", r"unfinished 1"]),
    ("legal move refused", {"FAKE_FAULT": "refuse", "FAKE_PLY": "2"}, [], 1, [r"illegal moves 1", r"crashes 0"]),
    ("crash", {"FAKE_FAULT": "crash", "FAKE_PLY": "5"}, [], 1, [r"crashes 1 \(timeouts 0\)", r"illegal moves 0"]),
    ("no reply", {"FAKE_FAULT": "silent", "FAKE_PLY": "1"}, [], 1, [r"crashes 1 \(timeouts 1\)"]),
    ("false mate", {"FAKE_FAULT": "falsemate", "FAKE_PLY": "1"}, [], 0,
     [r"1-0 1 \(mate 1\)", r"longest 2 plies", r"disagreements 1 \(result 1\)"]),
    ("mate not announced", {"FAKE_LINE": FOOLS_MATE, "FAKE_FAULT": "noend"}, [], 0,
     [r"unfinished 1", r"disagreements 1 \(result 1\)", r"protocol errors 1"]),
    ("walk past 400 plies, then play", {}, ["--long", "1", "--cap", "700"], 0,
     [r"games 1 \(1 long\)", r"longest (40[1-9]|4[1-9]\d|[56]\d\d|700) plies", r"illegal moves 0",
      r"crashes 0", r"disagreements 0,", r"unfinished 0"]),
]


def main():
    failed = 0
    for name, env, extra, status, expected in CASES:
        games = 0 if "--long" in extra else 1
        code, out = run(games, env, *extra)
        summary = out.strip().splitlines()[-1] if out.strip() else ""
        problems = []
        if code != status:
            problems.append("exit status %d, expected %d" % (code, status))
        problems += ["no %r in the summary" % p for p in expected if not re.search(p, summary)]
        failed += bool(problems)
        print("%s: %s%s" % ("FAIL" if problems else "ok", name, "".join("\n  " + p for p in problems)))
        if problems:
            print("  output: " + out.replace("\n", "\n  "))
    print("%d of %d cases passed" % (len(CASES) - failed, len(CASES)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
