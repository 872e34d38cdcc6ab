#!/usr/bin/env bash
# Builds the game as a web page into build-web/: index.html with its script
# and style, the program (orq.js, orq.wasm) and the data package (data.js,
# data.data). Installs what is missing, builds the browser libraries once
# into the dependency cache, and makes the data with a native build of the
# generator. The folder works from any place on a static web server.
#   scripts/build-web.sh            the page
#   scripts/build-web.sh --tests    that, and the browser tests' node packages
# ORQ_WEB_DATA_DIR names a data folder already made (a native build's data/)
# to use instead of building the generator here. ORQ_BENCHMARKS=1 also builds
# the benchmarks for node, build-web-obj/bench/orq_bench.js, which read that
# data folder where it is (Google Benchmark built once by
# scripts/deps/benchmark.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
. scripts/deps/common.sh

JOBS=${ORQ_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
OUT=$ROOT/build-web
NATIVE=$ROOT/build-web-native  # the generator, for the data
OBJ=$ROOT/build-web-obj        # Emscripten's build tree
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

scripts/setup.sh play
orq_install emscripten
export NODE_PATH=/usr/share/nodejs
scripts/deps/build-emscripten.sh

DATA=${ORQ_WEB_DATA_DIR:-}
if [ -z "$DATA" ]; then
  orq_log "making the data with the native generator"
  cmake -S . -B "$NATIVE" -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF >/dev/null
  cmake --build "$NATIVE" -j"$JOBS" --target orq_data orq_music orq_icons >/dev/null
  DATA=$NATIVE/data
fi
DATA=$(cd "$DATA" && pwd)
# The generator's icons: beside the data in a native build, or named.
ICONS=${ORQ_WEB_ICON_DIR:-$(dirname "$DATA")/icons}
if [ ! -f "$ICONS/256x256/apps/orq.png" ]; then
  echo "build-web: no icons in $ICONS (the native build's orq_icons target paints them; ORQ_WEB_ICON_DIR names others)" >&2
  exit 1
fi

bench=(-DORQ_BENCHMARKS=OFF)
if [ "${ORQ_BENCHMARKS:-0}" = 1 ]; then
  bench=(-DORQ_BENCHMARKS=ON -Dbenchmark_DIR="$(scripts/deps/benchmark.sh web)/lib/cmake/benchmark" -DORQ_DATA_DIR="$DATA")
fi

orq_log "building the page's program"
emcmake cmake -S . -B "$OBJ" -DCMAKE_BUILD_TYPE=Release -DORQ_WEB_DEPS="$ORQ_DEPS_CACHE/emscripten" "${bench[@]}" >/dev/null
cmake --build "$OBJ" -j"$JOBS"

# The page takes its own, smaller encoding of the rendered music.
MUSIC=$DATA/music-web
if ! compgen -G "$MUSIC/*.ogg" >/dev/null; then
  echo "build-web: $MUSIC holds no rendered music (the native build's orq_music target makes it)" >&2
  exit 1
fi

rm -rf "$OUT"
mkdir -p "$OUT/music" "$OUT/icons"
# share.js (replay links) comes after the service worker, through it.
cp "$OBJ/orq.js" packaging/web/manifest.webmanifest packaging/web/share.js "$OUT/"
# The page is one file, its script, style and small icon within: it comes
# before the service worker, which keeps it as the page hands it over, not
# fetched again.
python3 - packaging/web "$OUT/index.html" "$ICONS/32x32/apps/orq.png" <<'PY'
import base64, os, sys
src, out, icon = sys.argv[1:]
page = open(os.path.join(src, 'index.html')).read()
style = open(os.path.join(src, 'page.css')).read()
script = open(os.path.join(src, 'page.js')).read()
if '</script' in script or '</style' in style:
    sys.exit('build-web: page.js or page.css would end its own element')
for tag, inline in (('<link rel="stylesheet" href="page.css">', '<style>\n' + style + '</style>'),
                    ('<script src="page.js"></script>', '<script>\n' + script + '</script>')):
    if tag not in page:
        sys.exit('build-web: index.html has no ' + tag)
    page = page.replace(tag, inline)
favicon = '<link rel="icon" href="favicon.ico" sizes="32x32 48x48">'
if favicon not in page:
    sys.exit('build-web: index.html has no ' + favicon)
page = page.replace(favicon, '<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,%s">'
                    % base64.b64encode(open(icon, 'rb').read()).decode())
open(out, 'w').write(page)
PY
# The icons the generator painted, and a favicon.ico of the small ones (PNG
# images in an icon directory, as browsers read it).
for size in 32 48 64 128 256; do cp "$ICONS/${size}x${size}/apps/orq.png" "$OUT/icons/orq-$size.png"; done
python3 - "$OUT" <<'PY'
import os, struct, sys
out = sys.argv[1]
images = [open(os.path.join(out, 'icons', 'orq-%d.png' % s), 'rb').read() for s in (32, 48)]
head = struct.pack('<HHH', 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b''
for size, png in zip((32, 48), images):
    entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
open(os.path.join(out, 'favicon.ico'), 'wb').write(head + entries + b''.join(images))
PY
# The title needs only the pictures, the effects and its own two tracks; the
# page fetches the other tracks while the title plays.
stage=$OBJ/page-data
rm -rf "$stage"
mkdir -p "$stage/music"
find "$DATA" -maxdepth 1 -type f ! -name '.*' -exec cp {} "$stage/" \;
python3 - "$DATA" "$MUSIC" "$stage/music" "$OUT/music" <<'PY'
import json, os, shutil, sys
data, music, title_dir, later_dir = sys.argv[1:]
def rendering(midi):  # the rendered track's file name: FNV-1a of the MIDI file's bytes
    h = 0xcbf29ce484222325
    for b in open(os.path.join(data, midi), 'rb').read():
        h = ((h ^ b) * 0x100000001b3) & 0xffffffffffffffff
    return '%016x.ogg' % h
title = {rendering(m) for m in ('brave.mid', 'P-07.mid')}
later = []
for name in sorted(os.listdir(music)):
    if not name.endswith('.ogg'):
        continue
    shutil.copy(os.path.join(music, name), title_dir if name in title else later_dir)
    if name not in title:
        later.append(name)
# The build's record of every rendering comes with the title: the game plays
# only renderings that are as it records them.
shutil.copy(os.path.join(music, 'renderings.txt'), title_dir)
missing = title - set(os.listdir(title_dir))
if missing:
    sys.exit('build-web: no rendering of the title\'s tracks: %s' % ', '.join(sorted(missing)))
# The playlist's tracks first: a stage starts with one of them.
playlist = [rendering(m) for m in ('crystal_r.mid', 'db.mid', "Ravin'_U.mid", 'samurai.mid', 'sigh3.mid',
                                   'prophesy.mid', 'BetheWind.mid')]
later.sort(key=lambda name: (name not in playlist, name))
json.dump(later, open(os.path.join(later_dir, 'index.json'), 'w'))
PY
# The HUD font goes where the game looks for it on Debian.
python3 "$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py" "$OUT/data.data" \
  --preload "$stage@/data" "$FONT@$FONT" --js-output="$OUT/data.js" >"$OBJ/file_packager.log" 2>&1 ||
  { cat "$OBJ/file_packager.log" >&2; exit 1; }
# Sent packed; the page unpacks them (pictures shrink to a third).
gzip -9 -n "$OUT/data.data"
gzip -9 -n -c "$OBJ/orq.wasm" >"$OUT/orq.wasm.gz"
# The licence of everything the page carries.
src() { orq_fetch_source "$1"; }
mkdir -p "$OUT/licenses"
cp LICENSE "$OUT/licenses/ORQ.txt"
cp "$(src libsdl2)/LICENSE.txt" "$OUT/licenses/SDL2.txt"
cp "$(src libsdl2-ttf)/LICENSE.txt" "$OUT/licenses/SDL2_ttf.txt"
cp "$(src freetype)/docs/FTL.TXT" "$OUT/licenses/FreeType.txt"
cp "$(src libogg)/COPYING" "$OUT/licenses/libogg.txt"
cp "$(src libvorbis)/COPYING" "$OUT/licenses/libvorbis.txt"
cp "$(src opus)/COPYING" "$OUT/licenses/Opus.txt"
cp "$(src opusfile)/COPYING" "$OUT/licenses/opusfile.txt"
cp "$(src zlib)/LICENSE" "$OUT/licenses/zlib.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$OUT/licenses/DejaVu-fonts.txt"
cp /usr/share/doc/fluid-soundfont-gm/copyright "$OUT/licenses/FluidR3-SoundFont.txt"
cp /usr/share/doc/emscripten/copyright "$OUT/licenses/Emscripten-runtime.txt"

# For play offline once loaded: the service worker keeps every file of the
# build, in a cache named after their content.
python3 - "$OUT" packaging/web/sw.js <<'PY'
import hashlib, json, os, sys
out, template = sys.argv[1:]
files, digest = [], hashlib.sha256()
for folder, _, names in sorted(os.walk(out)):
    for name in sorted(names):
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, out).replace(os.sep, '/')
        if rel == 'sw.js' or rel.startswith('licenses/'):
            continue
        files.append(rel)
        digest.update(rel.encode() + b'\0' + open(path, 'rb').read())
text = open(template).read().replace('@VERSION@', digest.hexdigest()[:16])
text = text.replace('@FILES@', json.dumps(['./'] + files))
open(os.path.join(out, 'sw.js'), 'w').write(text)
PY

if [ "${1:-}" = "--tests" ]; then
  orq_install chromium
  command -v node >/dev/null || orq_install nodejs
  command -v npm >/dev/null || orq_install npm
  # playwright-core drives the Chromium found on PATH and downloads no browser.
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
orq_log "the page is in $OUT ($(du -sh "$OUT" | cut -f1)); scripts/serve-web.sh serves it"
