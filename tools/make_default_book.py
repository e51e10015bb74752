#!/usr/bin/env python3
"""Rebuilds the default opening book, books/openings.glw, byte for byte.

usage: make_default_book.py [--engine PATH] [--data DIR] [--pgn FILE] [--check]

The 3,373 named opening lines of lichess-org/chess-openings (CC0; the a..e.tsv
files in DIR/openings, DIR defaulting to ../shared/data beside the repository)
become one PGN game each, in file order; the engine's own "makebookpgn" then
compiles them to ply 20. --pgn keeps the intermediate PGN file; --check rebuilds
into a temporary file and only compares it with the committed book.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOOK = os.path.join(ROOT, "books", "openings.glw")
PLY_LIMIT = 20
LINES = 3373


def tag_value(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def opening_games(data_dir):
    """One PGN game per named line; the movetext is the line's SAN as given."""
    games = []
    for letter in "abcde":
        with open(os.path.join(data_dir, "openings", letter + ".tsv"), encoding="utf-8") as f:
            rows = f.read().splitlines()
        for row in rows[1:]:
            eco, name, moves = row.split("\t")[:3]
            games.append('[ECO "%s"]\n[Opening "%s"]\n[Result "*"]\n\n%s *\n'
                         % (tag_value(eco), tag_value(name), moves))
    return games


def compile_book(engine, pgn_text, work):
    with open(os.path.join(work, "openings.pgn"), "w", encoding="utf-8", newline="\n") as f:
        f.write(pgn_text)
    session = "makebookpgn openings.pgn openings.glw %d\nexit\n" % PLY_LIMIT
    result = subprocess.run([engine], input=session.encode(), cwd=work, capture_output=True, timeout=600)
    out = result.stdout.decode("latin-1")
    problems = [line for line in out.splitlines() if "ERROR" in line or "Piece not found" in line]
    if result.returncode != 0 or "\nFinished!\n" not in out or problems:
        sys.exit("compilation failed:\n" + out[-2000:])
    if "Successfully parsed %d games" % LINES not in out:
        sys.exit("expected %d games:\n%s" % (LINES, out[-2000:]))
    return os.path.join(work, "openings.glw")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "glimmerdrake"))
    parser.add_argument("--data", default=os.environ.get("GD_DATA_DIR", os.path.join(ROOT, "..", "shared", "data")))
    parser.add_argument("--pgn", help="also write the intermediate PGN here")
    parser.add_argument("--check", action="store_true", help="compare with the committed book, write nothing")
    args = parser.parse_args()

    games = opening_games(args.data)
    if len(games) != LINES:
        sys.exit("expected %d opening lines, found %d" % (LINES, len(games)))
    pgn_text = "\n".join(games)
    if args.pgn:
        with open(args.pgn, "w", encoding="utf-8", newline="\n") as f:
            f.write(pgn_text)
    with tempfile.TemporaryDirectory() as work:
        built = compile_book(os.path.abspath(args.engine), pgn_text, work)
        if args.check:
            same = os.path.exists(BOOK) and filecmp.cmp(built, BOOK, shallow=False)
            print("books/openings.glw is %s" % ("up to date" if same else "OUT OF DATE"))
            return 0 if same else 1
        os.makedirs(os.path.dirname(BOOK), exist_ok=True)
        shutil.copyfile(built, BOOK)
    print("wrote %s (%d bytes)" % (BOOK, os.path.getsize(BOOK)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
