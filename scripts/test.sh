#!/usr/bin/env bash
# Builds everything and runs every test: once in the normal build, once with the address and
# undefined-behaviour sanitizers. Tests that need a display run under Xvfb when none is set.
# The sanitizer build also holds every fuzz target in one program with a plain driver (orbane-fuzz):
# its tests replay each target's corpus, and each target then runs ORBANE_FUZZ_SECONDS (default 3)
# on random changes of its corpus. Then every mission runs a short soak in the sanitizer build.
# ORBANE_LIBFUZZER_SECONDS=N also builds the libFuzzer targets with clang and runs each N seconds
# (scripts/fuzz.sh); it is off by default, since that third build of the library would take CI
# past half an hour on two cores. scripts/fuzz.sh and scripts/soak.py run longer on request.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the checkout, so a fresh clone reuses what any other clone compiled.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
fi

run_ctest() {
  local dir="$1"
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  else
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  fi
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs"
run_ctest build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORBANE_SANITIZE=ON -DORBANE_FUZZ_DRIVER=ON -DORBANE_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan

for src in fuzz/fuzz_*.cpp; do
  t="$(basename "$src" .cpp)"
  t="${t#fuzz_}"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-asan/fuzz/orbane-fuzz "$t" --seconds "${ORBANE_FUZZ_SECONDS:-3}" --out build-asan/fuzz "fuzz/corpus/$t"
done
if [ -n "${ORBANE_LIBFUZZER_SECONDS:-}" ]; then scripts/fuzz.sh "$ORBANE_LIBFUZZER_SECONDS"; fi
python3 scripts/soak.py --build build-asan --frames 2000
