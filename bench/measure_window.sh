#!/usr/bin/env bash
# Measures the real game in a window under a private Xvfb: processor use of
# all its threads and of the X server (each as % of one core, and their sum),
# resident memory and frames a second over a stretch after a warm-up, and how
# long after exec the first frame came.
#
# usage: bench/measure_window.sh [--build DIR] [--size WxH]... [--audio none|disk]...
#                                [--music live|rendered]... [--scene title|play]...
#                                [--seconds S] [--warmup S] [--rounds N] [--seed S]
#                                [--peer starfighter|floor]... [--orq-env VAR=VALUE]... [--table]
#
# Every program is measured at every size and scene, N rounds of each; within
# a round the programs take turns, so that a busy machine weighs on each
# alike. The programs: ORQ once for each --audio ("none" runs without a sound
# device; "disk" is SDL's disk driver writing into a temporary file: the full
# sound path runs, music included, with the music setting's default), once
# for each --music (the disk driver, with that "music" setting), and with
# --peer another game (Project Starfighter, Debian package "starfighter", if
# installed; its title screen only, with sound when any ORQ run has it), or
# the floor (bench/shm_floor.c, built here: a bare program that scales a
# 640x480 frame by the largest whole factor into MIT-SHM and shows it at
# 60 Hz, as ORQ's window-surface way does; measured in the title's rows).
# Round r plays with seed S + r - 1, so the rounds hear different tracks (the
# table names the track, as the runner picks it for that seed). "play"
# starts stage 1 with Return as the warm-up begins and holds X (fire)
# throughout. --orq-env sets a variable for ORQ's runs only.
#
# --table measures what the performance notes tabulate: 640x480, 1280x960
# and 1920x1080; ORQ without sound, with live and with rendered music, and
# Starfighter and the floor; title and play; 3 rounds of 20 s after 5 s (any of these
# given as options replaces its part). The expected run time is printed
# first; every run is a row, and a summary gives each program's median over
# the rounds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
sizes=()
audios=()
musics=()
scenes=()
orqEnv=()
seconds=20
warmup=5
rounds=""
seed=1
peers=()
table=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --size) sizes+=("$2"); shift 2 ;;
    --audio) audios+=("$2"); shift 2 ;;
    --music) musics+=("$2"); shift 2 ;;
    --table) table=1; shift ;;
    --scene) scenes+=("$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --peer) peers+=("$2"); shift 2 ;;
    --orq-env) orqEnv+=("$2"); shift 2 ;;
    -h|--help) sed -n '2,30p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure_window: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ "$table" = 1 ]; then
  [ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1280x960 1920x1080)
  [ ${#audios[@]} -gt 0 ] || [ ${#musics[@]} -gt 0 ] || { audios=(none); musics=(live rendered); }
  [ ${#scenes[@]} -gt 0 ] || scenes=(title play)
  [ -n "$rounds" ] || rounds=3
  [ ${#peers[@]} -gt 0 ] || peers=(starfighter floor)
fi
[ -n "$rounds" ] || rounds=1
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480)
[ ${#audios[@]} -gt 0 ] || [ ${#musics[@]} -gt 0 ] || audios=(none)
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
for m in ${musics[@]+"${musics[@]}"}; do
  case "$m" in live|rendered) ;; *) echo "measure_window: the music is live or rendered, not $m" >&2; exit 2 ;; esac
done
for a in ${audios[@]+"${audios[@]}"}; do
  case "$a" in none|disk) ;; *) echo "measure_window: the audio is none or disk, not $a" >&2; exit 2 ;; esac
done
known=()
for peer in ${peers[@]+"${peers[@]}"}; do
  case "$peer" in
    starfighter)
      if [ -x /usr/games/starfighter ]; then known+=(starfighter); else
        echo "measure_window: Project Starfighter is not installed (apt-get install starfighter); measuring without it" >&2
      fi ;;
    floor) known+=(floor) ;;
    *) echo "measure_window: the peers known are starfighter and floor, not $peer" >&2; exit 2 ;;
  esac
done
peers=(${known[@]+"${known[@]}"})

ticks=$(getconf CLK_TCK)
. "$root/bench/xvfb.sh"
benchScratch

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

# measure NAME AUDIO MUSIC SCENE TRACK COMMAND...: one run; prints a row of
# the table and keeps its figures for the summary. MUSIC is ORQ's setting
# ("-" leaves it at its default).
measure() {
  local name=$1 audio=$2 music=$3 scene=$4 track=$5
  shift 5
  local log="$scratch/log" start cpu0 cpu1 x0 x1 rss
  : >"$log"
  rm -rf "$scratch/config"
  if [ "$music" != - ]; then
    mkdir -p "$scratch/config/orq"
    echo "music = $music" >"$scratch/config/orq/settings.ini"
  fi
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
  [ "${name%% *}" = ORQ ] && ask="kill -USR1 $game"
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
      -v secs="$seconds" -v rss="$rss" -v start="$start" -v rows="$scratch/rows" '
    /frames presented [0-9]+ at/ { n[++k] = $4; t[k] = $6 }
    /first frame at unix time/ {
      for (i = 1; i <= NF; ++i) if ($i == "time") first = $(i + 1) - start
      path = " (" $NF ")"
    }
    END {
      fps = (k >= 2 && t[2] > t[1]) ? sprintf("%.2f", (n[2] - n[1]) / (t[2] - t[1])) : "-"
      ff = first != "" ? sprintf("%.3f s", first) : "-"
      g = 100 * cpu / ticks / secs
      x = 100 * xcpu / ticks / secs
      printf "| %-30s | %-9s | %-5s | %-5s | %-11s | %6.1f %% | %6.1f %% | %6.1f %% | %4d MB | %6s | %-9s |\n",
             name path, size, audio, scene, track, g, x, g + x, rss, fps, ff
      printf "%s\t%s\t%s\t%.2f\t%.2f\t%.2f\t%d\n", name, size, scene, g, x, g + x, rss >> rows
    }' "$log"
}

