#!/usr/bin/env python3
"""Plays the engine against itself over its xboard loop, every move refereed by chess.js.

usage: selfplay.py GAMES [--depth D] [--long N] [--engine PATH] [--jobs J]
                   [--cap PLIES] [--timeout S] [--seed S] [--out DIR]

Each game starts two engine processes ("xboard", "new", "sd D", "force") in the
directory of the settings file, so both play from the default book. The side to
move gets "go"; every move an engine sends is checked by rules.js (chess.js in
a node process of its own) and then entered in the other engine, which gets
"go" once, after the first move it receives. Both engines thus see every move.

A game ends when an engine prints a result line; that line (from each engine:
the one that moved prints it too) must match chess.js's view of the final
position. The engine's repetition rule (the fourth occurrence, found by its own
move-cancelling walk) is not chess.js's threefold one, so repetition
disagreements are counted apart. With neither side able to mate the engine
plays on: a game reaching --cap plies stops as "capped".

--long N adds N games that first walk past 400 plies: random legal moves,
chosen with chess.js and never ending the game, mostly quiet piece moves so
material is left to play with, entered in both engines in force mode before
the hand-over.

Prints one summary line; each problem (crash, illegal or refused move, timeout,
disagreement) gets a note naming DIR/game-NNNN.txt, the xboard input that
replays its moves. Every game's moves and outcome go to DIR/games.jsonl. Exit status 1 on any crash or
illegal move, 0 otherwise.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import queue
import random
import re
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SETTINGS = "glimmerdrake_5_00.ini"
# An unknown word answers with an error line; read after a move, it proves that
# whatever the engine printed for that move has arrived.
SYNC = "sync"

RESULT_RE = re.compile(r"^(1-0|0-1|1/2-1/2) \{(.*)\}\s*$")
MOVE_RE = re.compile(r"^move (\S+)\s*$")
ERROR_RE = re.compile(r"^Error \(unknown command\): (.*)$")
NO_MOVE = "(no legal moves)"

# Result comment -> (result, reason) as the engine announces them.
REASONS = {
    "-White mates-": ("1-0", "mate"),
    "-Black mates-": ("0-1", "mate"),
    "-Stalemate-": ("1/2-1/2", "stalemate"),
    "Draw by repetition": ("1/2-1/2", "repetition"),
    "Draw by fifty move rule": ("1/2-1/2", "fifty"),
    "Insufficient material": ("1/2-1/2", "insufficient"),
}


def classify(line):
    """(kind, text) for the lines the driver acts on, None for the rest
    (banner, book and thinking lines)."""
    line = line.strip()
    m = MOVE_RE.match(line)
    if m:
        return ("move", m.group(1))
    if RESULT_RE.match(line):
        return ("result", line)
    if line == NO_MOVE:
        return ("nomove", line)
    m = ERROR_RE.match(line)
    if m:
        return ("error", m.group(1).strip())
    return None


class EngineFailure(Exception):
    """The engine died or stopped answering; kind is "crash" or "timeout"."""

    def __init__(self, kind, text):
        super().__init__(text)
        self.kind = kind


class Engine:
    """One engine process in xboard mode; lines are read by a thread so that
    every wait can time out."""

    def __init__(self, path, cwd, name, timeout):
        self.name = name
        self.timeout = timeout
        self.proc = subprocess.Popen([path], cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, bufsize=1,
                                     errors="replace")
        self.lines = queue.Queue()
        threading.Thread(target=self._pump, daemon=True).start()
        self.send("xboard")

    def _pump(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, text):
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise EngineFailure("crash", "%s: input closed, %s" % (self.name, self.exit_text()))

    def exit_text(self):
        try:
            code = self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            return "still running"
        return "exit status %d" % code if code >= 0 else "killed by signal %d" % -code

    def read(self):
        try:
            line = self.lines.get(timeout=self.timeout)
        except queue.Empty:
            raise EngineFailure("timeout", "%s: no reply within %g s" % (self.name, self.timeout))
        if line is None:
            raise EngineFailure("crash", "%s: output ended, %s" % (self.name, self.exit_text()))
        return line

    def next_event(self):
        """The next move, result line, "(no legal moves)" or error line."""
        while True:
            event = classify(self.read())
            if event and event != ("error", SYNC):
                return event

    def sync(self):
        """Events printed before the engine read the sync word."""
        self.send(SYNC)
        events = []
        while True:
            event = classify(self.read())
            if event == ("error", SYNC):
                return events
            if event:
                events.append(event)

    def quit(self):
        """None after a clean exit on quit, else what went wrong."""
        try:
            self.send("quit")
        except EngineFailure:
            pass
        try:
            code = self.proc.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            return "did not exit after quit"
        return None if code == 0 else ("exit status %d" % code if code > 0 else "killed by signal %d" % -code)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Rules:
    """rules.js: chess.js in a node process of its own."""

    def __init__(self):
        self.proc = subprocess.Popen(["node", os.path.join(HERE, "rules.js")], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("rules.js ended unexpectedly")
        return json.loads(line)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def ensure_chess_js():
    if os.path.isdir(os.path.join(HERE, "node_modules", "chess.js")):
        return
    print("selfplay: installing chess.js (npm ci)", flush=True)
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=HERE, check=True,
                   stdout=subprocess.DEVNULL)


def find_engine_dir(engine):
    """The directory the engine is started in: the one holding its settings file."""
    for d in (ROOT, os.path.dirname(os.path.abspath(engine)), os.getcwd()):
        if os.path.isfile(os.path.join(d, SETTINGS)):
            return d
    sys.exit("selfplay: no %s found beside the repository, the engine or here" % SETTINGS)


def problem(record, kind, text, sub=None):
    record["problems"].append({"kind": kind, "sub": sub, "text": text})


def shuffle(rules, engines, plies, rng, record):
    """Enters up to `plies` random moves in both engines, which are in force
    mode. The moves never end the game for chess.js; mostly quiet piece moves
    so that material lasts, with now and then a pawn move or capture, and
    always one of those when the fifty-move count runs short. Returns what the
    engines printed when either reacted to a move (it should not), else None."""
    for _ in range(plies):
        usable = [c for c in rules.ask("candidates")["moves"] if not c["ends"]]
        if not usable:
            break
        irreversible = [c for c in usable if c["pawn"] or c["capture"]]
        quiet = [c for c in usable if not (c["pawn"] or c["capture"])]
        halfmoves = rules.ask("status")["status"]["halfmoves"]
        if irreversible and (halfmoves >= 80 or not quiet or rng.random() < 0.08):
            choice = rng.choice(irreversible)
        else:
            choice = rng.choice(quiet)
        verdict = rules.ask("move " + choice["uci"])
        record["moves"].append(choice["uci"])
        for e in engines:
            e.send(choice["uci"])
        reacted = [(e.name, ev) for e in engines for ev in e.sync()]
        if reacted:
            return reacted, verdict
    return None


def judge(line, verdict):
    """(result, reason, disagreement or None) for a result line against
    chess.js's view of the position it was printed for."""
    m = RESULT_RE.match(line)
    result, reason = REASONS.get(m.group(2), (m.group(1), "unknown"))
    s = verdict["status"]
    if result != m.group(1):
        return result, reason, "result"
    over = s["checkmate"] or s["stalemate"]
    if reason == "mate":
        ok = s["checkmate"] and s["turn"] == ("b" if result == "1-0" else "w")
    elif reason == "stalemate":
        ok = s["stalemate"]
    elif reason == "repetition":
        if not s["threefold"] or over:
            return result, reason, "repetition"
        ok = True
    elif reason == "fifty":
        ok = s["fifty"] and not over
    elif reason == "insufficient":
        ok = s["insufficient"] and not over
    else:
        ok = False
    return result, reason, None if ok else "result"


