#!/usr/bin/env bash
# Plays Glimmerdrake against another engine under a real XBoard, headless under
# Xvfb: one match at "st 1", one at a conventional clock (40 moves in 20 s
# unless told otherwise) and one through Debian's polyglot, with the engine
# speaking UCI. The engine is built as the README's run command builds it
# (build-gui/glimmerdrake, its settings file and book beside it) and started in
# an empty working directory of its own, as a GUI starts it.
#
# usage: tools/gui_match.sh [--st-games N] [--tc-games N] [--uci-games N]
#                           [--tc-moves N] [--tc MIN:SEC]
#                           [--opponent fairymax|phalanx|hoichess] [--out DIR]
#
# Leaves in DIR each match's PGN (NAME.pgn), XBoard's protocol log (NAME.log)
# and XBoard's own output, and prints one summary line:
#   gui_match: games G/E, Glimmerdrake +W =D -L (score S), losses on time T,
#   illegal moves I, errors R, slowest st-1 reply X s
# It exits 0 only when every game was played out with no loss on time, no
# illegal move and no error. Not part of CI: run it by hand (needs root or
# sudo for apt-get on a machine without the packages).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
st_games=4
tc_games=2
uci_games=2
tc_moves=40
tc=0:20
opponent=fairymax
out="$repo/build-gui/match"

while [ $# -gt 0 ]; do
  case "$1" in
    --st-games) st_games=$2; shift 2 ;;
    --tc-games) tc_games=$2; shift 2 ;;
    --uci-games) uci_games=$2; shift 2 ;;
    --tc-moves) tc_moves=$2; shift 2 ;;
    --tc) tc=$2; shift 2 ;;
    --opponent) opponent=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--st-games N] [--tc-games N] [--uci-games N] [--tc-moves N] [--tc MIN:SEC]" \
            "[--opponent fairymax|phalanx|hoichess] [--out DIR]" >&2
       exit 2 ;;
  esac
done

case "$opponent" in
  fairymax|phalanx|hoichess) ;;
  *) echo "unknown opponent: $opponent" >&2; exit 2 ;;
esac

# --- What the match needs, from Debian's packages.
need=()
[ -x /usr/games/xboard ] || need+=(xboard)
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
[ -x "/usr/games/$opponent" ] || need+=("$opponent")
command -v polyglot >/dev/null || [ -x /usr/games/polyglot ] || need+=(polyglot)
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${need[@]}"
fi

# --- The engine, built as the README's run command builds it: no tests, the
# settings file and book copied beside the program.
build="$repo/build-gui"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLIMMERDRAKE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -rf "$out"
mkdir -p "$out"
engine="$build/glimmerdrake"
polyglot=$(command -v polyglot || echo /usr/games/polyglot)

engine_dir="$out/engine-cwd"      # empty: nothing to find here
opponent_dir="$out/opponent-cwd"
mkdir -p "$engine_dir" "$opponent_dir" "$out/home"

