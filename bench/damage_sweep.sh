#!/usr/bin/env bash
# usage: bench/damage_sweep.sh [BUILD_DIR]   (default build-rel; run as root)
#
# Puts every kind of damage in place of each file on the player's side and
# runs the game (under a private Xvfb) or the runner on it: a regular file, a
# FIFO, a folder, /dev/zero, a symbolic link loop, a sparse 1 GiB file, a file
# of mode 000 read by an ordinary user (the run as nobody), and a full disc
# (a 64 KiB tmpfs mounted inside the sweep's own folder and unmounted at the
# end). The game is started, Return starts a stage, M is pressed (a
# settings save), then Escape; a
# run that has not ended 20 seconds later counts as a hang and is killed.
# Prints one table row per run: the file, the damage, the program, its exit
# code, its seconds, and what became of the file.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-rel}" && pwd)
game=$build/orq
runner=$build/orq-headless
data=$build/data
[ "$(id -u)" = 0 ] || { echo "run as root: the sweep mounts a full tmpfs and runs as nobody" >&2; exit 2; }
for tool in Xvfb xdotool setpriv timeout; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

sweep=$(mktemp -d /tmp/orq-sweep-XXXXXX)
chmod 755 "$sweep"
. bench/xvfb.sh
cleanup() {
  xvfbStop
  for m in $(grep -o "$sweep[^ ]*" /proc/mounts | sort -r); do umount "$m"; done
  rm -rf "$sweep"
}
trap cleanup EXIT

xvfbStart 640x480 || exit 1
display=$DISPLAY

# A replay that plays here: recorded by the runner itself.
"$runner" --data "$data" --frames 120 --seed 3 --record "$sweep/good.replay" 2>/dev/null
printf '10 return\n11 -\n' >"$sweep/good.input"

# What a file's state is, for the table: kind, and for a regular file a hash.
state() {
  local p=$1
  if [ -L "$p" ]; then echo "link"
  elif [ -p "$p" ]; then echo "fifo"
  elif [ -d "$p" ]; then echo "folder"
  elif [ -c "$p" ]; then echo "device"
  elif [ -f "$p" ]; then echo "file:$(sha256sum <"$p" | cut -c1-8)"
  else echo "missing"; fi
}

# make DAMAGE PATH GOOD_CONTENT_FILE
make_damage() {
  local damage=$1 path=$2 good=$3
  mkdir -p "$(dirname "$path")"
  case $damage in
    regular) cp "$good" "$path" ;;
    fifo) mkfifo "$path" ;;
    folder) mkdir "$path" ;;
    devzero) ln -s /dev/zero "$path" ;;
    loop) ln -s "$(basename "$path")" "$path" ;;
    sparse) truncate -s 1G "$path" ;;
    mode000) cp "$good" "$path"; chmod 000 "$path" ;;
    fulldisk)
      mount -t tmpfs -o size=64k,mode=755 tmpfs "$(dirname "$path")"
      cp "$good" "$path" 2>/dev/null
      head -c 1M /dev/zero >"$(dirname "$path")/filler" 2>/dev/null ;;
  esac
}

# Runs a command with a 20 s limit; sets code and secs. as_nobody runs it as
# an ordinary user.
run_limited() {
  local as=$1; shift
  local start end
  start=$(date +%s.%N)
  if [ "$as" = nobody ]; then
    timeout -s KILL 20 setpriv --reuid nobody --regid nogroup --clear-groups "$@" >/dev/null 2>>"$sweep/said.txt"
  else
    timeout -s KILL 20 "$@" >/dev/null 2>>"$sweep/said.txt"
  fi
  code=$?
  end=$(date +%s.%N)
  secs=$(printf '%.1f' "$(echo "$end - $start" | bc)")
  [ $code = 137 ] && code=HANG
}

