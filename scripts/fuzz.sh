#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) and runs each in
# turn, starting from its corpus in fuzz/corpus/<name>/ (seeds and regression cases).
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   every target (or those named) SECONDS each (default 10)
#        scripts/fuzz.sh --long [TARGET...]      the long runs: each target until 10 million inputs
#                                                or an hour, whichever comes first
# ORBANE_FUZZ_RUNS=N ends a target after N inputs when that comes before the time.
# --long without names takes every target the ledger does not yet show with a clean long run,
# fastest first (by the inputs a second of its latest run), and can be stopped and started again at
# will: the corpus each target has grown lives on in build-fuzz/corpus/<name>/ and the next run
# starts from it.
#
# Every run is appended to the ledger fuzz/long-runs.md (ORBANE_FUZZ_LEDGER names another file, an
# empty value keeps none): date, commit, target, inputs, seconds, inputs a second, load, result.
# Failures go to build-fuzz/findings/; a failing input belongs in fuzz/corpus/<name>/ once its
# fault is mended. Exits non-zero when a target fails.
set -euo pipefail
cd "$(dirname "$0")/.."

long=0
if [ "${1:-}" = "--long" ]; then
  long=1
  shift
  seconds="${ORBANE_FUZZ_LONG_SECONDS:-3600}"
  runs="${ORBANE_FUZZ_RUNS:-10000000}"
  hang=120
else
  seconds="${1:-10}"
  shift || true
  runs="${ORBANE_FUZZ_RUNS:-}"
  hang=10
fi
build="${ORBANE_FUZZ_BUILD:-build-fuzz}"
ledger="${ORBANE_FUZZ_LEDGER-fuzz/long-runs.md}"

missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
# Paths relative to the checkout, so every clone shares one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBANE_FUZZ=ON -DORBANE_BENCH=OFF \
  "${launcher[@]}" >/dev/null

all=()
for src in fuzz/fuzz_*.cpp; do
  name="$(basename "$src" .cpp)"
  all+=("${name#fuzz_}")
done

# The ledger's rows: | date | commit | target | inputs | seconds | per second | load | result |
ledger_rows() { [ -n "$ledger" ] && [ -f "$ledger" ] && grep '^| 20' "$ledger" || true; }
long_done() {  # a clean run of 10 million inputs or an hour
  ledger_rows | awk -F'|' -v t="$1" '{gsub(/ /,"",$4); gsub(/ /,"",$5); gsub(/ /,"",$6)}
    $4 == t && $9 ~ /clean/ && ($5 + 0 >= 10000000 || $6 + 0 >= 3600) {found=1} END {exit !found}'
}
last_rate() {
  ledger_rows | awk -F'|' -v t="$1" '{gsub(/ /,"",$4); gsub(/ /,"",$7)} $4 == t {r=$7} END {print r+0}'
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  if [ $long -eq 1 ]; then
    while read -r _ t; do
      long_done "$t" || targets+=("$t")
    done < <(for t in "${all[@]}"; do echo "$(last_rate "$t") $t"; done | sort -k1,1nr -k2)
    if [ ${#targets[@]} -eq 0 ]; then
      echo "every target has had its long run (see $ledger)"
      exit 0
    fi
  else
    targets=("${all[@]}")
  fi
fi
cmake --build "$build" -j"${ORBANE_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

if [ -n "$ledger" ] && [ ! -f "$ledger" ]; then
  cat >"$ledger" <<'EOF'
# Fuzz runs

One row per run of `scripts/fuzz.sh` (libFuzzer, address and undefined-behaviour sanitizers, inputs
up to 64 KiB). A long run is 10 million inputs or an hour. Load is the one-minute load average at
the start and at the end of the run.

| date (UTC) | commit | target | inputs | seconds | inputs/s | load | result |
|---|---|---|---|---|---|---|---|
EOF
fi

mkdir -p "$build/findings" "$build/run"
commit="$(git rev-parse --short HEAD 2>/dev/null || echo '?')"
if [ -n "$(git status --porcelain -- src fuzz ':!fuzz/long-runs.md' 2>/dev/null)" ]; then commit="$commit+"; fi
failed=()
child=0
trap '[ $child -ne 0 ] && kill -INT $child 2>/dev/null; stopped=1' INT TERM
stopped=0
for t in "${targets[@]}"; do
  [ $stopped -eq 0 ] || break
  work="$build/corpus/$t"
  mkdir -p "$work"
  log="$build/findings/$t.log"
  # A copy runs, so that the targets can be rebuilt while a long run goes on.
  cp "$build/fuzz/fuzz_$t" "$build/run/fuzz_$t"
  load0="$(cut -d' ' -f1 /proc/loadavg)"
  start="$(date +%s)"
  # The repository's corpus is read, never written: new inputs go to the work directory. The
  # game's own messages (stderr) are dropped; the fuzzer's and the sanitizers' reports are kept.
  # The hang limit is wall time: a long run at nice 19 on a busy machine can wait tens of seconds
  # for a core with an input that takes a millisecond, so it gets two minutes.
  set +e
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/run/fuzz_$t" "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout="$hang" -rss_limit_mb=2048 \
    -max_len=65536 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    ${runs:+-runs="$runs"} >"$log" 2>&1 &
  child=$!
  wait $child
  rc=$?
  # A signal to this script interrupts the wait; the fuzzer then still writes its statistics.
  while kill -0 $child 2>/dev/null; do wait $child; rc=$?; done
  set -e
  child=0
  took=$(( $(date +%s) - start ))
  load1="$(cut -d' ' -f1 /proc/loadavg)"
  inputs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  inputs="${inputs:-0}"
  rate=$(( took > 0 ? inputs / took : inputs ))
  if [ $rc -eq 0 ]; then
    result="clean"
  elif grep -q 'run interrupted' "$log" || [ $stopped -eq 1 ]; then
    result="interrupted"
  else
    kind="$(grep -o -m1 'ERROR: [A-Za-z]*Sanitizer: [a-z-]*\|ERROR: libFuzzer: [a-z -]*\|runtime error' "$log" | head -1 || true)"
    result="FAILED: ${kind:-exit $rc} (findings/$t-*)"
    failed+=("$t")
  fi
  printf '%-14s %-12s %10s inputs in %5ss (%s per second)\n' "$t" "$result" "$inputs" "$took" "$rate"
  [ $rc -eq 0 ] || [ "$result" = "interrupted" ] || grep -m3 'ERROR\|SUMMARY\|runtime error' "$log" || true
  if [ -n "$ledger" ]; then
    printf '| %s | %s | %s | %s | %s | %s | %s / %s | %s |\n' "$(date -u '+%Y-%m-%d %H:%M')" "$commit" "$t" \
      "$inputs" "$took" "$rate" "$load0" "$load1" "$result" >>"$ledger"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failing: ${failed[*]}"
  exit 1
fi
