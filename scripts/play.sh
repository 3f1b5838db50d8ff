#!/usr/bin/env bash
# Sets up, builds and plays the game: a window where there is a display, a headless
# demo run where there is none. Extra arguments go to the game (see `tarmac --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j"$JOBS" --target tarmac
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD/tarmac" "$@"
else
  echo "play: no display found, running the headless demo (see docs/ for screenshots)"
  exec "$BUILD/tarmac" --headless --demo "$@"
fi
