#!/bin/sh
# pkg-config for the Android build: only the .pc files of the prefix the game's
# libraries were built into (TARMAC_ANDROID_PREFIX, default android/deps/arm64-v8a).
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=${TARMAC_ANDROID_PREFIX:-$here/deps/arm64-v8a}
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" PKG_CONFIG_SYSROOT_DIR= exec pkg-config "$@"
