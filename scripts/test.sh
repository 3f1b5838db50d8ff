#!/usr/bin/env bash
# Sets up, builds everything and runs every test. With TARMAC_SANITIZE_TESTS=1 (CI sets
# it) the engine-core, storage, physics, traffic, vehicle, UI, world, game and end-to-end
# tests also run under AddressSanitizer (leak checks on) and UndefinedBehaviorSanitizer.
# With TARMAC_WERROR=1 (CI sets it) a warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-build}
WERROR=-DTARMAC_WERROR=${TARMAC_WERROR:-0}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$WERROR"
cmake --build "$BUILD" -j"$JOBS"
# The render tests need a GL context without a display: SDL's offscreen (EGL) driver.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
if [ "${TARMAC_SANITIZE_TESTS:-0}" = "1" ]; then
  ASAN_BUILD="$BUILD-asan"
  SAN_TARGETS=(test_core test_storage test_physics test_traffic test_vehicle test_ui test_world test_game test_e2e)
  # Optimised with debug info: the sanitizers work as well, and the driving and
  # end-to-end tests run in a fraction of a debug build's time.
  cmake -S . -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARMAC_SANITIZE=ON -DTARMAC_BUILD_BENCH=OFF "$WERROR"
  cmake --build "$ASAN_BUILD" -j"$JOBS" --target "${SAN_TARGETS[@]}"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  # Leaks inside the system's GL, audio and X libraries are theirs, not the game's.
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
  for t in "${SAN_TARGETS[@]}"; do
    exe=$(find "$ASAN_BUILD/tests" -type f -name "$t" -perm -u+x | head -n 1)
    echo "== $t under AddressSanitizer and UndefinedBehaviorSanitizer"
    "$exe" --gtest_brief=1
  done
fi

# ctest last: its summary closes the run.
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 600