def conclude(record, events, verdict, expected, where):
    """Settles the game from what the engines printed at its end. `expected`
    is how many engines should have printed a result line (both, after a move
    they both saw)."""
    results = [(name, ev[1]) for name, ev in events if ev[0] == "result"]
    for name, ev in events:
        if ev[0] == "nomove":
            problem(record, "protocol", "%s: %s %s" % (name, NO_MOVE, where))
        elif ev[0] == "error":
            problem(record, "protocol", "%s: error line for %r %s" % (name, ev[1], where))
        elif ev[0] == "move":
            problem(record, "protocol", "%s: unasked move %s %s" % (name, ev[1], where))
    s = verdict["status"]
    if not results:
        if s["checkmate"] or s["stalemate"]:
            problem(record, "disagreement", "chess.js %s %s, no result line"
                    % ("checkmate" if s["checkmate"] else "stalemate", where), "result")
        return
    # One judgement per distinct line: both engines printing it is one event.
    for line in dict.fromkeys(line for _, line in results):
        names = " and ".join(name for name, other in results if other == line)
        result, reason, wrong = judge(line, verdict)
        if record["result"] is None:
            record["result"], record["reason"] = result, reason
            if reason == "repetition":
                record["occurrences"] = s["occurrences"]
        if wrong:
            problem(record, "disagreement",
                    "%s: %r %s, chess.js: checkmate %s, stalemate %s, threefold %s (occurrences %d), "
                    "fifty %s (halfmoves %d)" % (names, line, where, s["checkmate"], s["stalemate"],
                                                 s["threefold"], s["occurrences"], s["fifty"],
                                                 s["halfmoves"]), wrong)
    if len(set(line for _, line in results)) > 1 or len(results) < expected:
        problem(record, "disagreement", "engines differ %s: %s" % (where, results), "engines")
    record["notes"].append("ended " + where)


