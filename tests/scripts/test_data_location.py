#!/usr/bin/env python3
"""The settings file and the book are found when the engine is started from
another directory, as a graphical interface starts it: beside the program,
and in the data directory of an installed engine.

usage: test_data_location.py ENGINE   (ENGINE inside its CMake build directory)
"""
import filecmp
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SETTINGS = "glimmerdrake_5_00.ini"
START_KEY = 0x5B28478314A5305E  # the initial position
G1F3 = 6 | 21 << 8
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def write_book(path):
    """A book that answers the initial position with g1f3 and nothing else."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"[Book IO Version: 3.00]" + struct.pack("<QII", START_KEY, G1F3, 0))


def write_settings(directory, book):
    with open(os.path.join(directory, SETTINGS), "w") as f:
        f.write("# TRANSPOSITION_TABLE_MEMORY_MB 2\n# OPENING_BOOK_FILENAME %s\n" % book)


def run(engine, cwd):
    r = subprocess.run([engine], input=b"xboard\nnew\ngo\nquit\n", capture_output=True, cwd=cwd, timeout=300)
    return r.stdout.decode("latin-1"), r.returncode


def main():
    engine = os.path.abspath(sys.argv[1])
    build_dir = os.path.dirname(engine)
    source_dir = os.environ.get("GD_SOURCE_DIR", "")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = os.path.realpath(tmp)
        elsewhere = os.path.join(tmp, "elsewhere")
        os.makedirs(elsewhere)

        # Beside the program: the settings, and a relative book name taken
        # from the settings file's directory.
        beside = os.path.join(tmp, "beside")
        os.makedirs(beside)
        copy = os.path.join(beside, "glimmerdrake")
        shutil.copy2(engine, copy)
        write_settings(beside, "books/one.glw")
        write_book(os.path.join(beside, "books", "one.glw"))
        out, rc = run(copy, elsewhere)
        check("%s found. Loading engine attributes.\n" % os.path.join(beside, SETTINGS) in out, "beside: " + out)
        check("Opening book %s loaded!\n" % os.path.join(beside, "books", "one.glw") in out, "beside: " + out)
        check("Table size: 83333" in out, "beside: the settings' table size was not used: " + out)
        check("move g1f3\n" in out and "not found" not in out and rc == 0, "beside: " + out)

        # A settings file in the working directory comes first, and its book
        # name stays as written.
        write_settings(elsewhere, "missing.glw")
        out, _ = run(copy, elsewhere)
        check("\n%s found. Loading engine attributes.\n" % SETTINGS in out, "working directory: " + out)
        check("Book file missing.glw not found.\n" in out, "working directory: " + out)
        os.remove(os.path.join(elsewhere, SETTINGS))

        # Installed under a prefix of our choosing: the program finds the data
        # directory from where it stands.
        prefix = os.path.join(tmp, "prefix")
        r = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], capture_output=True, timeout=300)
        check(r.returncode == 0, "install: " + r.stdout.decode() + r.stderr.decode())
        installed = os.path.join(prefix, "bin", "glimmerdrake")
        data = os.path.join(prefix, "share", "glimmerdrake")
        source_settings = os.path.join(source_dir, SETTINGS)
        if source_dir and os.path.exists(source_settings):
            # The tree's own settings file and book must come along.
            check(filecmp.cmp(source_settings, os.path.join(data, SETTINGS), shallow=False),
                  "the settings file was not installed")
            out, rc = run(installed, elsewhere)
            check("not found" not in out and "Opening book %s/" % data in out and rc == 0,
                  "installed: " + out)
        else:
            os.makedirs(data, exist_ok=True)
            write_settings(data, "books/one.glw")
            write_book(os.path.join(data, "books", "one.glw"))
            out, rc = run(installed, elsewhere)
            check("%s found." % os.path.join(data, SETTINGS) in out and "move g1f3\n" in out and rc == 0,
                  "installed: " + out)

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
