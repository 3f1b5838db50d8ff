#!/usr/bin/env bash
# The phone's renderer checked on desktop: the render tests on the OpenGL ES 3.0 context
# (TARMAC_GL=es; ctest runs them on the 3.3 core one), then the same frames of the real
# game on both contexts, compared picture by picture.
#
#   scripts/gles_check.sh [BUILD_DIR]     (default build/, already built)
#
# Tolerance, per scene (tarmac_image_diff): the mean difference per channel at most 1.5
# of 255, and at most 1 % of the pixels with a channel more than 16 apart. Both contexts
# run the same shader source on the same software rasteriser, so what is left is
# precision and rounding; a missing precision qualifier or a construct one profile reads
# differently shows up as a block of wrong pixels well over that.
# The pictures are kept in BUILD_DIR/gles_check/ (gl_*.png, es_*.png).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${BUILD_DIR:-build}}
OUT="$BUILD/gles_check"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
T0=$(date +%s)
failed=0

for t in tests/render/test_render tests/ui/test_ui; do
  echo "== $t on OpenGL ES 3.0"
  TARMAC_GL=es "$BUILD/$t" --gtest_brief=1 || failed=1
done
echo "gles_check: render tests on ES in $(( $(date +%s) - T0 )) s"

rm -rf "$OUT"
mkdir -p "$OUT"
# Each scene: a script that reaches it, and the moment of the picture (fixed-step
# frames, so the same time is the same frame on both runs).
declare -A SCRIPTS=(
  [consent]="2.0 quit"
  [menu]="0.5 click BtAccept
2.5 quit"
  [drive]="0.5 click BtAccept
1.5 click BtDrive
2.0 click BtFreeMode
6.0 keydown UpArrow
8.0 keyup UpArrow
8.5 quit"
  [pause]="0.5 click BtAccept
1.5 click BtDrive
2.0 click BtFreeMode
6.0 click BtPause
7.0 quit"
)
declare -A SHOT_AT=([consent]=1.5 [menu]=2.0 [drive]=8.0 [pause]=6.5)

for scene in consent menu drive pause; do
  printf '%s\n' "${SCRIPTS[$scene]}" > "$OUT/$scene.script"
  for api in gl es; do
    data=$(mktemp -d)
    flag=()
    [ "$api" = es ] && flag=(--gles)
    # No ads: the stand-in networks answer after a latency in real time, so a banner
    # could be in one picture of a pair and not in the other.
    TARMAC_GL=$api "$BUILD/tarmac" --offscreen "${flag[@]}" --ads-fill 0 --data-dir "$data" \
      --script "$OUT/$scene.script" --screenshot "${SHOT_AT[$scene]}:$OUT/${api}_$scene.png" > "$OUT/${api}_$scene.log" 2>&1 || {
        echo "gles_check: the $api run of $scene failed (see $OUT/${api}_$scene.log)" >&2
        failed=1
      }
    rm -rf "$data"
    # The context asked for is the one that drew (Mesa names ES versions "OpenGL ES").
    want="OpenGL ES"
    if [ "$api" = es ] && ! grep -q "Renderer: .*$want" "$OUT/${api}_$scene.log"; then
      echo "gles_check: the es run of $scene did not get an ES context" >&2
      failed=1
    elif [ "$api" = gl ] && grep -q "Renderer: .*$want" "$OUT/${api}_$scene.log"; then
      echo "gles_check: the gl run of $scene got an ES context" >&2
      failed=1
    fi
  done
  "$BUILD/bench/render/tarmac_image_diff" "$OUT/gl_$scene.png" "$OUT/es_$scene.png" || failed=1
done
echo "gles_check: done in $(( $(date +%s) - T0 )) s"
exit $failed