# The programs, each NAME|AUDIO|MUSIC|KIND, in the order they take turns.
programs=()
for a in ${audios[@]+"${audios[@]}"}; do
  if [ "$a" = none ]; then programs+=("ORQ no sound|none|-|orq"); else programs+=("ORQ|disk|-|orq"); fi
done
for m in ${musics[@]+"${musics[@]}"}; do programs+=("ORQ $m music|disk|$m|orq"); done
for peer in ${peers[@]+"${peers[@]}"}; do
  if [ "$peer" = starfighter ]; then
    peerAudio=none
    for p in "${programs[@]}"; do [ "$(echo "$p" | cut -d'|' -f2)" = disk ] && peerAudio=disk; done
    programs+=("Starfighter 2.4|$peerAudio|-|starfighter")
  else
    cc -O2 -o "$scratch/shm_floor" "$root/bench/shm_floor.c" -lXext -lX11 ||
      { echo "measure_window: cannot build the floor (libxext-dev)" >&2; exit 2; }
    programs+=("floor (bare MIT-SHM)|none|-|floor")
  fi
done

runs=0
for scene in "${scenes[@]}"; do
  for p in "${programs[@]}"; do
    case "${p##*|}" in starfighter|floor) [ "$scene" != title ] && continue ;; esac
    runs=$((runs + 1))
  done
done
runs=$((runs * rounds * ${#sizes[@]}))
# Each run also takes about 2 s to start and end, and play 1 s more.
estimate=$((runs * (warmup + seconds + 2) + ${#sizes[@]}))
echo "measure_window: $runs runs of ${warmup} s + ${seconds} s; about $(((estimate + 59) / 60)) min" >&2
began=$(date +%s)

echo "| program                        | screen    | audio | scene | track       | game     | X server | sum      | RSS     | fps    | 1st frame |"
echo "|--------------------------------|-----------|-------|-------|-------------|----------|----------|----------|---------|--------|-----------|"
: >"$scratch/rows"
# ORQ's name carries the present path it chose (gl or surface).
for size in "${sizes[@]}"; do
  xvfbStart "$size"
  for scene in "${scenes[@]}"; do
    for round in $(seq "$rounds"); do
      s=$((seed + round - 1))
      for p in "${programs[@]}"; do
        IFS='|' read -r name audio music kind <<<"$p"
        if [ "$kind" = floor ]; then
          [ "$scene" = title ] || continue
          w=${size%x*} h=${size#*x}
          factor=$((w / 640 < h / 480 ? w / 640 : h / 480))
          measure "$name" none - title - "$scratch/shm_floor" "$factor"
        elif [ "$kind" = starfighter ]; then
          [ "$scene" = title ] || continue
          flags=()
          [ "$audio" = none ] && flags=(-noaudio)
          measure "$name" "$audio" - title - /usr/games/starfighter ${flags[@]+"${flags[@]}"}
        else
          track=-
          [ "$audio" = disk ] && track=$(trackFor "$s" "$scene")
          (cd "$build/data" && measure "$name" "$audio" "$music" "$scene" "$track" \
            env ${orqEnv[@]+"${orqEnv[@]}"} "$build/orq" --seed "$s")
        fi
      done
    done
  done
done

if [ "$rounds" -gt 1 ]; then
  echo
  echo "Median over the rounds (processor use in % of one core):"
  echo "| program                        | screen    | scene | game     | X server | sum      | RSS     |"
  echo "|--------------------------------|-----------|-------|----------|----------|----------|---------|"
  sort -t$'\t' -k1,1 -k2,2 -k3,3 "$scratch/rows" | awk -F'\t' '
    function median(list, n,   v, i, j, t) {
      split(list, v, " ")
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function flush() {
      if (key == "") return
      printf "| %-30s | %-9s | %-5s | %6.1f %% | %6.1f %% | %6.1f %% | %4d MB |\n", p, sz, sc,
             median(g, n), median(x, n), median(s, n), median(r, n)
    }
    {
      k = $1 SUBSEP $2 SUBSEP $3
      if (k != key) { flush(); key = k; p = $1; sz = $2; sc = $3; g = x = s = r = ""; n = 0 }
      g = g " " $4; x = x " " $5; s = s " " $6; r = r " " $7; ++n
    }
    END { flush() }'
fi
echo "measure_window: $runs runs in $((($(date +%s) - began + 30) / 60)) min" >&2
