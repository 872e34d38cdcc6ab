#!/usr/bin/env bash
# Records window_run.replay: the real game in a window under Xvfb, driven by
# xdotool key presses (title, start, ramming the first boss, sitting in the
# second stage's fire until the ship is lost, back to the title). Writes the
# replay, the trace the game wrote while playing, and its SHA-256.
# Usage: record-window-run.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(cd "${2:-$(dirname "$0")}" && pwd)
scratch=$(mktemp -d)
xvfb=""
game=""
# SIGTERM, and a wait, let the X server remove its socket.
cleanup() {
  [ -n "$game" ] && { kill "$game" 2>/dev/null; wait "$game" 2>/dev/null || true; }
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$scratch"
}
trap cleanup EXIT
# The server picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "record-window-run: Xvfb did not start" >&2; exit 1; }
# The player's settings and replays stay out of the recording.
export DISPLAY=":$(cat "$scratch/display")" SDL_AUDIODRIVER=dummy HOME="$scratch" \
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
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
wait "$game"
game=""
sha256sum window_run.jsonl > window_run.sha256
grep -E '"kind":"(Jiki|Zako9|Zako14)"|"restart"|"quit"' window_run.jsonl