def play_out(record, rules, engines, verdict, cap):
    """Lets the engines play from the current position until one declares the
    end, a move is wrong, or the game reaches `cap` plies."""
    turn = verdict["status"]["turn"]
    engines[turn].send("go")
    started = {turn}
    pending = None  # the reply already read from the engine now to move
    threefold_seen = False
    while True:
        mover, other = engines[turn], engines["b" if turn == "w" else "w"]
        kind, text = pending or mover.next_event()
        if kind != "move":
            # Nothing to play: the position was already over for this engine.
            conclude(record, [(mover.name, (kind, text))], verdict, 1,
                     "before a move at ply %d" % len(record["moves"]))
            return
        verdict = rules.ask("move " + text)
        record["moves"].append(text)
        plies = len(record["moves"])
        if not verdict["legal"]:
            problem(record, "illegal", "%s played %s, illegal at ply %d" % (mover.name, text, plies))
            return
        turn = "b" if turn == "w" else "w"
        other.send(text)
        if turn not in started:
            # The first move it receives; nothing may follow a finished game.
            replies = other.sync()
            if not replies:
                other.send("go")
                started.add(turn)
                replies = [other.next_event()]
        else:
            replies = [other.next_event()]
        if any(ev == ("error", text) for ev in replies):
            problem(record, "illegal", "%s refused %s, legal for chess.js, at ply %d" % (other.name, text, plies))
            return
        ends = [(other.name, ev) for ev in replies if ev[0] != "move"]
        ends += [(mover.name, ev) for ev in mover.sync()]
        s = verdict["status"]
        if s["threefold"] and not threefold_seen:
            threefold_seen = True
            record["notes"].append("chess.js threefold first at ply %d" % plies)
        if ends:
            conclude(record, ends, verdict, 2, "after ply %d" % plies)
            return
        # Neither engine saw an end: chess.js must agree that the game goes on.
        if s["checkmate"] or s["stalemate"] or s["fifty"]:
            what = "checkmate" if s["checkmate"] else "stalemate" if s["stalemate"] else "fifty-move"
            problem(record, "disagreement", "chess.js %s after ply %d, engines played on" % (what, plies),
                    "result")
            return
        if s["occurrences"] >= 4:
            # The engine's rule: the fourth occurrence ends the game.
            problem(record, "disagreement", "position occurred %d times after ply %d, engines played on"
                    % (s["occurrences"], plies), "repetition")
            return
        if plies >= cap:
            record["result"] = "*"
            record["reason"] = "capped, insufficient material" if s["insufficient"] else "capped"
            return
        pending = replies[-1]


def play_game(number, args, engine_dir, shuffle_plies, seed):
    record = {"game": number, "seed": seed, "shuffle": shuffle_plies, "moves": [], "result": None,
              "reason": None, "problems": [], "notes": []}
    started = time.monotonic()
    rules = Rules()
    engines = {}
    try:
        rules.ask("new")
        for side in "wb":
            engines[side] = Engine(args.engine, engine_dir, "engine " + side, args.timeout)
            for cmd in ("new", "sd %d" % args.depth, "force"):
                engines[side].send(cmd)
        for e in engines.values():
            e.sync()
        reaction = None
        if shuffle_plies:
            reaction = shuffle(rules, list(engines.values()), shuffle_plies, random.Random(seed), record)
        if reaction:
            conclude(record, reaction[0], reaction[1], 2, "in force mode at ply %d" % len(record["moves"]))
        else:
            play_out(record, rules, engines, rules.ask("status"), args.cap)
    except EngineFailure as failure:
        problem(record, failure.kind, str(failure))
    finally:
        for e in engines.values():
            failed = any(p["kind"] in ("crash", "timeout") and p["text"].startswith(e.name)
                         for p in record["problems"])
            if failed:
                e.kill()  # reported already; a hung search need not be waited for
            else:
                status = e.quit()
                if status:
                    problem(record, "crash", "%s: %s" % (e.name, status))
        rules.close()
    record["seconds"] = time.monotonic() - started
    return record


