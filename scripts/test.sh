#!/usr/bin/env bash
# Sets up, builds everything and runs every test. With TARMAC_SANITIZE_TESTS=1 (CI sets
# it) the engine-core, storage, physics, traffic and game tests also run under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j"$JOBS"
# The render tests need a GL context without a display: SDL's offscreen (EGL) driver.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
if [ "${TARMAC_SANITIZE_TESTS:-0}" = "1" ]; then
  ASAN_BUILD="$BUILD-asan"
  SAN_TARGETS=(test_core test_storage test_physics test_traffic test_game)
  cmake -S . -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DTARMAC_SANITIZE=ON -DTARMAC_BUILD_BENCH=OFF
  cmake --build "$ASAN_BUILD" -j"$JOBS" --target "${SAN_TARGETS[@]}"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  for t in "${SAN_TARGETS[@]}"; do
    exe=$(find "$ASAN_BUILD/tests" -type f -name "$t" -perm -u+x | head -n 1)
    echo "== $t under AddressSanitizer and UndefinedBehaviorSanitizer"
    "$exe" --gtest_brief=1
  done
fi

# ctest last: its summary closes the run.
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 600

