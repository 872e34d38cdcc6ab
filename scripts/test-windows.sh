#!/usr/bin/env bash
# The Windows build, checked under Wine and Xvfb: builds the zip (see
# build-windows.sh), unpacks it into a folder whose path has spaces and
# non-ASCII letters, and runs the game and the runner there.
#   scripts/test-windows.sh [NATIVE_BUILD]
#   scripts/test-windows.sh --prepare
# NATIVE_BUILD is a native build tree with data, rendered music, orq,
# orq-headless and orq-audiocheck (the test command passes its own);
# without it build-windows.sh makes one. Everything goes into a temporary
# folder, Wine's prefix too (copied from a template kept in the dependency
# cache), and the X server and Wine's server are stopped at the end.
# --prepare makes only what needs no native build, into the dependency cache:
# the packages, the cross-built libraries and the Wine prefix template (the
# test command runs it beside its own build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=deps/common.sh
source scripts/deps/common.sh
# The cache stays where it is when the home below changes.
export ORQ_DEPS_CACHE

# keep_inside DIR: the home, the XDG folders and TMPDIR of what runs from
# here on are folders in DIR. Wine makes menu and desktop-entry folders in
# the home, and its server's folder in TMPDIR; SDL's sound drivers and the X
# tools leave theirs there too.
keep_inside() {
  mkdir -p "$1/home" "$1/tmp"
  chmod 700 "$1/home" "$1/tmp"
  export HOME="$1/home" TMPDIR="$1/tmp" XDG_CONFIG_HOME="$1/home/.config" XDG_DATA_HOME="$1/home/.local/share" \
    XDG_CACHE_HOME="$1/home/.cache" XDG_RUNTIME_DIR="$1/tmp"
}
# Wine makes no menu entries for what it runs.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"

# Wine's first start in a new prefix takes half a minute or more: the prefix
# is made once per Wine version and copied for every run.
wine_template() {
  echo "$ORQ_DEPS_CACHE/wine-prefix-$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n' '-')"
}
make_wine_template() {
  local template work
  template=$(wine_template)
  [ -f "$template/.orq-ready" ] && return 0
  orq_log "making a Wine prefix template in $template (once)"
  work=$(mktemp -d)
  (
    keep_inside "$work"
    rm -rf "$template"
    WINEPREFIX="$template" WINEARCH=win64 WINEDEBUG=-all wine wineboot -i >/dev/null 2>&1
    WINEPREFIX="$template" wineserver -w
  )
  rm -rf "$work"
  touch "$template/.orq-ready"
}

orq_install wine64 wine xvfb xauth xdotool x11-apps x11-utils imagemagick unzip icoutils openbox
export ORQ_BENCHMARKS=1  # build-windows.sh builds orq_bench.exe too: check 6
if [ "${1:-}" = --prepare ]; then
  scripts/setup.sh play
  scripts/deps/mingw.sh >/dev/null
  scripts/deps/benchmark.sh windows >/dev/null
  orq_locked wine-template make_wine_template
  exit 0
fi
if [ -n "${1:-}" ]; then
  native=$(cd "$1" && pwd)
  zip=$(ORQ_NATIVE_BUILD="$native" scripts/build-windows.sh | tail -n 1)
else
  zip=$(scripts/build-windows.sh | tail -n 1)
  native="${ORQ_WINDOWS_BUILD:-$root/build-windows}/native"
fi
headless_exe="$(dirname "$zip")/orq-headless.exe"

