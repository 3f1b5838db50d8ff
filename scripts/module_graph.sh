#!/usr/bin/env bash
# Prints the game's module graph from the CMake targets (configures a build tree first
# when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
[ -f "$BUILD/module_graph.txt" ] || cmake -S . -B "$BUILD" >/dev/null
cmake -DGRAPH="$BUILD/module_graph.txt" -P cmake/print_module_graph.cmake
