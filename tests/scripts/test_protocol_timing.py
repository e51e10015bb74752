#!/usr/bin/env python3
"""The clock as interfaces use it, through the real binary: urgent commands
during a long search are answered within 100 ms, st 2 moves in 1.0-2.0 s, and
a full clock of 40 moves in a minute, in xboard and in UCI, moves in 0.3-6 s.

usage: test_protocol_timing.py ENGINE
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import queue

# An open middle game: a depth-limited search here runs for minutes.
# Its move number puts it past the opening book.
FEN = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 30"
ANSWER_MS = 100
failures = []


def check(condition, message):
    print(("ok:   " if condition else "FAIL: ") + message)
    if not condition:
        failures.append(message)


class Engine:
    def __init__(self, engine, work, mode):
        self.p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=work)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.send(mode)

    def _read(self):
        for raw in self.p.stdout:
            self.lines.put((time.monotonic(), raw.decode("latin-1").rstrip("\n")))
        self.lines.put((time.monotonic(), None))

    def send(self, line):
        self.p.stdin.write((line + "\n").encode())
        self.p.stdin.flush()
        return time.monotonic()

    def wait_for(self, prefix, timeout=60):
        """(time, line) of the first line that starts with prefix."""
        end = time.monotonic() + timeout
        while True:
            t, line = self.lines.get(timeout=max(0.01, end - time.monotonic()))
            if line is None:
                raise SystemExit("engine ended while waiting for %r" % prefix)
            if line.startswith(prefix):
                return t, line

    def finish(self):
        try:
            self.p.stdin.close()
        except BrokenPipeError:
            pass
        return self.p.wait(timeout=30)


def answered(e, line, reply, label):
    """Sends line and checks that a line starting with reply follows within ANSWER_MS."""
    sent = e.send(line)
    t, got = e.wait_for(reply)
    check(t - sent < ANSWER_MS / 1000, "%s answered with %r in %.1f ms" % (label, got, (t - sent) * 1000))


def xboard_session(engine, work):
    e = Engine(engine, work, "xboard")
    e.send("protover 2")
    e.wait_for("feature ping=1")
    e.send("force")
    e.send("setboard " + FEN)
    return e


def uci_session(engine, work):
    e = Engine(engine, work, "uci")
    e.wait_for("uciok")
    e.send("setoption name OwnBook value false")
    e.send("position fen " + FEN)
    return e


def main():
    engine = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        # xboard: ping and ? during a search on 1000 s a move.
        e = xboard_session(engine, work)
        e.send("st 1000")
        e.send("go")
        e.wait_for("3 ")
        answered(e, "ping 9", "pong 9", "xboard ping during a search")
        answered(e, "?", "move ", "xboard ?")
        e.send("go")  # the engine plays the other side now, as long as before
        e.wait_for("3 ")
        sent = e.send("quit")
        rc = e.p.wait(timeout=30)
        check(rc == 0 and time.monotonic() - sent < 1, "xboard quit during a search ended the engine (%d)" % rc)

        # xboard: st 2 and a full clock of 40 moves in a minute.
        e = xboard_session(engine, work)
        for setup, low, high in ((["st 2"], 1.0, 2.0), (["level 40 1 0", "time 6000", "otim 6000"], 0.3, 6.0)):
            for line in setup:
                e.send(line)
            sent = e.send("go")
            t, line = e.wait_for("move ")
            check(low <= t - sent <= high, "xboard %s: %r after %.3f s" % (" / ".join(setup), line, t - sent))
            e.send("force")
            e.send("setboard " + FEN)
        e.send("quit")
        e.finish()

        # UCI: isready and stop during an infinite search, quit during a long one.
        e = uci_session(engine, work)
        e.send("go infinite")
        e.wait_for("info depth 3 ")
        answered(e, "isready", "readyok", "uci isready during a search")
        answered(e, "stop", "bestmove ", "uci stop")
        for go, low, high in (("go movetime 2000", 1.0, 2.0),
                              ("go wtime 60000 btime 60000 winc 0 binc 0 movestogo 40", 0.3, 6.0)):
            sent = e.send(go)
            t, line = e.wait_for("bestmove ")
            check(low <= t - sent <= high, "uci %s: %r after %.3f s" % (go, line, t - sent))
        e.send("go infinite")
        e.wait_for("info depth 3 ")
        sent = e.send("quit")
        rc = e.p.wait(timeout=30)
        check(rc == 0 and time.monotonic() - sent < 1, "uci quit during a search ended the engine (%d)" % rc)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
