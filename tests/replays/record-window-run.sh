#!/usr/bin/env bash
# Records window_run.replay: the real game in a window under Xvfb, driven by
# xdotool key presses (title, start, ramming the first boss, sitting in the
# second stage's fire until the ship is lost, back to the title). Writes the
# replay, the trace the game wrote while playing, and its SHA-256.
# Usage: record-window-run.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(cd "${2:-$(dirname "$0")}" && pwd)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
cd "$out"
"$build/orq" --windowed --record window_run.replay --trace window_run.jsonl &
game=$!
sleep 2
# Without a window manager the window has to be given the keyboard.
xdotool windowfocus --sync "$(xdotool search --sync --name '^ORQ$' | head -1)"
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
sleep 1
xdotool key Return                 # start
sleep 53.2
xdotool keydown Right Down         # into the boss of stage 1
sleep 0.33
xdotool keyup Down
sleep 1.5
xdotool keyup Right
sleep 3.3
hold Left 1.33                     # a spot in the line of stage 2's fire
hold Up 0.17
sleep 82                           # the ship is lost, the pause, the title
xdotool key Escape
wait $game
sha256sum window_run.jsonl > window_run.sha256
grep -E '"kind":"(Jiki|Zako9|Zako14)"|"restart"|"quit"' window_run.jsonl