tmp=$(mktemp -d)
keep_inside "$tmp"
xvfb_pid=""
game_pid=""
wm_pid=""
# Wine's own errors, and its warnings about windows, reach each program's
# standard error (kept when a check fails): where a window cannot be made,
# Windows' calls may give no reason, and only Wine's lines name it. Both are
# silent while things work.
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all,err+all,warn+win LANG=C.UTF-8
cleanup() {
  if [ -n "$game_pid" ]; then
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  # Wine's server for this prefix alone, and what it still runs there.
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then
    kill -TERM "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap 'status=$?; cleanup; exit $status' EXIT
# Every Wine program here starts a session of its own: one that starts while
# the last one's desktop (explorer.exe) is closing can find no display driver
# and no desktop, and then opens no window. So once a program has ended, its
# session is let end too (a second or three) before the next starts.
end_wine_session() {
  timeout 30 wineserver -w || echo "Wine's session in $WINEPREFIX did not end within 30 s" >&2
}

orq_locked wine-template make_wine_template
cp -a "$(wine_template)" "$WINEPREFIX"
rm -f "$WINEPREFIX/.orq-ready"
# The folder Wine's server keeps for this prefix: named by the prefix folder's
# device and inode, inside a wine-XXXXXX folder in TMPDIR (check 7).
server_dir="server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
server_dirs_in_tmp() { find /tmp -mindepth 2 -maxdepth 2 -name "$server_dir" 2>/dev/null | sort; }
server_dirs_before=$(server_dirs_in_tmp)
# Wine links the user's Desktop, Documents and the like to the home folder
# the prefix was made in, and makes the links again (to this home) when they
# are gone: what the installer puts on the desktop stays in the test's home.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$link" ]; then rm "$link"; fi
done

# A player's folder with spaces and letters beyond ASCII.
game_root="$tmp/Spiele für Jörg/ORQ Ünterwegs"
mkdir -p "$game_root"
unzip -q "$zip" -d "$game_root"
game="$game_root/$(basename "$zip" .zip)"
cp "$headless_exe" "$game/"

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$tmp/display")"

# A player whose user folder, and so %APPDATA%, has letters beyond ASCII.
# Wine's first program in the prefix starts its desktop, which needs the
# display: this comes after the X server.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' /v AppData \
  /t REG_EXPAND_SZ /d 'C:\users\Jörg Ünal\AppData\Roaming' /f >/dev/null 2>&1
end_wine_session
appdata="$WINEPREFIX/drive_c/users/Jörg Ünal/AppData/Roaming/ORQ"

passed=0
failed=0
check() {  # check NAME COMMAND...: one line per check
  local name=$1
  shift
  if "$@"; then
    echo "PASS $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    failed=$((failed + 1))
  fi
}
winpath() { echo "Z:${1//\//\\}"; }

# Starts orq.exe in the background (game_pid), its standard error in $tmp/NAME.err.
start_game() {
  local name=$1
  shift
  (cd "${GAME_CWD:-$game}" && exec wine "$game/orq.exe" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err") &
  game_pid=$!
}
# Waits for the game, and its Wine session, to end; its exit code in game_code.
end_game() {
  game_code=0
  wait "$game_pid" || game_code=$?
  game_pid=""
  end_wine_session
}
# The id of the window with this exact title, once it shows (10 s at most).
window_named() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}
press() {  # press WINDOW KEY
  timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
  xdotool key "$2"
}
shot() { xwd -silent -id "$1" | convert xwd:- "$2"; }
# The mean of |a - b| over the 8 x 6 block averages of two pictures' colours, 0 to 255.
picture_distance() {
  local a b
  a=$(convert "$1" -resize '8x6!' -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p')
  b=$(convert "$2" -resize '8x6!' -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p')
  paste <(echo "$a") <(echo "$b") | awk '{ d += ($1>$4?$1-$4:$4-$1) + ($2>$5?$2-$5:$5-$2) + ($3>$6?$3-$6:$6-$3); n += 3 }
    END { printf "%.1f\n", n ? d / n : 255 }'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
# Closes a message box with Return, or the game's window (where a refusal
# did not come) with Escape.
dismiss() {
  if box_sized "$1"; then press "$1" Return; else press "$1" Escape; fi
}
# Whether the window is as small as a message box, not the game's 640 x 480 or more.
box_sized() {
  local w h
  [ -n "$1" ] || return 1
  read -r w h < <(xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  [ -n "$w" ] && [ "$w" -lt 640 ] && [ "$h" -lt 480 ]
}

# 1. The full cycle replays to the trace it was recorded with on Linux. The
# fixture is stamped with the data's checksum, as the Linux test does.
fixture=tests/replays/full_cycle.replay
sum=$("$native/orq-headless" --replay "$fixture" --data "$native/data" 2>&1 |
  sed -n 's/.*these are \([0-9a-f]\{16\}\)).*/\1/p' || true)
if [ -n "$sum" ]; then
  sed "s/^data [0-9a-f]\{16\}$/data $sum/" "$fixture" >"$tmp/cycle.replay"
else
  cp "$fixture" "$tmp/cycle.replay"
fi
(cd "$game" && wine orq-headless.exe --replay "$(winpath "$tmp/cycle.replay")" --state \
  --trace "$(winpath "$tmp/cycle.jsonl")" 2>"$tmp/cycle.err") || true
end_wine_session
expected=$(cut -d' ' -f1 tests/replays/full_cycle.sha256)
got=$(sha256sum "$tmp/cycle.jsonl" 2>/dev/null | cut -d' ' -f1)
echo "full-cycle trace under Wine: $got (Linux: $expected)"
check "the full cycle replays to the Linux trace" test "$got" = "$expected"
check "the trace has LF line ends only" bash -c "! grep -q $'\r' '$tmp/cycle.jsonl'"
# The page's link of the same replay, read by the Windows build's own code.
link=$(cat tests/replays/full_cycle.link)
(cd "$game" && wine orq-headless.exe --replay-link "$link" --state --trace "$(winpath "$tmp/link.jsonl")" \
  2>"$tmp/link.err") || true
end_wine_session
got=$(sha256sum "$tmp/link.jsonl" 2>/dev/null | cut -d' ' -f1)
check "the page's link of the full cycle replays to the Linux trace" test "$got" = "$expected"

# 2. The title, a stage after Return, exit 0 after Escape; paced at 60 frames
# a second meanwhile.
# Its trace goes to a file whose name has letters beyond ASCII.
trace="$game_root/Spur ö.jsonl"
ORQ_REPORT_FRAMES=1 start_game play --windowed --scale 1 --seed 7 --trace "$(winpath "$trace")"
win=$(window_named ORQ)
check "orq.exe opens its window" test -n "$win"
if [ -n "$win" ]; then
  sleep 2
  shot "$win" "$tmp/title.png"
  press "$win" Return
  sleep 2
  shot "$win" "$tmp/stage.png"
  check "Return starts stage 1" grep -q '"event":"scene","from":0,"to":0' "$trace"
  sleep 8
  press "$win" Escape
fi
end_game
cp "$trace" "$tmp/play.jsonl" 2>/dev/null || true
check "Escape ends orq.exe with 0" test "$game_code" = 0
# Compared once the game has ended, so the frames above were not slowed.
if [ -f "$tmp/title.png" ]; then
  # The title scrolls: its picture is matched against the runner's frames
  # around the moment it was taken, and the closest counts.
  shots=()
  for f in $(seq 30 5 360); do shots+=(--shot "$f:$tmp/title-$f.bmp"); done
  "$native/orq-headless" --data "$native/data" --seed 7 --frames 361 "${shots[@]}" >/dev/null
  distance=$(for f in $(seq 30 5 360); do picture_distance "$tmp/title.png" "$tmp/title-$f.bmp"; done | sort -n | head -n 1)
  # The same picture with red and blue swapped, as a wrong pixel format shows it.
  convert "$tmp/title.png" -separate -swap 0,2 -combine "$tmp/title-swapped.png"
  swapped=$(for f in $(seq 30 5 360); do picture_distance "$tmp/title-swapped.png" "$tmp/title-$f.bmp"; done | sort -n | head -n 1)
  echo "title against the runner's pictures of it: $distance of 255 apart (with red and blue swapped: $swapped)"
  check "the title shows in its colours" below "$distance" 6
  check "a swap of red and blue would show" below 10 "$swapped"
fi
fps=$(sed -n 's/.*frames presented [0-9]* in \([0-9.]*\) s (\([0-9.]*\) a second).*/\1 \2/p' "$tmp/play.err")
path=$(sed -n 's/.*frames presented .*; present path \([^\r]*\).*/\1/p' "$tmp/play.err")
echo "frames under Wine: ${fps:-none} (seconds, frames a second), present path ${path:-none}"
# Direct3D under Wine is drawn by the host's OpenGL, which without a GPU is
# software: a whole core for each frame, and frames lost to any other load.
if ! compgen -G '/dev/dri/renderD*' >/dev/null; then
  check "without a GPU the frames go straight into the window (the surface way)" test "$path" = surface
fi
check "the HUD font is found beside orq.exe" bash -c "! grep -q 'DejaVu Sans Bold not found' '$tmp/play.err'"
# Notepad on older Windows shows only CRLF line ends as lines.
check "the play is kept as a replay in %APPDATA%\\ORQ\\replays, with CRLF line ends" bash -c \
  "ls '$appdata'/replays/*.replay >/dev/null 2>&1 && ! grep -qv $'\r\$' '$appdata'/replays/*.replay"
check "the frame wait holds the game to 60 a second (at most 61 over 10 s)" awk -v s="${fps% *}" -v r="${fps#* }" \
  'BEGIN { exit !(s >= 10 && r > 0 && r <= 61) }'
# Fewer than 59 is the machine's fault, not the pacer's, when other programs
# keep every core busy (a developer's shared machine): said, not judged.
load=$(cut -d' ' -f1 /proc/loadavg)
if awk -v l="$load" -v n="$(nproc)" 'BEGIN { exit !(l > n) }'; then
  echo "the machine is busy (load $load on $(nproc) cores): 59 frames a second at least is not judged"
else
  check "no frame is lost (at least 59 a second over 10 s)" awk -v r="${fps#* }" 'BEGIN { exit !(r >= 59) }'
fi

# 3. Settings written into %APPDATA%\ORQ and read back from there.
start_game settings --windowed --scale 1
win=$(window_named ORQ)
[ -n "$win" ] && sleep 1 && press "$win" m && sleep 1 && press "$win" Escape
end_game
check "a changed setting is written to %APPDATA%\\ORQ\\settings.ini" \
  grep -qx $'mute = true\r' "$appdata/settings.ini"
check "a new settings.ini has CRLF line ends only" bash -c "! grep -qv $'\r\$' '$appdata/settings.ini'"
printf 'fullscreen = false\r\nwindow_scale = 2\r\n' >"$appdata/settings.ini"  # as Notepad saves it
start_game settings2
win=$(window_named ORQ)
size=$([ -n "$win" ] && xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
# A change now replaces the file that is there (rename() over it fails on Windows).
[ -n "$win" ] && sleep 2 && press "$win" m && sleep 1 && press "$win" Escape
end_game
echo "window from the settings: ${size:-none}"
check "settings are read back from %APPDATA%\\ORQ" test "$size" = 1280x960
check "a change replaces the settings file, keeping its other lines" \
  bash -c "grep -qx $'mute = true\\r' '$appdata/settings.ini' && grep -q '^window_scale = 2' '$appdata/settings.ini'"
# As Notepad saves "Unicode": UTF-16 with its byte order mark and CRLF.
printf 'fullscreen = false\r\nwindow_scale = 2\r\n' | iconv -f UTF-8 -t UTF-16LE |
  { printf '\xff\xfe'; cat; } >"$appdata/settings.ini"
start_game settings-utf16
win=$(window_named ORQ)
size=$([ -n "$win" ] && xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ -n "$win" ] && sleep 2 && press "$win" m && sleep 1 && press "$win" Escape
end_game
echo "window from the UTF-16 settings: ${size:-none}"
check "a UTF-16 settings.ini is read" test "$size" = 1280x960
check "a change keeps settings.ini in UTF-16 with CRLF, no 8-bit line added" bash -c \
  "head -c 2 '$appdata/settings.ini' | cmp -s - <(printf '\xff\xfe') &&
   iconv -f UTF-16 -t UTF-8 '$appdata/settings.ini' | grep -qx $'mute = true\r' &&
   ! iconv -f UTF-16 -t UTF-8 '$appdata/settings.ini' | grep -qv $'\r\$'"

# 4. Without its data the game says so in a message box and ends with 1.
mkdir -p "$tmp/no data"
find "$game" -maxdepth 1 -type f -exec cp {} "$tmp/no data/" \;
save_game=$game
game="$tmp/no data"
start_game nodata
box=$(window_named ORQ)
check "a message box says the data is missing" test -n "$box"
if [ -n "$box" ]; then
  shot "$box" "$tmp/nodata.png"
  press "$box" Return
fi
end_game
game=$save_game
check "orq.exe without data ends with 1" test "$game_code" = 1
check "standard error names the places looked in" grep -q "were not found" "$tmp/nodata.err"

# 5. The rendered music is as loud as Linux's live synthesizer: the same
# title track through SDL's disk audio driver on both.
record_title() {  # record_title NAME COMMAND...: 10 s of the title's sound into $tmp/NAME.raw
  local name=$1
  shift
  (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT" exec "$@" >"$tmp/$name.out" 2>"$tmp/$name.err") &
  game_pid=$!
  local w
  w=$(window_named ORQ)
  sleep 11
  [ -n "$w" ] && press "$w" Escape
  end_game
}
rm -f "$appdata/settings.ini"  # the checks above left it muted
OUT=$(winpath "$tmp/windows.raw") record_title music-windows wine "$game/orq.exe" --windowed --scale 1 --seed 11
# The Linux game keeps its settings and replays in the temporary folder too,
# and plays live: the rendering is held against the synthesizer.
mkdir -p "$tmp/config/orq"
printf 'music = live\n' >"$tmp/config/orq/settings.ini"
OUT="$tmp/linux.raw" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/share" \
  record_title music-linux "$native/orq" --windowed --scale 1 --seed 11 --data "$native/data"
# The same stretch of both: from the second second, eight seconds long.
for side in windows linux; do
  dd if="$tmp/$side.raw" of="$tmp/$side-cut.raw" bs=176400 skip=1 count=8 status=none 2>/dev/null || true
done
lw=$("$native/orq-audiocheck" --loudness-of "$tmp/windows-cut.raw" 2>/dev/null || echo none)
ll=$("$native/orq-audiocheck" --loudness-of "$tmp/linux-cut.raw" 2>/dev/null || echo none)
echo "title music loudness: Windows $lw LUFS, Linux $ll LUFS"
check "the rendered music is as loud as Linux's within 0.5 LU" awk -v a="$lw" -v b="$ll" \
  'BEGIN { d = a - b; exit !(a ~ /^-?[0-9.]+$/ && b ~ /^-?[0-9.]+$/ && a > -60 && d <= 0.5 && d >= -0.5) }'

# 6. The benchmarks run under Wine (bench/compare_platforms.sh holds them to
# Linux's figures): one short one prints its time.
bench_out=$( (cd "$tmp" && wine "$(dirname "$zip")/bench/orq_bench.exe" --benchmark_filter='^BM_TitleFrame$' \
  --benchmark_min_time=0.01) 2>"$tmp/bench.err" || true)
end_wine_session
echo "orq_bench.exe: $(grep '^BM_TitleFrame' <<<"$bench_out" || echo 'no result')"
check "orq_bench.exe runs a frame's benchmark" grep -Eq '^BM_TitleFrame +[0-9.]+ us' <<<"$bench_out"

# 7. Nothing is left outside the temporary folder: one Wine program, run as
# the checks above run theirs but from a home and a TMPDIR that must stay
# empty, keeps its server's folder in the test's own TMPDIR, puts none into
# /tmp, and leaves nothing in that home.
outside="$tmp/outside"
mkdir -p "$outside/home" "$outside/tmp"
(
  export HOME="$outside/home" TMPDIR="$outside/tmp"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
  keep_inside "$tmp/probe"
  wine cmd /c exit >/dev/null 2>"$tmp/probe.err" || true
  end_wine_session
)
check "Wine's server keeps its folder in the test's own TMPDIR" \
  bash -c "find '$tmp/probe/tmp' -mindepth 2 -maxdepth 2 -name '$server_dir' | grep -q ."
check "Wine puts no server folder into /tmp" test "$(server_dirs_in_tmp)" = "$server_dirs_before"
check "a Wine run leaves nothing in the home or TMPDIR it was started from" \
  test -z "$(find "$outside" -mindepth 2 -print -quit)"

# Pictures of what a Windows player sees, kept for a look when asked.
shots_dir=${ORQ_WINDOWS_SHOTS:-}
keep_shot() { [ -n "$shots_dir" ] && mkdir -p "$shots_dir" && cp "$1" "$shots_dir/$2" || true; }
keep_shot "$tmp/nodata.png" no-data-message.png 2>/dev/null

# 8. A replay that cannot be read, dropped onto orq.exe (its path the only
# argument), is refused in a message box, and the run ends with 2.
printf 'not a replay\n' >"$tmp/Zerbrochen ö.replay"
start_game badreplay "$(winpath "$tmp/Zerbrochen ö.replay")"
box=$(window_named ORQ)
check "a message box says why a dropped replay is refused" box_sized "$box"
if [ -n "$box" ]; then
  sleep 0.5
  shot "$box" "$tmp/badreplay.png"
  keep_shot "$tmp/badreplay.png" bad-replay-message.png
  dismiss "$box"
fi
end_game
check "orq.exe ends with 2 for a refused replay" test "$game_code" = 2
check "standard error names the refused replay" grep -q "Zerbrochen ö.replay" "$tmp/badreplay.err"
# --record into a folder no one can write is refused up front, in a box too.
start_game badrecord --record 'Z:\proc\orq.replay'
box=$(window_named ORQ)
check "a message box says --record cannot write there" box_sized "$box"
[ -n "$box" ] && dismiss "$box"
end_game
check "--record into a folder that cannot be written is refused before the play (exit 2)" \
  bash -c "test '$game_code' = 2 && grep -q -- '--record: cannot write' '$tmp/badrecord.err'"
# A change that cannot be saved (settings.ini made read-only) is noted in the
# window, and said on standard error with the file's name.
printf 'fullscreen = false\r\n' >"$appdata/settings.ini"
chmod a-w "$appdata/settings.ini"
start_game notsaved --windowed --scale 1
win=$(window_named ORQ)
if [ -n "$win" ]; then
  sleep 2
  press "$win" m
  sleep 0.5
  shot "$win" "$tmp/not-saved.png"
  keep_shot "$tmp/not-saved.png" settings-not-saved-note.png
  press "$win" Escape
fi
end_game
chmod u+w "$appdata/settings.ini"
check "a change that cannot be saved is said, with the file's name" \
  grep -q "the settings are not saved: .*settings.ini" "$tmp/notsaved.err"

# 9. A replay given as a path, as Explorer gives it, plays in the window to the
# trace Linux's game gives it; alone, it plays to its end and the game ends.
printf '10 return\n11 -\n' >"$tmp/start.txt"
"$native/orq-headless" --data "$native/data" --frames 600 --seed 3 --input "$tmp/start.txt" \
  --record "$tmp/Kurz ö.replay" >/dev/null 2>&1
(SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/share" timeout 60 \
  "$native/orq" --data "$native/data" --windowed --scale 1 --trace "$tmp/watch-linux.jsonl" "$tmp/Kurz ö.replay" \
  >/dev/null 2>"$tmp/watch-linux.err") || true
SDL_AUDIODRIVER=dummy start_game watch --windowed --scale 1 --trace "$(winpath "$tmp/watch.jsonl")" \
  "$(winpath "$tmp/Kurz ö.replay")"
end_game
got=$(sha256sum "$tmp/watch.jsonl" 2>/dev/null | cut -d' ' -f1 || true)
expected=$(sha256sum "$tmp/watch-linux.jsonl" 2>/dev/null | cut -d' ' -f1 || true)
echo "watched replay's trace under Wine: ${got:-none} (Linux: ${expected:-none})"
check "a replay given by its path plays to the Linux trace" bash -c "test -n '$expected' && test '$got' = '$expected'"
SDL_AUDIODRIVER=dummy start_game watch-alone "$(winpath "$tmp/Kurz ö.replay")"
check "a replay's path alone opens the game's window" test -n "$(window_named ORQ)"
end_game
check "a replay's path alone plays it to its end (exit 0)" test "$game_code" = 0

# 10. Ten starts in a row keep the window where it was: under Wine, and under
# X with a window manager that frames it (Openbox, which says how large its
# frame is, as the desktops' managers do).
window_corner() {  # the window's corner on the screen, "X,Y"
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'
}
ten_starts() {  # ten_starts NAME COMMAND...: the corner of each start, one a line
  local name=$1 w i
  shift
  for i in $(seq 10); do
    (exec "$@" >/dev/null 2>"$tmp/$name-$i.err") &
    game_pid=$!
    w=$(window_named ORQ)
    if [ -z "$w" ]; then
      # Wine's desktop may still be closing from the last start (see
      # end_wine_session): such a start opens no window, and is made again.
      end_game
      (exec "$@" >/dev/null 2>"$tmp/$name-$i-again.err") &
      game_pid=$!
      w=$(window_named ORQ)
    fi
    if [ -n "$w" ]; then
      sleep 1
      window_corner "$w"
      press "$w" Escape
    else
      echo "none"
    fi
    end_game
  done
}
rm -f "$appdata/settings.ini"
ten_starts place-wine wine "$game/orq.exe" --windowed --scale 1 --mute >"$tmp/place-wine.txt"
echo "window corners over ten starts under Wine: $(sort "$tmp/place-wine.txt" | uniq -c | tr -s ' \n' ' ')"
check "ten starts under Wine keep the window's place" \
  bash -c "[ \$(wc -l <'$tmp/place-wine.txt') = 10 ] && ! grep -q none '$tmp/place-wine.txt' && [ \$(sort -u '$tmp/place-wine.txt' | wc -l) = 1 ]"
mkdir -p "$tmp/openbox"
HOME="$tmp/openbox" XDG_CONFIG_HOME="$tmp/openbox" XDG_CACHE_HOME="$tmp/openbox" XDG_DATA_HOME="$tmp/openbox" \
  openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 1
rm -rf "$tmp/config-place"
XDG_CONFIG_HOME="$tmp/config-place" XDG_DATA_HOME="$tmp/share" SDL_AUDIODRIVER=dummy \
  ten_starts place-x "$native/orq" --data "$native/data" --windowed --scale 1 >"$tmp/place-x.txt"
kill -TERM "$wm_pid" 2>/dev/null || true
wait "$wm_pid" 2>/dev/null || true
wm_pid=""
echo "window corners over ten starts under X with Openbox: $(sort "$tmp/place-x.txt" | uniq -c | tr -s ' \n' ' ')"
check "ten starts under X with a window manager keep the window's place" \
  bash -c "[ \$(wc -l <'$tmp/place-x.txt') = 10 ] && ! grep -q none '$tmp/place-x.txt' && [ \$(sort -u '$tmp/place-x.txt' | wc -l) = 1 ]"
# A scale too large for the desktop says so, and takes the largest that fits.
rm -f "$appdata/settings.ini"  # its remembered place would win
start_game bigscale --windowed --scale 3 --mute
win=$(window_named ORQ)
size=$([ -n "$win" ] && xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ -n "$win" ] && sleep 1 && press "$win" Escape
end_game
check "--scale 3 on a 1600 x 1200 desktop is said not to fit, and the window is 2 times" bash -c \
  "test '$size' = 1280x960 && grep -q 'does not fit the desktop' '$tmp/bigscale.err'"

# 11. orq.exe carries the game's icon, its version information and a manifest
# asking for per-monitor DPI awareness.
exe="$game/orq.exe"
check "orq.exe has a resource section" bash -c "x86_64-w64-mingw32-objdump -h '$exe' | grep -q '\\.rsrc'"
icons=$(wrestool -l --type=group_icon "$exe" 2>/dev/null | wc -l)
sizes=$(wrestool -x --type=group_icon "$exe" 2>/dev/null | wc -c)
check "orq.exe carries one icon group with every generated size (32 to 256)" bash -c \
  "test '$icons' = 1 && test \$(wrestool -l --type=icon '$exe' | wc -l) = 5 && test '$sizes' -gt 0"
wrestool -x --raw --type=version "$exe" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -c '[:print:]' '\n' |
  grep -v '^$' >"$tmp/version.txt" || true
version=$(sed -n 's/^project(ORQ VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
check "orq.exe's version information names the product, version, description and copyright" bash -c \
  "grep -A1 -x ProductName '$tmp/version.txt' | grep -qx ORQ &&
   grep -A1 -x ProductVersion '$tmp/version.txt' | grep -qx '$version' &&
   grep -A1 -x FileDescription '$tmp/version.txt' | grep -q 'shoot' &&
   grep -A1 -x LegalCopyright '$tmp/version.txt' | grep -q 'ORQ developers'"
check "orq.exe's manifest asks for per-monitor DPI awareness (v2)" bash -c \
  "wrestool -x --raw --type=24 '$exe' | grep -q '<dpiAwareness[^>]*>PerMonitorV2'"

# 12. The installer: a silent per-user install, the game started from there,
# then a silent uninstall that keeps the player's settings and replays.
setup="$(dirname "$zip")/$(basename "$zip" .zip)-setup.exe"
(cd "$tmp" && wine "$setup" /S >"$tmp/setup.out" 2>"$tmp/setup.err") || true
end_wine_session
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/ORQ' -type d 2>/dev/null | head -n 1)
echo "installed into: ${installed:-nowhere}"
check "the installer installs into %LOCALAPPDATA%\\Programs\\ORQ" bash -c \
  "test -n '$installed' && test -f '$installed/orq.exe' && test -d '$installed/data/music'"
start_menu=$(find "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/ORQ.lnk' 2>/dev/null | head -n 1)
desktop_link=""
for link in "$WINEPREFIX"/drive_c/users/*/Desktop/ORQ.lnk; do [ -e "$link" ] && desktop_link=$link; done
echo "shortcuts: ${start_menu:-no Start menu one}, ${desktop_link:-no desktop one}"
check "the installer makes a Start menu shortcut and a desktop one" bash -c "test -n '$start_menu' && test -n '$desktop_link'"
reg_value() {  # reg_value KEY [VALUE]: the registry value's data, "" when there is none
  local which=(/ve)
  [ -n "${2:-}" ] && which=(/v "$2")
  { wine reg query "$1" "${which[@]}" 2>/dev/null || true; } | tr -d '\r' |
    sed -n 's/^ *[^ ]* *REG_[A-Z_]* *//p' | head -n 1
}
association=$(reg_value 'HKCU\Software\Classes\.replay')
open_command=$(reg_value 'HKCU\Software\Classes\ORQ.Replay\shell\open\command')
uninstall_name=$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ORQ' DisplayName)
end_wine_session
echo ".replay: ${association:-none}, opened by ${open_command:-nothing}; Apps & features: ${uninstall_name:-none}"
check "the installer registers .replay with orq.exe" bash -c \
  "test '$association' = ORQ.Replay && [[ '$open_command' == *'orq.exe\" \"%1\"' ]]"
check "the installer lists the game in Apps & features" test "$uninstall_name" = ORQ
# A double-click on a replay, as Explorer makes it: the file's type names
# the program, which plays the replay to its end and ends with 0. Windows
# sees a user's own file types (HKCU\Software\Classes) in HKEY_CLASSES_ROOT;
# Wine 8 does not, so the test puts the same two keys there for the opening,
# and takes them away after.
if [ -n "$association" ] && [ -n "$open_command" ]; then
  wine reg add 'HKCR\.replay' /ve /d "$association" /f >/dev/null 2>&1 || true
  wine reg add 'HKCR\ORQ.Replay\shell\open\command' /ve /d "$open_command" /f >/dev/null 2>&1 || true
  end_wine_session
  (cd "$tmp" && SDL_AUDIODRIVER=dummy exec wine start /wait /unix "$tmp/Kurz ö.replay" >"$tmp/open.out" 2>"$tmp/open.err") &
  game_pid=$!
  win=$(window_named ORQ)
  opened=false
  if [ -z "$win" ]; then
    # Wine's own "no program for this type" box, or nothing: not waited for.
    kill -TERM "$game_pid" 2>/dev/null || true
  elif box_sized "$win"; then
    press "$win" Return
  else
    opened=true
  fi
  end_game
  check "opening a .replay file starts the installed game, which watches it" $opened
  check "the opened replay plays to its end (exit 0)" test "$game_code" = 0
  wine reg delete 'HKCR\.replay' /f >/dev/null 2>&1 || true
  wine reg delete 'HKCR\ORQ.Replay' /f >/dev/null 2>&1 || true
  end_wine_session
else
  check "opening a .replay file starts the installed game, which watches it" false
fi
if [ -n "$installed" ]; then
  (cd "$installed" && exec wine "$installed/orq.exe" --windowed --scale 1 --seed 7 >"$tmp/installed.out" 2>"$tmp/installed.err") &
  game_pid=$!
  win=$(window_named ORQ)
  check "the installed game opens its window" test -n "$win"
  if [ -n "$win" ]; then
    sleep 2
    shot "$win" "$tmp/installed-title.png"
    keep_shot "$tmp/installed-title.png" installed-title.png
    press "$win" Escape
  fi
  end_game
  if [ -f "$tmp/installed-title.png" ] && [ -f "$tmp/title-30.bmp" ]; then
    distance=$(for f in $(seq 30 5 360); do picture_distance "$tmp/installed-title.png" "$tmp/title-$f.bmp"; done | sort -n | head -n 1)
    echo "the installed game's title against the runner's pictures of it: $distance of 255 apart"
    check "the installed game shows the title" below "$distance" 6
  fi
  # The player's files, which the uninstaller keeps.
  mkdir -p "$appdata/replays"
  printf 'mute = true\r\n' >"$appdata/settings.ini"
  ls "$appdata"/replays/*.replay >/dev/null 2>&1 || cp "$tmp/Kurz ö.replay" "$appdata/replays/"
  (cd "$tmp" && wine "$installed/Uninstall ORQ.exe" /S >"$tmp/uninstall.out" 2>"$tmp/uninstall.err") || true
  end_wine_session
  for _ in $(seq 50); do [ -e "$installed/orq.exe" ] || break; sleep 0.2; done
  check "the uninstaller removes the program's files and its folder" bash -c "! test -e '$installed'"
  check "the uninstaller removes the shortcuts" bash -c "! test -e '$start_menu' && ! test -e '$desktop_link'"
  association=$(reg_value 'HKCU\Software\Classes\.replay')
  uninstall_name=$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ORQ' DisplayName)
  end_wine_session
  check "the uninstaller takes back .replay and its Apps & features entry" bash -c \
    "test -z '$association' && test -z '$uninstall_name'"
  check "the uninstaller keeps the settings and replays" bash -c \
    "test -f '$appdata/settings.ini' && ls '$appdata'/replays/*.replay >/dev/null 2>&1"
fi

if [ "$failed" -gt 0 ]; then
  keep="${ORQ_WINDOWS_TEST_KEEP:-$root/build-windows/test-output}"
  rm -rf "$keep"
  mkdir -p "$keep"
  cp "$tmp"/*.png "$tmp"/*.err "$tmp"/*.jsonl "$appdata/settings.ini" "$keep/" 2>/dev/null || true
  echo "pictures and logs kept in $keep"
fi
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
