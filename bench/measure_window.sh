#!/usr/bin/env bash
# Measures the real game in a window under a private Xvfb: processor use of
# all its threads and of the X server (each as % of one core, and their sum),
# resident memory and frames a second over a stretch after a warm-up, and how
# long after exec the first frame came.
#
# usage: bench/measure_window.sh [--build DIR] [--size WxH]... [--audio none|disk]...
#                                [--scene title|play]... [--seconds S] [--warmup S]
#                                [--rounds N] [--seed S] [--peer starfighter] [--orq-env VAR=VALUE]...
#
# Every combination of size, audio and scene is measured, N rounds of each;
# round r plays with seed S + r - 1, so the rounds hear different tracks (the
# table names the track, as the runner picks it for that seed). "play" starts
# stage 1 with Return as the warm-up begins and holds X (fire) throughout.
# With --peer, another game (Project Starfighter, Debian package
# "starfighter", if installed) runs in turn with ORQ in each round, on the
# same screen, so the figures can be compared on one machine (its title
# screen only). "none" runs without a sound device; "disk" is SDL's disk
# driver writing into a temporary file: the full sound path runs, music
# included. --orq-env sets a variable for ORQ's runs only.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
sizes=()
audios=()
scenes=()
orqEnv=()
seconds=20
warmup=5
rounds=1
seed=1
peer=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --size) sizes+=("$2"); shift 2 ;;
    --audio) audios+=("$2"); shift 2 ;;
    --scene) scenes+=("$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --peer) peer=$2; shift 2 ;;
    --orq-env) orqEnv+=("$2"); shift 2 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure_window: unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480)
[ ${#audios[@]} -gt 0 ] || audios=(none)
[ ${#scenes[@]} -gt 0 ] || scenes=(title)
[ -x "$build/orq" ] || { echo "measure_window: no $build/orq (build it, or pass --build)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "measure_window: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 2; }
for s in "${scenes[@]}"; do
  case "$s" in
    title) ;;
    play) command -v xdotool >/dev/null || { echo "measure_window: play needs xdotool" >&2; exit 2; } ;;
    *) echo "measure_window: unknown scene $s" >&2; exit 2 ;;
  esac
done
if [ -n "$peer" ] && [ "$peer" != starfighter ]; then echo "measure_window: the only peer known is starfighter" >&2; exit 2; fi
if [ -n "$peer" ] && [ ! -x /usr/games/starfighter ]; then
  echo "measure_window: Project Starfighter is not installed (apt-get install starfighter); measuring ORQ alone" >&2
  peer=""
fi

ticks=$(getconf CLK_TCK)
. "$root/bench/xvfb.sh"
scratch=$(mktemp -d)
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  xvfbStop
  rm -rf "$scratch"
}
trap cleanup EXIT

# The track the game starts with this seed: on the title, or in stage 1.
trackFor() {
  local seed=$1 scene=$2 headless="$build/orq-headless"
  [ -x "$headless" ] || { echo "-"; return; }
  printf '10 return\n11 -\n' >"$scratch/start.txt"
  local input=()
  [ "$scene" = play ] && input=(--input "$scratch/start.txt")
  (cd "$build/data" && "$headless" --frames 20 --seed "$seed" "${input[@]}" --trace - 2>/dev/null) |
    sed -n 's/.*"music","track":"\([^"]*\)".*/\1/p' | tail -1 | sed 's/\.mid$//'
}

cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rssMb() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

# measure NAME AUDIO SCENE TRACK COMMAND...: one run; prints a row of the table.
measure() {
  local name=$1 audio=$2 scene=$3 track=$4
  shift 4
  local log="$scratch/log" start cpu0 cpu1 x0 x1 rss
  : >"$log"
  local driver=dummy
  [ "$audio" = disk ] && driver=disk
  start=$(date +%s.%N)
  # Settings, replays, the OpenGL driver's cache and the sound stay in the scratch folder.
  HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    XDG_CACHE_HOME="$scratch/cache" SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE="$scratch/audio.raw" \
    ORQ_REPORT_FRAMES=1 "$@" >/dev/null 2>"$log" &
  game=$!
  if [ "$scene" = play ]; then
    local window
    window=$(timeout 10 xdotool search --sync --name '^ORQ$' | head -1) || true
    [ -n "$window" ] && xdotool windowfocus --sync "$window"
    sleep 1
    xdotool key Return keydown x
  fi
  sleep "$warmup"
  if ! kill -0 "$game" 2>/dev/null; then
    echo "measure_window: $name ended early:" >&2
    cat "$log" >&2
    game=""
    return
  fi
  # Only ORQ counts its frames on SIGUSR1; it would end another program.
  local ask=true
  [ "$name" = ORQ ] && ask="kill -USR1 $game"
  cpu0=$(cpuTicks "$game")
  x0=$(cpuTicks "$xvfbPid")
  $ask 2>/dev/null || true
  sleep "$seconds"
  cpu1=$(cpuTicks "$game")
  x1=$(cpuTicks "$xvfbPid")
  $ask 2>/dev/null || true
  rss=$(rssMb "$game")
  sleep 0.2
  [ "$scene" = play ] && xdotool keyup x
  kill -TERM "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  rm -f "$scratch/audio.raw"
  awk -v name="$name" -v size="$size" -v audio="$audio" -v scene="$scene" -v track="$track" \
      -v cpu=$((cpu1 - cpu0)) -v xcpu=$((x1 - x0)) -v ticks="$ticks" \
      -v secs="$seconds" -v rss="$rss" -v start="$start" '
    /frames presented [0-9]+ at/ { n[++k] = $4; t[k] = $6 }
    /first frame at unix time/ {
      for (i = 1; i <= NF; ++i) if ($i == "time") first = $(i + 1) - start
      name = name " (" $NF ")"
    }
    END {
      fps = (k >= 2 && t[2] > t[1]) ? sprintf("%.2f", (n[2] - n[1]) / (t[2] - t[1])) : "-"
      ff = first != "" ? sprintf("%.3f s", first) : "-"
      g = 100 * cpu / ticks / secs
      x = 100 * xcpu / ticks / secs
      printf "| %-18s | %-9s | %-5s | %-5s | %-11s | %6.1f %% | %6.1f %% | %6.1f %% | %4d MB | %6s | %-9s |\n",
             name, size, audio, scene, track, g, x, g + x, rss, fps, ff
    }' "$log"
}

echo "| program            | screen    | audio | scene | track       | game     | X server | sum      | RSS     | fps    | 1st frame |"
echo "|--------------------|-----------|-------|-------|-------------|----------|----------|----------|---------|--------|-----------|"
# ORQ's name carries the present path it chose (gl or surface).
for size in "${sizes[@]}"; do
  xvfbStart "$size"
  for audio in "${audios[@]}"; do
    for scene in "${scenes[@]}"; do
      for round in $(seq "$rounds"); do
        s=$((seed + round - 1))
        track=-
        [ "$audio" = disk ] && track=$(trackFor "$s" "$scene")
        (cd "$build/data" && measure "ORQ" "$audio" "$scene" "$track" env "${orqEnv[@]}" "$build/orq" --seed "$s")
        if [ "$peer" = starfighter ] && [ "$scene" = title ]; then
          flags=()
          [ "$audio" = none ] && flags=(-noaudio)
          measure "Starfighter 2.4" "$audio" title - /usr/games/starfighter "${flags[@]}"
        fi
      done
    done
  done
done
