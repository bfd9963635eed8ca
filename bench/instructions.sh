#!/usr/bin/env bash
# The instruction-count gate: runs headless battles of the release build under callgrind and
# compares each count of instructions with the baseline committed in
# bench/instructions.baseline. Instruction counts, unlike times, repeat to a few thousand
# instructions on any machine with the same libraries, so a rise is a change in the code.
#
# Usage: bench/instructions.sh            compare; exits 1 when a count rose more than 5 %
#        bench/instructions.sh --update   write the counts measured now as the baseline
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps
outposts_install_deps
outposts_install_packages valgrind

baseline=bench/instructions.baseline
limit_percent=5
update=false
[[ "${1:-}" == "--update" ]] && update=true

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target outposts >/dev/null
game="$PWD/build/release/outposts"

# Each run: a name and the sim arguments. The castle level runs a minute of game time: the
# crowd, the waves and the commanders are all at work by then.
runs=(
  "conquest-scene18|--scene scene18 --seed 1"
  "castle-scene2|--scene scene2 --seed 1 --seconds 60"
)

# A clean environment and an empty home: the player's own maps and saves are not counted,
# and the count does not vary with the caller's environment.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

count_of() {
  local out="$home/callgrind.out"
  # shellcheck disable=SC2086
  env -i HOME="$home" PATH=/usr/bin:/bin valgrind --tool=callgrind --callgrind-out-file="$out" \
      "$game" sim $1 >/dev/null 2>"$home/valgrind.log"
  sed -n 's/^summary: //p' "$out"
}

status=0
measured=()
for run in "${runs[@]}"; do
  name="${run%%|*}"
  count="$(count_of "${run#*|}")"
  measured+=("$name $count")
  base="$(awk -v n="$name" '$1 == n { print $2 }' "$baseline" 2>/dev/null || true)"
  if [[ -z "$base" ]]; then
    printf '%-18s %12d instructions (no baseline)\n' "$name" "$count"
    continue
  fi
  change="$(awk -v c="$count" -v b="$base" 'BEGIN { printf "%+.2f", (c - b) * 100 / b }')"
  printf '%-18s %12d instructions, baseline %12d (%s %%)\n' "$name" "$count" "$base" "$change"
  if awk -v c="$count" -v b="$base" -v l="$limit_percent" 'BEGIN { exit !(c > b * (1 + l / 100)) }'; then
    echo "  rose more than $limit_percent % above the baseline" >&2
    status=1
  fi
done

if $update; then
  printf '%s\n' "${measured[@]}" > "$baseline"
  echo "baseline written to $baseline"
  exit 0
fi
exit "$status"
