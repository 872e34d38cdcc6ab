#!/usr/bin/env bash
# Builds the game and measures its sound as a player hears it: every track and
# effect through the game's own synthesizer, mixer and limiter, and the first
# stage's effects (as the autopilot plays it, to its boss's death) over every track,
# then the page's encoding of the tracks against live play.
# Arguments go to orq-audiocheck, for instance file names to check only those.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-audio -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF >/dev/null
cmake --build build-audio -j6 --target orq-headless orq-audiocheck orq-musicrender orq_music >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '10 return\n11 -\n' >"$work/start.txt"
cd build-audio/data
../orq-headless --frames 3500 --seed 3 --autopilot --input "$work/start.txt" --trace "$work/stage.jsonl" 2>/dev/null
status=0
../orq-audiocheck --stage "$work/stage.jsonl" "$@" || status=$?
# The page's encoding against live play, made with the SoundFont asked for
# (the build's own renderings are of the one it found), for the tracks named.
soundfont="" rendered=()
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    --soundfont) soundfont=${args[$((i + 1))]:-}; rendered+=(--soundfont "$soundfont"); i=$((i + 1)) ;;
    *.mid) rendered+=("${args[$i]}") ;;
  esac
done
web=music-web
if [ -n "$soundfont" ]; then
  ../orq-musicrender --soundfont "$soundfont" --web "$work/music-web" . "$work/music" >/dev/null
  web=$work/music-web
fi
../orq-audiocheck --rendered --music "$web" "${rendered[@]}" || status=$?
exit "$status"
