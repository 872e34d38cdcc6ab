#!/usr/bin/env bash
# Builds the game and measures its sound as a player hears it: every track and
# effect through the game's own synthesizer, mixer and limiter, and the first
# stage's effects (as the autopilot plays it, to its boss's death) over every track.
# Arguments go to orq-audiocheck, for instance file names to check only those.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-audio -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF >/dev/null
cmake --build build-audio -j6 --target orq-headless orq-audiocheck >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '10 return\n11 -\n' >"$work/start.txt"
cd build-audio/data
../orq-headless --frames 3500 --seed 3 --autopilot --input "$work/start.txt" --trace "$work/stage.jsonl" 2>/dev/null
../orq-audiocheck --stage "$work/stage.jsonl" "$@"
