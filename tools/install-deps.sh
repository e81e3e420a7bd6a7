#!/usr/bin/env bash
# Installs what Globe Rush needs to build, test and run on Debian 12. Safe to run again: apt-get update and
# apt-get install only happen when a package is missing, and npm ci only when node_modules is out of date.
# With --tools, also what only the data tools need (SoX with its Ogg Vorbis format, for make-sounds.mjs);
# the build and the tests never need it.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential g++ clang clang-14 libclang-rt-14-dev cmake ninja-build ccache pkg-config
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libopenal-dev
  libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  emscripten node-acorn chromium
)
if [ "${1:-}" = "--tools" ]; then
  PACKAGES+=(sox libsox-fmt-base)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js and npm from Debian, unless the machine already has a Node.js with its own npm (which the Debian
# npm package would conflict with).
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm packages from the lock files: playwright-core at the root (the browser tests drive Debian's chromium,
# no browser download), and the open data sets in tools/ (the check that the generated data is current).
for dir in . tools; do
  if [ -f "$dir/package-lock.json" ]; then
    if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
      (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
  fi
done
