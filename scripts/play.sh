#!/usr/bin/env bash
# Builds the game and its data, then starts it. Extra arguments go to the game (e.g. --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec build/game/orbane "$@"
