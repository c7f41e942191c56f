#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need; skips what is there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libfluidsynth-dev fluid-soundfont-gm
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core
  nlohmann-json3-dev libgtest-dev libbenchmark-dev
  xvfb xauth
  xdg-utils
  python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
