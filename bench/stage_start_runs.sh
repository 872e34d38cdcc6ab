#!/usr/bin/env bash
# Starts stage 1 of the real game again and again with the music played live,
# and counts the runs that die: each run is a fresh game under a private Xvfb
# at 1280x960 with SDL's disk audio driver, "music = live", Return pressed
# while X (fire) is held, 4 s of play, then SIGTERM. The stage's start is
# where the track changes. --widen loads bench/widen_stop_window.c into the
# game (built here with the C compiler), which sleeps after the audio lock is
# let go following a player's stop, so that the audio thread's callback comes
# in between the music's steps there.
#
# usage: bench/stage_start_runs.sh [--build DIR] [--runs N] [--seed S] [--widen]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
runs=20
seed=2
widen=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --widen) widen=1; shift ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "stage_start_runs: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$build/orq" ] || { echo "stage_start_runs: no $build/orq (build it, or pass --build)" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "stage_start_runs: $tool is missing" >&2; exit 2; }
done

. "$root/bench/xvfb.sh"
benchScratch
preload=()
if [ "$widen" = 1 ]; then
  cc -O2 -shared -fPIC -o "$scratch/widen.so" "$root/bench/widen_stop_window.c" -ldl
  preload=(env "LD_PRELOAD=$scratch/widen.so")
fi
xvfbStart 1280x960

died=0
for run in $(seq "$runs"); do
  rm -rf "$scratch/config" "$scratch/data"
  mkdir -p "$scratch/config/orq"
  echo "music = live" >"$scratch/config/orq/settings.ini"
  (cd "$build/data" && HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    XDG_CACHE_HOME="$scratch/cache" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/audio.raw" \
    exec ${preload[@]+"${preload[@]}"} "$build/orq" --seed "$seed") >/dev/null 2>"$scratch/log" &
  game=$!
  window=$(timeout 10 xdotool search --sync --name '^ORQ$' | head -1) || true
  [ -n "$window" ] && xdotool windowfocus --sync "$window"
  sleep 1
  xdotool key Return keydown x
  sleep 4
  xdotool keyup x
  status=0
  if kill -0 "$game" 2>/dev/null; then kill -TERM "$game" 2>/dev/null || true; fi
  wait "$game" 2>/dev/null || status=$?
  game=""
  # A game ended by SIGTERM ends with 0; anything else, or glibc's word on the heap, is a death.
  if [ "$status" != 0 ] || grep -qE "double free|corruption|free\(\)|malloc\(\)" "$scratch/log"; then
    died=$((died + 1))
    echo "run $run: died (status $status): $(grep -vE '^CRITICAL' "$scratch/log" | tr '\n' ' ' | cut -c1-160)"
  fi
  rm -f "$scratch/audio.raw"
done
echo "$died of $runs runs died"
