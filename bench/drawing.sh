#!/usr/bin/env bash
# What the drawer costs the CPU a frame: runs `outposts shot` of a conquest battle in a
# 1280x720 window under Xvfb with Mesa's software GL, under valgrind's callgrind, counting
# only the instructions run inside GlDrawer::draw, and prints them a frame, split into the
# game's own code (the drawer's gathering, ordering, batching and texts), the C and C++
# libraries (allocation, copies) and the GL driver (llvmpipe: state, uploads, rasterizing).
# Instruction counts repeat from run to run, unlike times on a shared machine.
#
# Usage: bench/drawing.sh [--scene NAME] [--frames N] [--top K]
#   --top K also lists the K functions of the game's own code that cost the most.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps
outposts_install_deps
outposts_install_packages valgrind xvfb

scene=scene18
frames=600
top=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --scene) scene="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --top) top="$2"; shift 2 ;;
    *) echo "usage: bench/drawing.sh [--scene NAME] [--frames N] [--top K]" >&2; exit 2 ;;
  esac
done

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target outposts >/dev/null
game="$PWD/build/release/outposts"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One thread for the software rasterizer: its work is then counted inside draw(), where it
# is asked for, and the count does not depend on how its threads were scheduled.
env -i HOME="$work" PATH=/usr/bin:/bin LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0 \
    xvfb-run -a -s "-screen 0 1280x720x24" \
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.%p" \
      --toggle-collect='outposts::GlDrawer::draw(outposts::Game&)' \
      "$game" shot --scene "$scene" --frames "$frames" --window 1280x720 --out "$work/shot.png" \
      >"$work/valgrind.log" 2>&1
# The game's process is the one whose profile names the shot.
profile="$(grep -l "shot --scene" "$work"/callgrind.* | head -n 1)"
callgrind_annotate --threshold=100 "$profile" > "$work/annotated.txt"
awk -v frames="$frames" '
  /^ *[0-9,]+ +\([ 0-9.]+%\) +.*\[.*\]$/ {
    count = $1; gsub(",", "", count)
    object = $NF; gsub(/[\[\]]/, "", object)
    if (object ~ /\/outposts$/) game += count
    else if (object ~ /libc\.so|libstdc\+\+|libm\.so|libgcc/) libs += count
    else driver += count
    total += count
  }
  END {
    printf "instructions a frame in GlDrawer::draw (%d frames)\n", frames
    printf "  game code     %12.0f\n", game / frames
    printf "  C/C++ libs    %12.0f\n", libs / frames
    printf "  GL driver     %12.0f\n", driver / frames
    printf "  all           %12.0f\n", total / frames
  }' "$work/annotated.txt"
if [[ "$top" -gt 0 ]]; then
  echo "the game code's costliest functions (instructions a frame, their own):"
  grep -E '\[.*/outposts\]$' "$work/annotated.txt" | head -n "$top" |
    sed -e 's/^ *\([0-9,]*\) *([ 0-9.]*%) *???:/\1 /' -e 's/ \[.*\]$//' |
    awk -v frames="$frames" '{ c = $1; gsub(",", "", c); $1 = ""; printf "  %10.0f%s\n", c / frames, substr($0, 1, 150) }'
fi
