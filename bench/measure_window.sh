#!/usr/bin/env bash
# Measures the real game in a window under a private Xvfb: CPU of all its
# threads (as % of one core), resident memory and frames a second over a
# stretch after a warm-up, and how long after exec the first frame came.
#
# usage: bench/measure_window.sh [--build DIR] [--size WxH]... [--audio none|disk]...
#                                [--seconds S] [--warmup S] [--rounds N] [--peer starfighter]
#
# Every combination of size and audio is measured, N rounds of each. With
# --peer, another game (Project Starfighter, Debian package "starfighter",
# if installed) runs in turn with ORQ in each round, on the same screen, so
# the figures can be compared on one machine. "disk" audio is SDL's disk
# driver writing to /dev/null: the full sound path runs, music included.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
sizes=()
audios=()
seconds=20
warmup=5
rounds=1
peer=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --size) sizes+=("$2"); shift 2 ;;
    --audio) audios+=("$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --peer) peer=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure_window: unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480)
[ ${#audios[@]} -gt 0 ] || audios=(none)
[ -x "$build/orq" ] || { echo "measure_window: no $build/orq (build it, or pass --build)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "measure_window: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 2; }
if [ -n "$peer" ] && [ "$peer" != starfighter ]; then echo "measure_window: the only peer known is starfighter" >&2; exit 2; fi
if [ -n "$peer" ] && [ ! -x /usr/games/starfighter ]; then
  echo "measure_window: Project Starfighter is not installed (apt-get install starfighter); measuring ORQ alone" >&2
  peer=""
fi

ticks=$(getconf CLK_TCK)
scratch=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Starts a private X server of the given size; sets display.
startX() {
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  [ -s "$scratch/display" ] || { echo "measure_window: Xvfb did not start" >&2; exit 1; }
  display=":$(cat "$scratch/display")"
}

cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rssMb() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

# measure NAME AUDIO COMMAND...: one run; prints a row of the table.
measure() {
  local name=$1 audio=$2
  shift 2
  local log="$scratch/log" pid start cpu0 cpu1 rss
  : >"$log"
  local driver=dummy
  [ "$audio" = disk ] && driver=disk
  start=$(date +%s.%N)
  # Settings, replays and the OpenGL driver's cache stay in the scratch folder.
  DISPLAY=$display HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    XDG_CACHE_HOME="$scratch/cache" SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE=/dev/null \
    ORQ_REPORT_FRAMES=1 "$@" >/dev/null 2>"$log" &
  pid=$!
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "measure_window: $name ended early:" >&2
    cat "$log" >&2
    return
  fi
  # Only ORQ counts its frames on SIGUSR1; it would end another program.
  local ask=true
  [ "$name" = ORQ ] && ask="kill -USR1 $pid"
  cpu0=$(cpuTicks "$pid")
  $ask 2>/dev/null || true
  sleep "$seconds"
  cpu1=$(cpuTicks "$pid")
  $ask 2>/dev/null || true
  rss=$(rssMb "$pid")
  sleep 0.2
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v name="$name" -v size="$size" -v audio="$audio" -v cpu=$((cpu1 - cpu0)) -v ticks="$ticks" \
      -v secs="$seconds" -v rss="$rss" -v start="$start" '
    /frames presented [0-9]+ at/ { n[++k] = $4; t[k] = $6 }
    /first frame at unix time/ {
      for (i = 1; i <= NF; ++i) if ($i == "time") first = $(i + 1) - start
      name = name " (" $NF ")"
    }
    END {
      fps = (k >= 2 && t[2] > t[1]) ? sprintf("%.2f", (n[2] - n[1]) / (t[2] - t[1])) : "-"
      ff = first != "" ? sprintf("%.3f s", first) : "-"
      printf "| %-18s | %-9s | %-5s | %6.1f %% | %4d MB | %6s | %-9s |\n", name, size, audio,
             100 * cpu / ticks / secs, rss, fps, ff
    }' "$log"
}

echo "| program            | screen    | audio | CPU      | RSS     | fps    | 1st frame |"
echo "|--------------------|-----------|-------|----------|---------|--------|-----------|"
# ORQ's name carries the present path it chose (gl or surface).
for size in "${sizes[@]}"; do
  startX "$size"
  for audio in "${audios[@]}"; do
    for _ in $(seq "$rounds"); do
      (cd "$build/data" && measure "ORQ" "$audio" "$build/orq")
      if [ "$peer" = starfighter ]; then
        flags=()
        [ "$audio" = none ] && flags=(-noaudio)
        measure "Starfighter 2.4" "$audio" /usr/games/starfighter "${flags[@]}"
      fi
    done
  done
done
