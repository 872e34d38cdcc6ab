#!/usr/bin/env bash
# Builds the game as a web page into build-web/: index.html with its script
# and style, the program (orq.js, orq.wasm) and the data package (data.js,
# data.data). Installs what is missing, builds the browser libraries once
# into the dependency cache, and makes the data with a native build of the
# generator. The folder works from any place on a static web server.
#   scripts/build-web.sh            the page
#   scripts/build-web.sh --tests    that, and the browser tests' node packages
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

orq_log "making the data with the native generator"
cmake -S . -B "$NATIVE" -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF >/dev/null
cmake --build "$NATIVE" -j"$JOBS" --target orq_data >/dev/null

orq_log "building the page's program"
emcmake cmake -S . -B "$OBJ" -DCMAKE_BUILD_TYPE=Release -DORQ_WEB_DEPS="$ORQ_DEPS_CACHE/emscripten" >/dev/null
cmake --build "$OBJ" -j"$JOBS"

rm -rf "$OUT"
mkdir -p "$OUT"
cp "$OBJ/orq.js" "$OBJ/orq.wasm" packaging/web/index.html packaging/web/page.js packaging/web/page.css "$OUT/"
# The HUD font goes where the game looks for it on Debian.
python3 "$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py" "$OUT/data.data" \
  --preload "$NATIVE/data@/data" "$FONT@$FONT" --js-output="$OUT/data.js" >/dev/null
cp LICENSE "$OUT/LICENSE.txt"

if [ "${1:-}" = "--tests" ]; then
  command -v npm >/dev/null || orq_install npm
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
orq_log "the page is in $OUT ($(du -sh "$OUT" | cut -f1)); scripts/serve-web.sh serves it"
