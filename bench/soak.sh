#!/usr/bin/env bash
# Soak runs, outside the test suite (several minutes):
#   bench/soak.sh cycles [SEEDS]   the whole cycle, title to title, once per seed
#                                  (default 5 seeds) under the sanitizers
#   bench/soak.sh memory [FRAMES]  one long Release run (default 400000 frames)
#                                  that prints the resident memory at every restart
#                                  and fails if it keeps growing
#   bench/soak.sh                  both
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
what=${1:-all}
jobs=${JOBS:-$(nproc)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A start key every 600 frames: the title is left again after every restart.
startKeys() {
  local frames=$1
  for ((f = 10; f < frames; f += 600)); do printf '%d return\n%d -\n' "$f" $((f + 1)); done
}

cycles() {
  local seeds=${1:-5}
  scripts/setup.sh test
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORQ_SANITIZE=ON >/dev/null
  cmake --build build-test -j"$jobs" --target orq-headless
  startKeys 20000 >"$scratch/start.txt"
  local pids=() failed=0
  for ((seed = 1; seed <= seeds; ++seed)); do
    "$root/build-test/orq-headless" --data "$root/build-test/data" --frames 20000 --seed "$seed" --autopilot --god \
      --input "$scratch/start.txt" --trace "$scratch/cycle$seed.jsonl" 2>"$scratch/cycle$seed.err" &
    pids+=($!)
  done
  for ((seed = 1; seed <= seeds; ++seed)); do
    local code=0
    wait "${pids[$((seed - 1))]}" || code=$?
    # Back on the title after the staff roll: a restart after the switch to it.
    if [ "$code" -eq 0 ] && grep -q '"from":3,"to":3' "$scratch/cycle$seed.jsonl" &&
       sed -n '/"from":3,"to":3/,$p' "$scratch/cycle$seed.jsonl" | grep -q '"event":"restart"'; then
      echo "seed $seed: whole cycle, exit 0"
    else
      echo "seed $seed: FAILED (exit $code)"
      tail -n 20 "$scratch/cycle$seed.err"
      failed=1
    fi
  done
  return $failed
}

memory() {
  local frames=${1:-400000}
  scripts/setup.sh play
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF >/dev/null
  cmake --build build-release -j"$jobs" --target orq-headless
  startKeys "$frames" >"$scratch/start.txt"
  mkfifo "$scratch/trace"
  "$root/build-release/orq-headless" --data "$root/build-release/data" --frames "$frames" --seed 11 --autopilot --god \
    --input "$scratch/start.txt" --trace "$scratch/trace" 2>/dev/null &
  local pid=$! first="" last="" restarts=0
  while IFS= read -r line; do
    case "$line" in
      *'"event":"restart"'*)
        local kb
        kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        restarts=$((restarts + 1))
        local at=${line#*\"frame\":}
        echo "frame ${at%%,*}: restart $restarts, resident $((kb / 1024)) MB"
        # The first two restarts still fill caches; growth is measured after them.
        [ "$restarts" -eq 3 ] && first=$kb
        last=$kb ;;
    esac
  done <"$scratch/trace"
  wait "$pid"
  if [ -n "$first" ] && [ "$last" -gt $((first + 10240)) ]; then
    echo "resident memory grew from $((first / 1024)) MB to $((last / 1024)) MB"
    return 1
  fi
  echo "$restarts restarts in $frames frames; resident memory flat"
}

case "$what" in
  cycles) cycles "${2:-5}" ;;
  memory) memory "${2:-400000}" ;;
  all) cycles 5 && memory 400000 ;;
  *) sed -n '2,9p' "$0"; exit 2 ;;
esac
