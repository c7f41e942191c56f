#!/usr/bin/env bash
# Builds the game, the launcher and their data (not the tests and benchmarks), then starts the
# game. Extra arguments go to the game (e.g. --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A rebuild after a fresh clone or a branch switch costs little once ccache has seen the sources.
launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the checkout, so a fresh clone reuses what any other clone compiled.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target orbane selector gamedata
exec build/game/orbane "$@"
