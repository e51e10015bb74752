#!/usr/bin/env python3
"""PGN round trip: the engine plays both sides of a few games at the console,
"pgn FILE" writes each one, and

- Debian's pgn-extract reads every file without a complaint and, asked for the
  moves in UCI form, gives back exactly the moves that were played (skipped,
  with a note, when pgn-extract is not installed);
- "makebookpgn" on the written games gives the same book, byte for byte, as on
  the games' own move lists written in co-ordinates.

usage: test_pgn_roundtrip.py ENGINE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ENGINE = os.path.abspath(sys.argv[1])
PROMPT = b"Glimmerdrake> "
RESULT = re.compile(rb"^(1-0|0-1|1/2-1/2) \{.*\}$", re.M)
MAX_PLIES = 300
# The person's opening moves; the engine plays on from there for both sides.
OPENINGS = [["e2e4", "e7e5"], ["d2d4", "g8f6", "c2c4"], ["g1f3", "d7d5"], ["b2b4"]]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class Console:
    def __init__(self, work):
        self.p = subprocess.Popen([ENGINE], cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.until_prompt()

    def until_prompt(self):
        out = b""
        while not out.endswith(PROMPT):
            byte = self.p.stdout.read(1)
            if not byte:
                raise RuntimeError("engine ended: %r" % out[-500:])
            out += byte
        return out

    def send(self, line):
        self.p.stdin.write(line.encode() + b"\n")
        self.p.stdin.flush()
        return self.until_prompt()

    def close(self):
        self.p.stdin.write(b"exit\n")
        self.p.stdin.close()
        self.p.wait(timeout=60)


def play_game(console, opening, name):
    """Plays one game to its end (or MAX_PLIES), writes it; returns its moves."""
    moves = list(opening)
    for m in opening:
        check(b"Illegal" not in console.send(m), "opening move %s refused" % m)
    ended = False
    while not ended and len(moves) < MAX_PLIES:
        out = console.send("on")
        found = re.search(rb"Computer's move: (\S+)", out)
        if found is None:
            break
        moves.append(found.group(1).decode())
        ended = RESULT.search(out) is not None
    out = console.send("pgn " + name)
    check(b"Game written to" in out, "pgn did not write %s: %r" % (name, out))
    if not ended:
        # "on" left the computer playing the last side it moved for; a new game
        # does not change that, and the next opening is the person's.
        console.send("off")
        console.send("new")
    return moves, ended


def coordinate_token(move):
    # The SAN reader takes "e2e4" by its pawn-capture path; a promotion needs the
    # capture form "e7xe8=Q" to keep its piece.
    if len(move) == 5:
        return move[:2] + "x" + move[2:4] + "=" + move[4].upper()
    return move


def coordinate_pgn(games):
    text = ""
    for moves in games:
        text += '[Event "moves"]\n[Result "*"]\n\n'
        words = []
        for i, m in enumerate(moves):
            if i % 2 == 0:
                words.append("%d." % (i // 2 + 1))
            words.append(coordinate_token(m))
        text += " ".join(words) + " *\n\n"
    return text


def pgn_extract_checks(work, names, games):
    tool = shutil.which("pgn-extract") or shutil.which("pgn-extract", path="/usr/games")
    if tool is None:
        print("note: pgn-extract not installed; its checks are skipped")
        return
    for name, moves in zip(names, games):
        path = os.path.join(work, name)
        r = subprocess.run([tool, "-r", "-s", path], capture_output=True, timeout=60)
        complaint = (r.stdout + r.stderr).decode("latin-1").strip()
        check(complaint == "", "pgn-extract complains about %s: %s" % (name, complaint))
        r = subprocess.run([tool, "-Wuci", "--nocomments", "-s", path], capture_output=True, timeout=60)
        movetext = r.stdout.decode("latin-1").split("\n\n", 1)[-1].split()
        uci = [w.lower() for w in movetext if re.fullmatch(r"[a-h][1-8][a-h][1-8][qrbnQRBN]?", w)]
        check(uci == moves, "pgn-extract reads other moves from %s:\n%s\n%s" % (name, uci, moves))


def finished_game_lifetime():
    """The finished game is written until the next move or set-up."""
    with tempfile.TemporaryDirectory() as work:
        console = Console(work)
        mate = ["f2f3", "e7e5", "g2g4", "d8h4"]
        for line in mate + ["pgn a.pgn", "d", "pgn b.pgn", "e2e4", "pgn c.pgn"] + mate + ["bench", "pgn d.pgn"]:
            console.send(line)
        console.close()
        text = {}
        for name in "abcd":
            with open(os.path.join(work, name + ".pgn")) as f:
                text[name] = f.read()
    check(text["a"] == text["b"], "the finished game changed without a move")
    check(text["a"].endswith("1. f3 e5 2. g4 Qh4# {-Black mates-} 0-1\n\n"), "finished game: " + text["a"])
    check('[Result "0-1"]' in text["a"], "finished game's result tag: " + text["a"])
    check(text["c"].endswith('[Result "*"]\n\n1. e4 *\n\n'), "next game: " + text["c"])
    check('[FEN "1rb2rk1/p4ppp/1p1qp1n1/3n2N1/2pP4/2P3P1/PPQ2PBP/R1B1R1K1 w - - 0 21"]\n\n*\n' in text["d"],
          "a set-up after a finished game: " + text["d"])


def main():
    finished_game_lifetime()
    with tempfile.TemporaryDirectory() as work:
        console = Console(work)
        console.send("sd 2")
        names, games = [], []
        endings = 0
        for i, opening in enumerate(OPENINGS):
            name = "game%d.pgn" % i
            moves, ended = play_game(console, opening, name)
            names.append(name)
            games.append(moves)
            endings += ended
        check(endings >= 2, "only %d of the games came to an end" % endings)
        with open(os.path.join(work, "all.pgn"), "w") as f:
            for name in names:
                with open(os.path.join(work, name)) as g:
                    f.write(g.read())
        with open(os.path.join(work, "moves.pgn"), "w") as f:
            f.write(coordinate_pgn(games))
        for pgn, book in (("all.pgn", "written.glw"), ("moves.pgn", "moves.glw")):
            out = console.send("makebookpgn %s %s 9999" % (pgn, book))
            check(b"Successfully parsed %d games" % len(games) in out, "makebookpgn on %s: %r" % (pgn, out[-300:]))
        console.close()
        with open(os.path.join(work, "written.glw"), "rb") as a, open(os.path.join(work, "moves.glw"), "rb") as b:
            written, listed = a.read(), b.read()
        plies = sum(len(g) for g in games)
        check(len(written) == 23 + 16 * plies, "book of %d bytes for %d plies" % (len(written), plies))
        check(written == listed, "the written games give another book than their move lists")
        pgn_extract_checks(work, names, games)
        print("%d games, %d plies, %d ended" % (len(games), plies, endings))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
