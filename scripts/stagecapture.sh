#!/usr/bin/env bash
# Records what a player hears in the first minute of stage 1 with steady fire,
# through the real game and SDL's disk audio driver, and compares the effects
# with the music. The autopilot's run is recorded by orq-headless and watched
# by orq under a private X server, once with the effects off (the music alone)
# and once with the music off (the effects alone), for each SoundFont.
# Usage: scripts/stagecapture.sh [BUILD_DIR] (a Release build with orq,
# orq-headless, orq-audiocheck and data/; built into build-audio by default).
# STAGECAPTURE_SEED picks the run (and so the stage's track); 3 by default.
# The step at each restart of a sounding effect is measured by orq-audiocheck's
# mixer over the same run (in a recording the new sound's own attack hides it).
# Exits 1 when the effects sit more than 1 LU above the music or a restart
# steps by more than 0.1 of full scale.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
if [[ -z $build ]]; then
    scripts/setup.sh
    build=build-audio
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF >/dev/null
    cmake --build "$build" -j6 --target orq orq-headless orq-audiocheck >/dev/null
fi
build=$(cd "$build" && pwd)
work=$(mktemp -d)
xpid=
cleanup() {
    if [[ -n $xpid ]]; then
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Stage 1 starts on frame 10 and is played for 60 s, or until its boss falls.
seed=${STAGECAPTURE_SEED:-3}
printf '10 return\n11 -\n' >"$work/start.txt"
frames=3610
cd "$build/data"
../orq-headless --frames "$frames" --seed "$seed" --autopilot --input "$work/start.txt" --trace "$work/probe.jsonl"
stage2=$(sed -n 's/^{"frame":\([0-9]*\),"event":"scene","from":0,"to":1}$/\1/p' "$work/probe.jsonl" | head -n 1)
[[ -n $stage2 ]] && frames=$stage2
../orq-headless --frames "$frames" --seed "$seed" --autopilot --input "$work/start.txt" \
    --record "$work/stage.orqreplay" --trace "$work/stage.jsonl"
# The stage's tracks: from frame 10 on (a track that ends gives way to another).
tracks=$(awk -v frames="$frames" -F'"' '/"event":"music"/ { split($3, f, "[:,]"); if (f[2] >= 10 && f[2] < frames) { printf "%s%s", sep, $10; sep = ", " } }' \
    "$work/stage.jsonl")
cd - >/dev/null
echo "stage 1 with $tracks, $(awk -v f="$frames" 'BEGIN { printf "%.1f", (f - 10) / 60 }') s (seed $seed)"

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
read -r -t 20 display <&3 || { echo "stagecapture: Xvfb did not start" >&2; exit 2; }
exec 3>&-

# Plays the replay once; $1 the recording, the rest orq's options.
capture() {
    local out=$1
    shift
    mkdir -p "$work/home"
    (cd "$build/data" && HOME="$work/home" XDG_CONFIG_HOME="$work/home" DISPLAY=":$display" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" \
        timeout 300 ../orq --windowed --replay "$work/stage.orqreplay" "$@" >/dev/null 2>&1) || true
}

fonts=(/usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2)
status=0
printf '%-18s %8s %8s %8s %8s\n' SoundFont "music" "effects" "over" "restart"
printf '%-18s %8s %8s %8s %8s\n' "" "LUFS" "LUFS" "LU" "step"
for font in "${fonts[@]}"; do
    [[ -f $font ]] || { echo "stagecapture: $font is missing" >&2; status=1; continue; }
    capture "$work/music.raw" --soundfont "$font" --effects-volume 0
    capture "$work/effects.raw" --soundfont "$font" --music-volume 0
    music=$("$build/orq-audiocheck" --loudness-of "$work/music.raw")
    effects=$("$build/orq-audiocheck" --loudness-of "$work/effects.raw")
    # The game's mixer over the same run, with the stage's tracks: the step at
    # restarts, and the hit and the boss's death among the other effects.
    mapfile -t stagetracks < <(tr ',' '\n' <<<"$tracks" | sed 's/^ *//')
    (cd "$build/data" && ../orq-audiocheck --soundfont "$font" --stage "$work/stage.jsonl" "${stagetracks[@]}" \
        *.wav) >"$work/mixer.txt" || true
    step=$(sed -n 's/.*largest step at one //p' "$work/mixer.txt")
    grep '^in the stage' "$work/mixer.txt" >"$work/$(basename "$font").stage" || true
    over=$(awk -v e="$effects" -v m="$music" 'BEGIN { printf "%+.2f", e - m }')
    printf '%-18s %8s %8s %8s %8s\n' "$(basename "$font")" "$music" "$effects" "$over" "$step"
    if awk -v o="$over" -v s="$step" 'BEGIN { exit !(o > 1 || s > 0.1) }'; then status=1; fi
done
for font in "${fonts[@]}"; do
    [[ -f "$work/$(basename "$font").stage" ]] || continue
    echo "$(basename "$font"), through the game's mixer:"
    sed 's/^/  /' "$work/$(basename "$font").stage"
done
exit $status