def write_repro(out, record):
    """The xboard input that replays a problem game up to its last move."""
    path = os.path.join(out, "game-%04d.txt" % record["game"])
    with open(path, "w") as f:
        for p in record["problems"]:
            f.write("# %s: %s\n" % (p["kind"], p["text"]))
        f.write("# moves: %s\n" % " ".join(record["moves"]))
        f.write("xboard\nnew\nforce\n")
        f.write("".join(m + "\n" for m in record["moves"]))
    return path


def summary(records, elapsed, seed):
    results = collections.Counter()
    reasons = collections.defaultdict(collections.Counter)
    problems = collections.Counter()
    disagreements = collections.Counter()
    for r in records:
        if r["result"] == "*":
            results["capped"] += 1
            reasons["capped"]["insufficient material"] += "insufficient" in r["reason"]
        elif r["result"]:
            results[r["result"]] += 1
            reasons[r["result"]][r["reason"]] += 1
        else:
            results["unfinished"] += 1
        for p in r["problems"]:
            problems[p["kind"]] += 1
            if p["kind"] == "disagreement":
                disagreements[p["sub"]] += 1

    def part(key, label):
        detail = ", ".join("%s %d" % kv for kv in sorted(reasons[key].items()) if kv[1])
        return "%s %d%s" % (label, results[key], " (%s)" % detail if detail else "")

    # How often chess.js had seen the position when an engine called a repetition
    # (its rule is the fourth occurrence).
    occurrences = collections.Counter(r["occurrences"] for r in records if "occurrences" in r)
    long_games = sum(1 for r in records if r["shuffle"])
    crashes = problems["crash"] + problems["timeout"]
    return ("selfplay: games %d (%d long), %s, %s, %s, %s, unfinished %d, longest %d plies, "
            "illegal moves %d, crashes %d (timeouts %d), disagreements %d%s, protocol errors %d, "
            "repetitions called at occurrence %s; "
            "%.1f min, %.1f games/min, seed %d"
            % (len(records), long_games, part("1-0", "1-0"), part("0-1", "0-1"), part("1/2-1/2", "1/2"),
               part("capped", "capped"), results["unfinished"],
               max((len(r["moves"]) for r in records), default=0), problems["illegal"], crashes,
               problems["timeout"], sum(disagreements.values()),
               " (%s)" % ", ".join("%s %d" % kv for kv in sorted(disagreements.items()))
               if disagreements else "", problems["protocol"],
               " ".join("%d:%d" % kv for kv in sorted(occurrences.items())) or "-", elapsed / 60,
               len(records) / (elapsed / 60) if elapsed else 0, seed))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("games", type=int, help="games from the initial position")
    ap.add_argument("--depth", type=int, default=3, help="search depth of both engines (sd), default 3")
    ap.add_argument("--long", type=int, default=0, metavar="N", help="games forced past 400 plies first")
    ap.add_argument("--engine", default=os.path.join(ROOT, "build", "glimmerdrake"))
    ap.add_argument("--jobs", type=int, default=1, help="games played at once (each uses about one core)")
    ap.add_argument("--cap", type=int, default=1500, help="plies after which a game stops as capped")
    ap.add_argument("--timeout", type=float, default=60, help="seconds to wait for any reply")
    ap.add_argument("--seed", type=int, default=None, help="seed of the random walks of --long games")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "selfplay"),
                    help="games.jsonl and one replay file per problem game")
    args = ap.parse_args()
    args.engine = os.path.abspath(args.engine)
    if not os.access(args.engine, os.X_OK):
        sys.exit("selfplay: no engine at %s (build it first)" % args.engine)
    ensure_chess_js()
    engine_dir = find_engine_dir(args.engine)
    os.makedirs(args.out, exist_ok=True)
    seed = args.seed if args.seed is not None else int(time.time())
    master = random.Random(seed)
    # Past 400 plies, and well short of the cap so the engines still play.
    plan = [(i + 1, 0) for i in range(args.games)]
    plan += [(args.games + i + 1, master.randint(401, 600)) for i in range(args.long)]

    started = time.monotonic()
    records = []
    with open(os.path.join(args.out, "games.jsonl"), "w") as log, \
            concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(play_game, n, args, engine_dir, walk, seed * 100003 + n) for n, walk in plan]
        for f in concurrent.futures.as_completed(futures):
            r = f.result()
            records.append(r)
            log.write(json.dumps(r) + "\n")
            log.flush()
            for p in r["problems"]:
                print("  game %d: %s: %s (replay: %s)" % (r["game"], p["kind"], p["text"],
                                                          write_repro(args.out, r)), flush=True)
    records.sort(key=lambda r: r["game"])
    line = summary(records, time.monotonic() - started, seed)
    print(line, flush=True)
    bad = any(p["kind"] in ("crash", "timeout", "illegal") for r in records for p in r["problems"])
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
