#!/usr/bin/env bash
# Installs what is missing (Debian 12), then configures and builds biskota in ./build.
# Used by ./play.sh and ./test.sh. As root it runs apt-get itself; otherwise it prints the exact
# command to run and stops.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(
  # build
  cmake g++ pkg-config ninja-build
  # libraries
  libsdl2-dev libbullet-dev libopenal-dev libsqlite3-dev libglm-dev libstb-dev
  libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libfontconfig-dev
  # fonts, software rendering and the tests that drive a real window
  fonts-wqy-microhei libgl1-mesa-dri libegl-mesa0 xvfb xauth xdotool
  # checks of the installed launcher and metadata
  desktop-file-utils appstream
)
# CI (.ci/run) checks the format and runs clang-tidy too.
if [[ -n "${BISKOTA_CI:-}" ]]; then
  packages+=(clang-format clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "biskota: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "biskota needs these Debian packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [[ ! -f build/build.ninja ]]; then
  cmake --preset default >/dev/null
fi
cmake --build build -j "$jobs"
