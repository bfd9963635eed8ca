#!/usr/bin/env bash
# What the drawer costs the CPU a frame: runs `outposts shot` of a conquest battle in a
# 1280x720 window under Xvfb with Mesa's software GL, under valgrind's callgrind, counting
# only the instructions run inside GlDrawer::draw. It runs N frames and 2N frames (at once)
# and prints the difference a frame: the frames N+1 to 2N, after the pictures and texts of
# the battle's start were made. The count is split into the game's own code (the drawer's
# gathering, ordering, batching and texts), the C and C++ libraries (allocation, copies) and
# the GL driver (llvmpipe: state, uploads, rasterizing). Instruction counts repeat from run
# to run, unlike times on a shared machine.
#
# Usage: bench/drawing.sh [--scene NAME] [--frames N] [--top K] [--game FILE]
#   --top K   also lists the K functions of the game's own code that cost the most a frame
#   --game F  measures another build of the game (run with this tree's data)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps
outposts_install_deps
outposts_install_packages valgrind xvfb xauth

scene=scene18
frames=300
top=0
game=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --scene) scene="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --top) top="$2"; shift 2 ;;
    --game) game="$(realpath "$2")"; shift 2 ;;
    *) echo "usage: bench/drawing.sh [--scene NAME] [--frames N] [--top K] [--game FILE]" >&2; exit 2 ;;
  esac
done

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target outposts >/dev/null
data="$PWD/build/release"
[[ -n "$game" ]] || game="$(realpath "$data/outposts")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The instructions inside draw() of a shot of `$1` frames, by function, into $work/$1.txt.
profile_of() {
  local n="$1" out="$work/$1"
  mkdir -p "$out"
  # One thread for the software rasterizer: its work is then counted inside draw(), where it
  # is asked for, and the count does not depend on how its threads were scheduled.
  env -i HOME="$out" PATH=/usr/bin:/bin LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0 \
      xvfb-run -a -s "-screen 0 1280x720x24" \
      valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.%p" \
        --toggle-collect='outposts::GlDrawer::draw(outposts::Game&)' \
        "$game" shot --scene "$scene" --frames "$n" --window 1280x720 --data "$data" --out "$out/shot.png" \
        >"$out/valgrind.log" 2>&1
  # The game's process is the one whose profile names the shot.
  callgrind_annotate --threshold=100 "$(grep -l "shot --scene" "$out"/callgrind.* | head -n 1)" |
    sed -n 's/^ *\([0-9,]*\) *([ 0-9.]*%) *\(.*\) \[\(.*\)\]$/\1\t\2\t\3/p' > "$out.txt"
}
profile_of "$frames" &
profile_of "$((2 * frames))" &
wait

# Each part's total, and each function of the game's code, in the longer run less in the
# shorter one, a frame.
awk -F'\t' -v frames="$frames" -v game="$game" '
  { gsub(",", "", $1)
    part = $3 == game ? "game" : $3 ~ /libc\.so|libstdc\+\+|libm\.so|libgcc/ ? "libs" : "driver"
    sign = FNR == NR ? -1 : 1
    total[part] += sign * $1
    if (part == "game") cost[$2] += sign * $1 }
  END {
    printf "instructions a frame in GlDrawer::draw, frames %d to %d\n", frames + 1, 2 * frames
    printf "  game code     %12.0f\n", total["game"] / frames
    printf "  C/C++ libs    %12.0f\n", total["libs"] / frames
    printf "  GL driver     %12.0f\n", total["driver"] / frames
    printf "  all           %12.0f\n", (total["game"] + total["libs"] + total["driver"]) / frames
    for (f in cost) printf "%.0f\t%s\n", cost[f] / frames, f > "/dev/stderr"
  }' "$work/$frames.txt" "$work/$((2 * frames)).txt" 2> "$work/costs.txt"
if [[ "$top" -gt 0 ]]; then
  echo "the game code's costliest functions (instructions a frame, their own):"
  sort -t$'\t' -k1,1nr "$work/costs.txt" | head -n "$top" |
    awk -F'\t' '{ sub(/^\?\?\?:/, "", $2); printf "  %10d  %s\n", $1, substr($2, 1, 140) }'
fi
