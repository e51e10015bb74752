#!/usr/bin/env bash
# Plays Glimmerdrake against another engine under a real XBoard, headless under
# Xvfb: one match at "st 1" and one at 40 moves in 1 minute. The engine is the
# installed one, started in an empty working directory of its own, as a GUI
# starts it, so its settings and book must be found from its install.
#
# usage: tools/gui_match.sh [--st-games N] [--tc-games N] [--opponent fairymax|phalanx|hoichess]
#                           [--out DIR]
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
opponent=fairymax
out="$repo/build-gui/match"

while [ $# -gt 0 ]; do
  case "$1" in
    --st-games) st_games=$2; shift 2 ;;
    --tc-games) tc_games=$2; shift 2 ;;
    --opponent) opponent=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--st-games N] [--tc-games N] [--opponent fairymax|phalanx|hoichess] [--out DIR]" >&2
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
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${need[@]}"
fi

# --- The engine, built and installed under a prefix of its own.
build="$repo/build-gui"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLIMMERDRAKE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -rf "$out"
mkdir -p "$out"
prefix="$out/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
engine="$prefix/bin/glimmerdrake"
data="$prefix/share/glimmerdrake"
if [ ! -f "$data/glimmerdrake_5_00.ini" ]; then
  # A tree without its settings file: stand in one with an empty book, or the
  # engine would report its default book missing and XBoard would refuse it.
  echo "note: the tree has no glimmerdrake_5_00.ini; using a stand-in with an empty book"
  mkdir -p "$data"
  printf '# OPENING_BOOK_FILENAME empty.glw\n' > "$data/glimmerdrake_5_00.ini"
  printf '[Book IO Version: 3.00]' > "$data/empty.glw"
fi

engine_dir="$out/engine-cwd"      # empty: nothing to find here
opponent_dir="$out/opponent-cwd"
mkdir -p "$engine_dir" "$opponent_dir" "$out/home"

# --- The matches. XBoard's own settings live in a scratch HOME, so no earlier
# session's .xboardrc changes the match and none is left behind.
status=0
run_match() {
  local name=$1 games=$2 limit=$3; shift 3
  [ "$games" -gt 0 ] || return 0
  echo "match $name: $games games ($*)"
  local rc=0
  HOME="$out/home" timeout "$limit" xvfb-run -a /usr/games/xboard \
    -fcp "$engine" -fd "$engine_dir" -scp "/usr/games/$opponent" -sd "$opponent_dir" \
    -mg "$games" "$@" -noGUI -autoCallFlag true -ponderNextMove false \
    -popupExitMessage false -popupMoveErrors false -adjudicateDrawMoves 200 \
    -saveSettingsOnExit false \
    -debug -nameOfDebugFile "$out/$name.log" -sgf "$out/$name.pgn" \
    >"$out/$name.xboard.out" 2>&1 || rc=$?
  echo "$rc" > "$out/$name.status"
}
# XBoard's -st is minutes[:seconds]; 0:01 sends "st 1".
run_match st1 "$st_games" $((st_games * 450 + 60)) -st 0:01
run_match tc40-1 "$tc_games" $((tc_games * 660 + 60)) -mps 40 -tc 1

# --- One line from the PGNs and the protocol logs.
python3 - "$out" "$st_games" "$tc_games" "$opponent" <<'PY' || status=$?
import os, re, sys

out, st_games, tc_games, opponent = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
ENGINE = "Glimmerdrake"
games = wins = draws = losses = on_time = illegal = errors = 0
notes = []
slowest_st = 0

for name, expected in (("st1", st_games), ("tc40-1", tc_games)):
    if expected == 0:
        continue
    status = open(os.path.join(out, name + ".status")).read().strip()
    if status != "0":
        errors += 1
        notes.append("%s: xboard exit status %s%s" % (name, status, " (timed out)" if status == "124" else ""))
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
        if direction == "<" and re.match(r"Error \(unknown command\): [a-h][1-8][a-h][1-8]", text):
            illegal += 1
            notes.append("%s: engine refused %s" % (name, text.split(": ", 1)[1]))
    if name == "st1" and slowest_st >= 1000:
        errors += 1
        notes.append("st1: a reply took %d ms" % slowest_st)

total = st_games + tc_games
score = wins + 0.5 * draws
for n in notes:
    print("  " + n)
print("gui_match: games %d/%d (st 1: %d, 40/1: %d) vs %s, Glimmerdrake +%d =%d -%d (score %g/%d), "
      "losses on time %d, illegal moves %d, errors %d, slowest st-1 reply %.3f s"
      % (games, total, st_games, tc_games, opponent, wins, draws,
         losses, score, games, on_time, illegal, errors, slowest_st / 1000.0))
sys.exit(0 if games == total and on_time == 0 and illegal == 0 and errors == 0 else 1)
PY
echo "PGNs and protocol logs in $out"
exit "$status"
