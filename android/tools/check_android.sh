#!/usr/bin/env bash
# What of the Android build this machine can check without the SDK and the NDK:
#  1. the native entry (libmain.so) configures and builds with the same targets, for the
#     phones' CPU: the arm64 cross toolchain of scripts/build_arm64.sh stands in for the
#     NDK's (same ABI and CMake project; glibc and Debian's libraries instead of Bionic
#     and the prefix), and exports SDL_main, the symbol SDL's activity calls;
#  2. the manifest asks for exactly the permissions README.md lists, needs ES 3.0 and
#     names an activity that exists; the Gradle files point at paths that exist.
# Run scripts/build_arm64.sh first (it installs the cross compiler and libraries).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD_ARM64_DIR:-build-arm64}
JOBS=${JOBS:-$(nproc)}
failed=0
fail() { echo "check_android: $*" >&2; failed=1; }

LAUNCHER=()
command -v ccache >/dev/null 2>&1 && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARMAC_ANDROID_ENTRY=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-aarch64-linux-gnu.cmake" "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target main
lib=$(find "$BUILD/android" -name libmain.so | head -n 1)
[ -n "$lib" ] || fail "no libmain.so was built"
if [ -n "$lib" ]; then
  # grep reads to the end (no -q): under pipefail a grep that stops early fails the
  # pipeline, since readelf then dies writing into the closed pipe.
  readelf -h "$lib" | grep AArch64 > /dev/null || fail "$lib is not an arm64 library"
  readelf --dyn-syms -W "$lib" | awk '$7 != "UND"' | grep -w SDL_main > /dev/null || fail "$lib does not export SDL_main"
  echo "check_android: $lib: AArch64, exports SDL_main, $(du -h "$lib" | cut -f1)"
fi

python3 - <<'PY' || failed=1
import os, re, sys
import xml.etree.ElementTree as ET
A = "{http://schemas.android.com/apk/res/android}"
root = "android/app"
m = ET.parse(f"{root}/src/main/AndroidManifest.xml").getroot()
wanted = {"android.permission.INTERNET", "android.permission.ACCESS_NETWORK_STATE",
          "android.permission.POST_NOTIFICATIONS", "android.permission.RECEIVE_BOOT_COMPLETED"}
have = {p.get(A + "name") for p in m.findall("uses-permission")}
ok = True
if have != wanted:
    print("check_android: permissions differ from README.md: extra", sorted(have - wanted), "missing", sorted(wanted - have))
    ok = False
gl = [f.get(A + "glEsVersion") for f in m.findall("uses-feature") if f.get(A + "glEsVersion")]
if gl != ["0x00030000"]:
    print("check_android: the manifest must require OpenGL ES 3.0, has", gl)
    ok = False
java = f"{root}/src/main/java/com/tarmac/game"
for tag in ("activity", "receiver"):
    for a in m.find("application").findall(tag):
        cls = a.get(A + "name").lstrip(".")
        if not os.path.exists(f"{java}/{cls}.java"):
            print(f"check_android: {tag} {cls} has no source")
            ok = False
libs = re.search(r"new String\[\] \{([^}]*)\}", open(f"{java}/TarmacActivity.java").read()).group(1)
if '"main"' not in libs or '"SDL2"' not in libs:
    print("check_android: the activity does not load SDL2 and main:", libs)
    ok = False
gradle = open(f"{root}/build.gradle").read()
for path in re.findall(r'path "([^"]+)"', gradle) + re.findall(r'assets.srcDirs = \["([^"]+)"\]', gradle):
    if not os.path.exists(os.path.join(root, path)):
        print("check_android: build.gradle points at a missing", path)
        ok = False
print("check_android: manifest permissions", sorted(have), "ES 3.0 required; activity, receiver and Gradle paths present" if ok else "")
sys.exit(0 if ok else 1)
PY
exit $failed
