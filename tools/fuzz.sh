#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS.
#   tools/fuzz.sh SECONDS [TARGET...]      (default: every target)
# One line per target: executions, corpus size, coverage and findings. Exits
# non-zero on any finding; the inputs are kept in build-fuzz/findings/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(sed -n 's/^set(GD_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt))
fi

command -v clang++ >/dev/null || { echo "tools/fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGLIMMERDRAKE_FUZZ=ON -DGLIMMERDRAKE_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}" >/dev/null

data="$root/../shared/data"
dict_of() {
  case $1 in
    fuzz_fen) echo fen ;; fuzz_san) echo san ;; fuzz_book) echo book ;; fuzz_pgn) echo pgn ;;
    *) echo "${1#fuzz_}" ;;
  esac
}

# Seeds from the shared data, when it is there: positions and awkward PGN files.
extra_seeds() {
  local target=$1 dir=$2
  [ -d "$data" ] || return 0
  case $target in
    fuzz_fen)
      for f in "$data"/epd/*.epd; do
        head -n 40 "$f" | awk -v d="$dir" -v b="$(basename "$f" .epd)" \
          '{ split($0, a, ";"); n = split(a[1], w, " "); line = w[1]; for (i = 2; i <= 6 && i <= n; ++i) line = line " " w[i]; print line > (d "/" b "_" NR) }'
      done ;;
    fuzz_pgn)
      for f in "$data"/pgn-awkward/*.pgn; do
        { printf '\x19'; head -c 20000 "$f"; } > "$dir/$(basename "$f")"
      done ;;
  esac
}

failed=0
for target in "${targets[@]}"; do
  work="$root/build-fuzz/run/$target"
  findings="$root/build-fuzz/findings/$target"
  corpus="$root/build-fuzz/corpus/$target"
  mkdir -p "$work" "$findings" "$corpus"
  cp -n "$root/fuzz/corpus/$target"/* "$corpus/" 2>/dev/null || true
  extra_seeds "$target" "$corpus"
  dict="$root/fuzz/dict/$(dict_of "$target").dict"
  dict_arg=()
  [ -f "$dict" ] && dict_arg=(-dict="$dict")
  # Crashes, sanitizer reports, leaks, time-outs and memory blow-ups; slow units are only noted.
  count_findings() { ls "$findings" | grep -cE '^(crash|leak|timeout|oom)-' || true; }
  before=$(count_findings)
  # The target runs in a scratch directory of its own: nothing it does can write elsewhere.
  log="$root/build-fuzz/run/$target.log"
  (cd "$work" && "$root/build-fuzz/fuzz/$target" "$corpus" "${dict_arg[@]}" -max_total_time="$seconds" \
     -print_final_stats=1 -artifact_prefix="$findings/" -max_len=4096 -timeout=30 -rss_limit_mb=4096) \
     >"$log" 2>&1 || true
  after=$(count_findings)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  size=$(ls "$corpus" | wc -l)
  new=$((after - before))
  echo "$target: ${seconds} s, ${execs:-0} executions, corpus $size, coverage ${cov:-0}, findings $new"
  [ "$new" -eq 0 ] || { failed=1; tail -n 30 "$log"; }
done
exit $failed
