#!/usr/bin/env bash
# How long the real game takes from exec to its first title frame on the
# screen, under a private Xvfb: N runs, each started afresh and ended once the
# frame is shown; prints every time and the median, in milliseconds. With
# several builds the runs alternate between them, so that a busy machine
# weighs on each alike.
#
# On a busy machine the times scatter with what else runs; --nice N (as
# root, N below 0) runs the game ahead of the rest, nearer an idle machine.
#
# usage: bench/measure_startup.sh [--runs N] [--size WxH] [--audio none|disk] [--nice N] BUILD_DIR...
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/xvfb.sh"

runs=15
size=1280x960
audio=disk
builds=()
priority=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --audio) audio=$2; shift 2 ;;
    --nice) priority=(nice -n "$2"); shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "measure_startup: unknown option $1" >&2; exit 2 ;;
    *) builds+=("$(cd "$1" && pwd)"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || { echo "usage: measure_startup.sh [--runs N] [--size WxH] [--audio none|disk] BUILD_DIR..." >&2; exit 2; }
for b in "${builds[@]}"; do
  [ -x "$b/orq" ] || { echo "measure_startup: no $b/orq" >&2; exit 2; }
done

benchScratch

xvfbStart "$size" ${priority[@]+"${priority[@]}"}
driver=dummy
[ "$audio" = disk ] && driver=disk

for run in $(seq "$runs"); do
  for i in "${!builds[@]}"; do
    b=${builds[$i]}
    # The first frame's time is reported as the game ends.
    start=$(date +%s.%N)
    (cd "$b/data" && HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE="$scratch/audio.raw" \
      ORQ_REPORT_FRAMES=1 exec ${priority[@]+"${priority[@]}"} "$b/orq" --seed "$run") >/dev/null 2>"$scratch/log" &
    game=$!
    sleep 1.5
    kill -TERM "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    game=""
    awk -v start="$start" -v i="$i" '/first frame at unix time/ {
        for (k = 1; k <= NF; ++k) if ($k == "time") printf "%d %.1f\n", i, 1000 * ($(k + 1) - start)
      }' "$scratch/log" >>"$scratch/times"
    rm -f "$scratch/audio.raw"
  done
done

for i in "${!builds[@]}"; do
  awk -v i="$i" '$1 == i { print $2 }' "$scratch/times" | sort -n | awk -v b="${builds[$i]}" -v size="$size" -v audio="$audio" '
    { v[++n] = $1; all = all sprintf(" %.0f", $1) }
    END {
      if (n == 0) { printf "%s: no first frame reported\n", b; exit }
      m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%s (%s, audio %s): first frame after %.1f ms (median of %d; best %.1f, worst %.1f)\n  runs:%s\n",
             b, size, audio, m, n, v[1], v[n], all
    }'
done
