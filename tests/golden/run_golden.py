#!/usr/bin/env python3
"""Runs the engine on a recorded session and compares the whole transcript.

usage: run_golden.py ENGINE SESSION.in [--update]

The session runs in a fresh temporary directory (files from SESSION.files/ are
copied in first), with a copy of the engine in a directory of its own (the
build puts the tree's settings file beside the built program), so no settings
file or book is found unless the session brings one. Time columns are masked before comparing with SESSION.out.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

MASKS = [
    # console progress line: "%2d  %5.2g%9d%9d  %9d %5d  "
    (re.compile(r"^([ \d]\d)  ( *[0-9.e+-]+?)((?: {1,8}\d+){2}  +\d+ +-?\d+  .*)$"), r"\1  TIME\3"),
    # protocol thinking line: depth score centiseconds nodes pv
    (re.compile(r"^(\d+ -?\d+ )\d+( \d+(?: .*)?)$"), r"\1TIME\2"),
    (re.compile(r"(^|> )Book +[0-9.e+-]+$"), r"\1Book TIME"),
    (re.compile(r"^Execution time: .*$"), "Execution time: TIME"),
    (re.compile(r"(Successfully parsed \d+ games in )[0-9.e+-]+( seconds\.)"), r"\1TIME\2"),
]


def mask(text):
    out = []
    for line in text.split("\n"):
        for pattern, replacement in MASKS:
            line = pattern.sub(replacement, line)
        out.append(line)
    return "\n".join(out)


def run(engine, session):
    base = session[:-3]
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as bin_dir:
        engine = shutil.copy2(engine, os.path.join(bin_dir, "glimmerdrake"))
        files = base + ".files"
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True)
        with open(session, "rb") as f:
            data = f.read()
        result = subprocess.run([engine], input=data, cwd=work, capture_output=True, timeout=800)
    text = result.stdout.decode("latin-1") + "[exit status %d]\n" % result.returncode
    return mask(text)


def main():
    engine, session = sys.argv[1], sys.argv[2]
    update = "--update" in sys.argv[3:]
    actual = run(os.path.abspath(engine), session)
    expected_path = session[:-3] + ".out"
    if update:
        with open(expected_path, "w", encoding="latin-1", newline="") as f:
            f.write(actual)
        print("wrote", expected_path)
        return 0
    with open(expected_path, encoding="latin-1", newline="") as f:
        expected = f.read()
    if actual == expected:
        return 0
    import difflib
    sys.stdout.writelines(difflib.unified_diff(
        expected.splitlines(True), actual.splitlines(True), "expected", "actual"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