# The game in its window: M, then Escape. HOME and the XDG folders in home.
run_game() {
  local as=$1 home=$2; shift 2
  local start end pid
  start=$(date +%s.%N)
  local env=(env DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null HOME="$home"
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache")
  if [ "$as" = nobody ]; then
    (cd "$data" && exec setpriv --reuid nobody --regid nogroup --clear-groups "${env[@]}" "$game" --windowed "$@") \
      >/dev/null 2>>"$sweep/said.txt" &
  else
    (cd "$data" && exec "${env[@]}" "$game" --windowed "$@") >/dev/null 2>>"$sweep/said.txt" &
  fi
  pid=$!
  local window=
  for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --name '^ORQ$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$window" ]; then
    # A stage, so that the play is kept as a replay.
    sleep 0.3
    DISPLAY=$display xdotool key Return 2>/dev/null
    sleep 0.5
    DISPLAY=$display xdotool key m 2>/dev/null
    sleep 0.3
    DISPLAY=$display xdotool key Escape 2>/dev/null
  fi
  for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid; wait $pid 2>/dev/null; code=HANG
  else
    wait $pid; code=$?
  fi
  end=$(date +%s.%N)
  secs=$(printf '%.1f' "$(echo "$end - $start" | bc)")
  [ -z "$window" ] && [ "$code" != HANG ] && code="$code(no window)"
}

printf 'music_volume = 40\nkey_up = W, Up\n' >"$sweep/good.ini"
printf '# a pad mapping file\n' >"$sweep/good.pad"
cp "$(ls /usr/share/sounds/sf2/*.sf2 2>/dev/null | head -1 || echo /dev/null)" "$sweep/good.sf2" 2>/dev/null ||
  printf 'RIFF' >"$sweep/good.sf2"

damages=(regular fifo folder devzero loop sparse mode000 fulldisk)
printf '%-22s %-9s %-22s %-6s %-6s %s\n' FILE DAMAGE PROGRAM EXIT SECONDS "FILE BEFORE -> AFTER"
row() { printf '%-22s %-9s %-22s %-6s %-6s %s\n' "$@"; }

n=0
for damage in "${damages[@]}"; do
  as=root
  [ $damage = mode000 ] && as=nobody

  # settings.ini: read at start, written on M.
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/config/orq/settings.ini" "$sweep/good.ini"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/config/orq/settings.ini"
  before=$(state "$home/config/orq/settings.ini")
  run_game $as "$home"
  after=$(state "$home/config/orq/settings.ini")
  [ $damage = regular ] && after="$after ($(grep -c '^mute = true' "$home/config/orq/settings.ini") mute, $(grep -c '^music_volume = 40' "$home/config/orq/settings.ini") volume kept)"
  row settings.ini $damage "orq (stage, M, Esc)" "$code" "$secs" "$before -> $after"

  # gamecontrollerdb.txt: read at start.
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/config/orq/gamecontrollerdb.txt" "$sweep/good.pad"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/config/orq/gamecontrollerdb.txt"
  before=$(state "$home/config/orq/gamecontrollerdb.txt")
  run_game $as "$home"
  row gamecontrollerdb.txt $damage "orq (stage, M, Esc)" "$code" "$secs" "$before -> $(state "$home/config/orq/gamecontrollerdb.txt")"

  # The SoundFont, on a real (disk) audio device.
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/fonts/font.sf2" "$sweep/good.sf2"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/fonts/font.sf2"
  run_game $as "$home" --soundfont "$home/fonts/font.sf2"
  row "--soundfont" $damage "orq (stage, M, Esc)" "$code" "$secs" "$(state "$home/fonts/font.sf2")"

  # The folder of the kept replays (its place damaged, the game writes a play into it).
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/data/orq/replays" "$sweep/good.replay"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/data/orq/replays"
  before=$(state "$home/data/orq/replays")
  run_game $as "$home"
  row "kept replays folder" $damage "orq (stage, M, Esc)" "$code" "$secs" "$before -> $(state "$home/data/orq/replays")"

  # A replay to watch, in the game and in the runner.
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/in/x.replay" "$sweep/good.replay"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/in/x.replay"
  run_game $as "$home" --replay "$home/in/x.replay"
  row "--replay" $damage "orq" "$code" "$secs" "$(state "$home/in/x.replay")"
  run_limited $as "$runner" --data "$data" --replay "$home/in/x.replay"
  row "--replay" $damage "orq-headless" "$code" "$secs" "$(state "$home/in/x.replay")"

  # The runner's input script.
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/in/x.input" "$sweep/good.input"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/in/x.input"
  run_limited $as "$runner" --data "$data" --frames 60 --input "$home/in/x.input"
  row "--input" $damage "orq-headless" "$code" "$secs" "$(state "$home/in/x.input")"

  # What the runner and the game write: --record, --trace.
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/out/x.replay" "$sweep/good.replay"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/out/x.replay"
  before=$(state "$home/out/x.replay")
  run_limited $as "$runner" --data "$data" --frames 60 --record "$home/out/x.replay"
  row "--record" $damage "orq-headless" "$code" "$secs" "$before -> $(state "$home/out/x.replay")"
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/out/x.replay" "$sweep/good.replay"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/out/x.replay"
  before=$(state "$home/out/x.replay")
  run_game $as "$home" --record "$home/out/x.replay"
  row "--record" $damage "orq (stage, M, Esc)" "$code" "$secs" "$before -> $(state "$home/out/x.replay")"
  n=$((n + 1)); home=$sweep/run$n; mkdir -p "$home"
  make_damage $damage "$home/out/x.jsonl" "$sweep/good.input"
  [ $as = nobody ] && chown -R nobody "$home" && chown root "$home/out/x.jsonl"
  before=$(state "$home/out/x.jsonl")
  run_limited $as "$runner" --data "$data" --frames 600 --state --trace "$home/out/x.jsonl"
  row "--trace" $damage "orq-headless" "$code" "$secs" "$before -> $(state "$home/out/x.jsonl")"
done

echo
echo "What the programs said (each line once, with its count):"
sed "s|$sweep|SWEEP|g; s|run[0-9]*|runN|g" "$sweep/said.txt" | grep -v '^CRITICAL\|^$' | sort | uniq -c | sort -rn
