#!/usr/bin/env bash
# Input-to-screen latency of the real game under a private Xvfb: starts
# stage 1, then presses Up and Down through XTEST at random phases of the
# frame and times each press until the ship's pixels are seen at their new
# place (bench/latency_probe.c, built here with the C compiler). Prints every
# latency and the mean, median, 90th percentile and worst, in milliseconds.
#
# usage: bench/measure_latency.sh [--build DIR] [--size WxH] [--presses N] [--seed S]
#                                 [--audio none|disk] [--rounds N]
#
# Needs Xvfb, xdotool and the Xlib and XTEST headers (libx11-dev, libxtst-dev).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
size=1280x960
presses=40
seed=1
audio=none
rounds=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --size) size=$2; shift 2 ;;
    --presses) presses=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --audio) audio=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure_latency: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$build/orq" ] || { echo "measure_latency: no $build/orq (build it, or pass --build)" >&2; exit 2; }
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "measure_latency: $tool is missing" >&2; exit 2; }
done

. "$root/bench/xvfb.sh"
benchScratch

cc -O2 -o "$scratch/probe" "$root/bench/latency_probe.c" -lXtst -lX11 ||
  { echo "measure_latency: cannot build the probe (libx11-dev, libxtst-dev?)" >&2; exit 2; }

xvfbStart "$size"

driver=dummy
[ "$audio" = disk ] && driver=disk
: >"$scratch/all"
for round in $(seq "$rounds"); do
  (cd "$build/data" && HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE="$scratch/audio.raw" \
    exec "$build/orq" --seed "$seed") >/dev/null 2>"$scratch/log" &
  game=$!
  window=$(timeout 10 xdotool search --sync --name '^ORQ$' | head -1)
  xdotool windowfocus --sync "$window"
  sleep 2
  xdotool key Return
  sleep 1.5
  if ! "$scratch/probe" "$build/data/jikiimage.bmp" "$presses" "$((seed + round))" >"$scratch/round"; then
    echo "measure_latency: round $round failed" >&2
    [ -n "${ORQ_LATENCY_SHOT:-}" ] && xwd -root -silent >"$ORQ_LATENCY_SHOT"
    cat "$scratch/log" >&2
  fi
  cat "$scratch/round" >>"$scratch/all"
  kill -TERM "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  rm -f "$scratch/audio.raw"
done

[ -n "${ORQ_LATENCY_RAW:-}" ] && cp "$scratch/all" "$ORQ_LATENCY_RAW"
sort -n "$scratch/all" | awk -v size="$size" '
  { v[++n] = $1; sum += $1 }
  END {
    if (n == 0) { print "measure_latency: no presses measured" > "/dev/stderr"; exit 1 }
    printf "screen %s, %d presses: mean %.1f ms, median %.1f, 90th %.1f, best %.1f, worst %.1f\n", size, n,
           sum / n, v[int((n + 1) / 2)], v[int(0.9 * n + 0.999)], v[1], v[n]
  }'