# --- The matches. XBoard's own settings live in a scratch HOME, so no earlier
# session's .xboardrc changes the match and none is left behind.
status=0
run_match() {
  local name=$1 games=$2 limit=$3 first=$4; shift 4
  [ "$games" -gt 0 ] || return 0
  echo "match $name: $games games ($*)"
  local rc=0
  # KILL, not TERM: xvfb-run ends on TERM at once, and a hung XBoard it leaves
  # behind ignores TERM and goes on spinning; KILL reaches the whole group.
  HOME="$out/home" timeout -s KILL "$limit" xvfb-run -a /usr/games/xboard \
    -fcp "$first" -fd "$engine_dir" -scp "/usr/games/$opponent" -sd "$opponent_dir" \
    -mg "$games" "$@" -noGUI -autoCallFlag true -ponderNextMove false \
    -popupExitMessage false -popupMoveErrors false -adjudicateDrawMoves 200 \
    -saveSettingsOnExit false \
    -debug -nameOfDebugFile "$out/$name.log" -sgf "$out/$name.pgn" \
    >"$out/$name.xboard.out" 2>&1 || rc=$?
  echo "$rc" > "$out/$name.status"
}
# XBoard's -st is minutes[:seconds]; 0:01 sends "st 1".
tc_seconds=$(( ${tc%%:*} * 60 + ${tc#*:} ))
run_match st1 "$st_games" $((st_games * 450 + 60)) "$engine" -st 0:01
run_match tc "$tc_games" $((tc_games * (tc_seconds * 4 + 120) + 60)) "$engine" -mps "$tc_moves" -tc "$tc"
# XBoard talks xboard to polyglot, polyglot UCI to the engine, whose first
# word, "uci", switches it from the console to the protocol.
run_match uci "$uci_games" $((uci_games * (tc_seconds * 4 + 120) + 60)) \
  "$polyglot -noini -ec $engine -ed $engine_dir" -mps "$tc_moves" -tc "$tc"

# --- One line from the PGNs and the protocol logs.
python3 - "$out" "$st_games" "$tc_games" "$uci_games" "$opponent" "$tc_moves/$tc" <<'PY' || status=$?
import os, re, sys

out, st_games, tc_games, uci_games, opponent, tc = (sys.argv[1], int(sys.argv[2]), int(sys.argv[3]),
                                                    int(sys.argv[4]), sys.argv[5], sys.argv[6])
ENGINE = "Glimmerdrake"
games = wins = draws = losses = on_time = illegal = errors = 0
notes = []
slowest_st = 0

for name, expected in (("st1", st_games), ("tc", tc_games), ("uci", uci_games)):
    if expected == 0:
        continue
    status = open(os.path.join(out, name + ".status")).read().strip()
    if status != "0":
        errors += 1
        notes.append("%s: xboard exit status %s%s" % (name, status, " (timed out)" if status == "137" else ""))
    pgn_path = os.path.join(out, name + ".pgn")
    pgn = open(pgn_path, encoding="latin-1").read() if os.path.exists(pgn_path) else ""
    played = [g for g in re.split(r"(?=\[Event )", pgn) if g.strip()]
    if len(played) != expected:
        errors += abs(expected - len(played))
        notes.append("%s: %d of %d games" % (name, len(played), expected))
    for g in played:
        tags = dict(re.findall(r'^\[(\w+) "(.*)"\]$', g, re.M))
        result = tags.get("Result", "*")
        white_is_us = tags.get("White", "").startswith(ENGINE)
        if not white_is_us and not tags.get("Black", "").startswith(ENGINE):
            errors += 1
            notes.append("%s: a game without %s" % (name, ENGINE))
            continue
        games += 1
        ending = (re.findall(r"\{([^}]*)\}\s*(?:1-0|0-1|1/2-1/2|\*)\s*$", g) or [""])[-1]
        ours = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}.get(result)
        if ours is None:
            errors += 1
            notes.append("%s: unfinished game (%s)" % (name, ending))
            continue
        if not white_is_us:
            ours = 1.0 - ours
        wins += ours == 1.0
        draws += ours == 0.5
        losses += ours == 0.0
        low = ending.lower()
        if ours == 0.0 and ("on time" in low or "flag" in low):
            on_time += 1
            notes.append("%s: lost on time (%s)" % (name, ending))
        if ours == 0.0 and ("illegal" in low or "invalid" in low):
            illegal += 1
            notes.append("%s: %s" % (name, ending))
        if ours == 0.0 and ("false" in low or "crash" in low or "exited" in low):
            errors += 1
            notes.append("%s: %s" % (name, ending))

    log_path = os.path.join(out, name + ".log")
    log = open(log_path, encoding="latin-1").read().splitlines() if os.path.exists(log_path) else []
    last_sent = None
    for line in log:
        m = re.match(r"^(\d+) ([<>])first : (.*)$", line)
        if not m:
            if "exited unexpectedly" in line or "Failed to start" in line:
                errors += 1
                notes.append("%s: %s" % (name, line.strip()))
            continue
        t, direction, text = int(m.group(1)), m.group(2), m.group(3)
        if direction == ">":
            last_sent = t
        elif text.startswith("move ") and last_sent is not None and name == "st1":
            slowest_st = max(slowest_st, t - last_sent)
        # A move of the GUI's that the engine refused: the two have lost step.
        if direction == "<" and re.match(r"(Illegal move|Error \(unknown command\)): [a-h][1-8][a-h][1-8]", text):
            illegal += 1
            notes.append("%s: engine refused %s" % (name, text.split(": ", 1)[1]))
        elif direction == "<" and re.match(r"(Error|Illegal move|tellusererror)", text):
            errors += 1
            notes.append("%s: engine said %s" % (name, text))
    if name == "st1" and slowest_st >= 1000:
        errors += 1
        notes.append("st1: a reply took %d ms" % slowest_st)

total = st_games + tc_games + uci_games
score = wins + 0.5 * draws
for n in notes:
    print("  " + n)
print("gui_match: games %d/%d (st 1: %d, %s: %d, uci %s: %d) vs %s, Glimmerdrake +%d =%d -%d (score %g/%d), "
      "losses on time %d, illegal moves %d, errors %d, slowest st-1 reply %.3f s"
      % (games, total, st_games, tc, tc_games, tc, uci_games, opponent, wins, draws,
         losses, score, games, on_time, illegal, errors, slowest_st / 1000.0))
sys.exit(0 if games == total and on_time == 0 and illegal == 0 and errors == 0 else 1)
PY
echo "PGNs and protocol logs in $out"
exit "$status"
