#!/usr/bin/env bash
# Cross-builds the game for 64-bit ARM Linux (the phones' CPU) and runs its headless
# tests and the driving harness under user-mode emulation.
#
#   scripts/build_arm64.sh [quick|full]
#
#   quick  the whole cross build (game, tests, harness), then the engine-core and
#          storage tests under emulation (what .ci/run does)
#   full   (default) also the physics, vehicle, traffic, game and end-to-end headless
#          tests, and the driving harness: its table must be in band, its trajectory
#          hash is printed beside the x86-64 one when build/ has a harness
#
# Installs what it needs (as root or through sudo): the arm64 architecture for apt,
# Debian's cross compiler and the arm64 -dev packages of the libraries the game links,
# and qemu's user-mode emulator. Build folder: build-arm64/ (BUILD_ARM64_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
MODE=${1:-full}
case "$MODE" in quick|full) ;; *) echo "build_arm64: mode must be quick or full" >&2; exit 2 ;; esac
BUILD=${BUILD_ARM64_DIR:-build-arm64}
JOBS=${JOBS:-$(nproc)}
T0=$(date +%s)
stamp() { echo "build_arm64: $1 after $(( $(date +%s) - T0 )) s"; }

# The libraries of scripts/install_deps.sh, for the target. Header-only ones are shared.
ARM_PACKAGES=(
  libsdl2-dev libgl-dev libopengl-dev libegl-dev libgles-dev libepoxy-dev libstb-dev
  libopenal-dev libbullet-dev libsqlite3-dev libsqlitecpp-dev libssl-dev
  libcurl4-openssl-dev libcpp-httplib-dev libspdlog-dev libgtest-dev libgmock-dev libbenchmark-dev
)
HOST_PACKAGES=(crossbuild-essential-arm64 g++-aarch64-linux-gnu qemu-user-static ninja-build)

install_packages() {
  local missing=()
  for p in "${HOST_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  for p in "${ARM_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p:arm64" 2>/dev/null | grep -q "install ok installed" || missing+=("$p:arm64")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "build_arm64: all packages present"
    return
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "build_arm64: need root or sudo for: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "build_arm64: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo[@]}" dpkg --add-architecture arm64
  "${sudo[@]}" apt-get update -qq
  # The host's copies of multiarch libraries move to the same version as the arm64 ones.
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

install_packages
stamp "packages"

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
LAUNCHER=()
command -v ccache >/dev/null 2>&1 && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARMAC_WERROR="${TARMAC_WERROR:-0}" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-aarch64-linux-gnu.cmake" "${LAUNCHER[@]}" >/dev/null

QUICK_TESTS=(test_core test_storage)
FULL_TESTS=(test_physics test_vehicle test_traffic test_game test_e2e)
# Both modes build the whole game for arm64; the e2e tests also start the executable.
TARGETS=("${QUICK_TESTS[@]}" "${FULL_TESTS[@]}" driving_harness tarmac)
cmake --build "$BUILD" -j"$JOBS" --target "${TARGETS[@]}"
stamp "arm64 build"

QEMU=$(command -v qemu-aarch64-static || command -v qemu-aarch64)
# -L /: the arm64 loader and libraries of the multiarch install.
run_arm() { "$QEMU" -L / "$@"; }
readelf -h "$BUILD/tests/core/test_core" | grep -q "AArch64" || { echo "build_arm64: test_core is not an arm64 binary" >&2; exit 1; }

export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
# Without binfmt registration the host cannot start an arm64 child by itself.
export TARMAC_EXEC_WRAPPER="$QEMU -L /"
# Wall-clock limits of the tests (a zone's generation) stretched for the emulator.
export TARMAC_TEST_TIMEOUT_SCALE=${TARMAC_TEST_TIMEOUT_SCALE:-20}
failed=0
run_tests() {
  for t in "$@"; do
    exe=$(find "$BUILD/tests" -type f -name "$t" -perm -u+x | head -n 1)
    local s=$(date +%s)
    if run_arm "$exe" --gtest_brief=1; then
      echo "build_arm64: $t passed under qemu-aarch64 in $(( $(date +%s) - s )) s"
    else
      echo "build_arm64: $t FAILED under qemu-aarch64" >&2
      failed=1
    fi
  done
}
run_tests "${QUICK_TESTS[@]}"
if [ "$MODE" = full ]; then
  run_tests "${FULL_TESTS[@]}"
  stamp "arm64 tests"
  HARNESS_OUT=$(mktemp)
  run_arm "$BUILD/bench/driving_harness/driving_harness" | tee "$HARNESS_OUT"
  if grep -q "| MISS |" "$HARNESS_OUT"; then
    echo "build_arm64: the driving harness is out of band on arm64" >&2
    failed=1
  fi
  arm_hash=$(grep "trajectory hash" "$HARNESS_OUT" | awk -F'|' '{gsub(/ /,"",$3); print $3}')
  host_harness=${BUILD_DIR:-build}/bench/driving_harness/driving_harness
  if [ -x "$host_harness" ]; then
    host_hash=$("$host_harness" | grep "trajectory hash" | awk -F'|' '{gsub(/ /,"",$3); print $3}')
    echo "build_arm64: trajectory hash arm64 $arm_hash, x86-64 $host_hash ($([ "$arm_hash" = "$host_hash" ] && echo same || echo differs))"
  else
    echo "build_arm64: trajectory hash arm64 $arm_hash (no x86-64 harness in ${BUILD_DIR:-build} to compare)"
  fi
  rm -f "$HARNESS_OUT"
fi
stamp "done"
exit $failed
