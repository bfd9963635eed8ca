#!/usr/bin/env bash
# What a windowed battle costs the machine, beside a yardstick: a conquest battle of the
# release build (`play --scene scene18`, 1280x720) and Debian's qonk (`qonk 14 3`), each in a
# display of its own under Xvfb with Mesa's software GL, each for the same seconds of play,
# one after the other, over several rounds. For each run: the CPU seconds the process took
# per second of play (user + system time of all its threads, from /proc/PID/stat), its peak
# memory (VmHWM, from /proc/PID/status) and the X server's CPU per second beside it; then
# the medians and Outposts' CPU as a share of qonk's. Outposts' own log (--log) adds the
# frames it showed a second, its start-up to the first frame (seconds from the launch and
# of CPU) and its CPU a frame: on a machine too busy to give it 60 frames a second, its CPU
# a second shrinks with the frames, and the CPU a frame is the figure to compare.
#
# The player does nothing: scene18's commanders fight on for far longer than a run, so the
# battle (and its drawing) goes on to the end of each run.
#
# Usage: bench/windowed.sh [--runs N] [--seconds S]     (3 rounds of 20 s by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps
outposts_install_deps
outposts_install_packages qonk xvfb xauth

runs=3
seconds=20
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    *) echo "usage: bench/windowed.sh [--runs N] [--seconds S]" >&2; exit 2 ;;
  esac
done

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target outposts >/dev/null
game="$PWD/build/release/outposts"
qonk=/usr/games/qonk

work="$(mktemp -d)"
server=""
program=""
cleanup() {
  [[ -n "$program" ]] && kill "$program" 2>/dev/null || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

ticks="$(getconf CLK_TCK)"
# User plus system time of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat,
# counted after the command name, which may hold spaces).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# Asks a process to end and, when it has not within two seconds (qonk does not hear
# SIGTERM), ends it.
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}


# One run: NAME COMMAND...; prints "NAME cpu_per_second peak_mib server_cpu_per_second
# frames_per_second start_seconds start_cpu_seconds cpu_ms_per_frame", the last four "-"
# unless the program logs them (Outposts with --log does).
measure() {
  local name="$1"; shift
  # The server picks a free display and writes its number once it takes connections.
  local display="" ready="$work/display"
  rm -f "$ready"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 600); do display="$(cat "$ready" 2>/dev/null)"; [[ -n "$display" ]] && break; sleep 0.1; done
  if [[ -z "$display" ]]; then
    echo "Xvfb did not start" >&2
    stop "$server"
    exit 1
  fi
  mkdir -p "$work/home"
  local server_start
  server_start="$(cpu_ticks "$server")"
  env -i HOME="$work/home" PATH=/usr/bin:/bin:/usr/games DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1 \
      XDG_DATA_HOME="$work/home/data" "$@" >/dev/null 2>"$work/$name.log" &
  program=$!
  local peak=0 p
  for _ in $(seq "$((seconds * 10))"); do
    sleep 0.1
    if ! kill -0 "$program" 2>/dev/null; then
      echo "$name stopped before the end of its run:" >&2
      cat "$work/$name.log" >&2
      stop "$server"
      exit 1
    fi
  done
  local used server_used
  used="$(cpu_ticks "$program")"
  peak="$(peak_kib "$program")"
  server_used=$(( $(cpu_ticks "$server") - server_start ))
  stop "$program"; program=""
  stop "$server"; server=""
  local frames start
  frames="$(sed -n 's/^Frames shown: \([0-9]*\) in \([0-9.]*\) s\.$/\1 \2/p' "$work/$name.log")"
  start="$(sed -n 's/^First frame shown \([0-9.]*\) s after the start (\([0-9.]*\) s of CPU)\.$/\1 \2/p' \
           "$work/$name.log")"
  awk -v n="$name" -v u="$used" -v s="$server_used" -v t="$ticks" -v d="$seconds" -v p="$peak" \
      -v f="${frames:-}" -v w="${start:-}" \
      'BEGIN {
         split(f, frame, " "); split(w, begun, " ")
         fps = (frame[2] > 0) ? sprintf("%.1f", frame[1] / frame[2]) : "-"
         per = (frame[1] > 0 && w != "") ? sprintf("%.1f", (u / t - begun[2]) * 1000 / frame[1]) : "-"
         printf "%s %.3f %.1f %.3f %s %s %s %s\n", n, u / t / d, p / 1024, s / t / d, fps,
                (w != "") ? begun[1] : "-", (w != "") ? begun[2] : "-", per
       }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-11s %8s %9s %10s %7s %8s %10s %13s\n' run "cpu s/s" "peak MiB" "X cpu s/s" "fps" "start s" "start cpu" \
    "cpu ms/frame"
results="$work/results"
for round in $(seq "$runs"); do
  for who in outposts qonk; do
    if [[ "$who" == outposts ]]; then
      line="$(measure outposts "$game" play --scene scene18 --window 1280x720 --prefs :memory: --log)"
    else
      line="$(measure qonk "$qonk" 14 3)"
    fi
    echo "$line" >> "$results"
    read -r n c m x f w wc pf <<< "$line"
    printf '%-11s %8s %9s %10s %7s %8s %10s %13s\n' "$n $round" "$c" "$m" "$x" "$f" "$w" "$wc" "$pf"
  done
done

of() { awk -v n="$1" -v f="$2" '$1 == n { print $f }' "$results" | median; }
outposts_cpu="$(of outposts 2)"
qonk_cpu="$(of qonk 2)"
echo
echo "medians of $runs runs of $seconds s each, alternating:"
printf 'outposts  %.3f CPU s per s of play, peak memory %s MiB (X server %.3f), %s frames a second\n' \
    "$outposts_cpu" "$(of outposts 3)" "$(of outposts 4)" "$(of outposts 5)"
printf 'outposts  first frame %s s after the launch, %s s of CPU; %s ms of CPU a frame after it\n' \
    "$(of outposts 6)" "$(of outposts 7)" "$(of outposts 8)"
printf 'qonk      %.3f CPU s per s of play, peak memory %s MiB (X server %.3f)\n' \
    "$qonk_cpu" "$(of qonk 3)" "$(of qonk 4)"
awk -v o="$outposts_cpu" -v q="$qonk_cpu" 'BEGIN { printf "ratio     %.2f x qonk\n", (q > 0) ? o / q : 0 }'
# A machine too busy to give the game its frames makes its CPU a second look small.
awk -v f="$(of outposts 5)" 'BEGIN { if (f + 0 < 55)
  print "note: fewer than 55 frames a second were shown: the machine was too busy for the CPU a second to count, or frames the same as the last were not drawn again (the CPU a frame then counts the shown ones)" }'
