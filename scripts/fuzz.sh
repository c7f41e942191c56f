#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) and runs each in
# turn for SECONDS, starting from its corpus in fuzz/corpus/<name>/ (seeds and regression cases).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default: 10 seconds each, every target)
# ORBANE_FUZZ_RUNS=N ends a target after N inputs when that comes before SECONDS (the long runs:
# ORBANE_FUZZ_RUNS=10000000 scripts/fuzz.sh 3600).
# New inputs the fuzzer finds go to build-fuzz/corpus/<name>/, failures to build-fuzz/findings/;
# a failing input belongs in fuzz/corpus/<name>/ once its fault is mended. Prints the inputs run
# per target; exits non-zero when a target fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
shift || true
build="${ORBANE_FUZZ_BUILD:-build-fuzz}"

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

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do
    name="$(basename "$src" .cpp)"
    targets+=("${name#fuzz_}")
  done
fi
cmake --build "$build" -j"${ORBANE_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/findings"
failed=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  log="$build/findings/$t.log"
  # The repository's corpus is read, never written: new inputs go to the work directory first.
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$build/fuzz/fuzz_$t" "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
       ${ORBANE_FUZZ_RUNS:+-runs="$ORBANE_FUZZ_RUNS"} >"$log" 2>&1; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    took="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo '?')"
    printf '%-14s ok    %10s inputs in %5ss (%s per second)\n' "$t" "$runs" "$took" "$rate"
  else
    printf '%-14s FAILED (see %s)\n' "$t" "$log"
    grep -m3 'ERROR\|SUMMARY\|runtime error' "$log" || true
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failing: ${failed[*]}"
  exit 1
fi
