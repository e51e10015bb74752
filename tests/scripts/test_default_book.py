#!/usr/bin/env python3
"""The default book: rebuilt byte for byte from the opening lines, and played at start.

usage: test_default_book.py ENGINE   (GD_SOURCE_DIR, GD_DATA_DIR from the test set-up)

The rebuild is skipped when the shared data is absent; the start-up check needs
only the repository.
"""
import os
import re
import subprocess
import sys


def rebuild_matches(engine, source, data):
    if not os.path.isdir(os.path.join(data, "openings")):
        print("skipped rebuild: %s/openings not present" % data)
        return True
    result = subprocess.run([sys.executable, os.path.join(source, "tools", "make_default_book.py"),
                             "--engine", engine, "--data", data, "--check"],
                            capture_output=True, text=True, timeout=600)
    print(result.stdout + result.stderr)
    return result.returncode == 0


def starts_with_book(engine, source):
    # Started where the README starts it: the repository root, beside the settings file.
    result = subprocess.run([engine], input=b"on\nexit\n", cwd=source, capture_output=True, timeout=120)
    out = result.stdout.decode("latin-1")
    expected = [
        r"glimmerdrake_5_00\.ini found\. Loading engine attributes\.\n",
        r"Table memory footprint: 64 MB\n",
        r"Book size: 31538\tBook memory footprint: 0\.50 MB\n",
        r"Opening book books/openings\.glw loaded!\n",
        r"Glimmerdrake> Choosing move \d+ from 3373 possible moves in book\.\n",
        r"Computer's move: [a-h][1-8][a-h][1-8]\n",
    ]
    missing = [p for p in expected if not re.search(p, out)]
    if result.returncode != 0 or missing:
        print(out)
        print("missing:", missing)
        return False
    return True


def main():
    engine = os.path.abspath(sys.argv[1])
    source = os.environ["GD_SOURCE_DIR"]
    data = os.environ.get("GD_DATA_DIR", "")
    ok = starts_with_book(engine, source)
    ok = rebuild_matches(engine, source, data) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
