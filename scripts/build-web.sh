#!/usr/bin/env bash
# Builds the game as a web page into build-web/: index.html with its script
# and style, the program (orq.js, orq.wasm) and the data package (data.js,
# data.data). Installs what is missing, builds the browser libraries once
# into the dependency cache, and makes the data with a native build of the
# generator. The folder works from any place on a static web server.
#   scripts/build-web.sh            the page
#   scripts/build-web.sh --tests    that, and the browser tests' node packages
# ORQ_WEB_DATA_DIR names a data folder already made (a native build's data/)
# to use instead of building the generator here.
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
  cmake --build "$NATIVE" -j"$JOBS" --target orq_data >/dev/null
  DATA=$NATIVE/data
fi
DATA=$(cd "$DATA" && pwd)

orq_log "building the page's program"
emcmake cmake -S . -B "$OBJ" -DCMAKE_BUILD_TYPE=Release -DORQ_WEB_DEPS="$ORQ_DEPS_CACHE/emscripten" >/dev/null
cmake --build "$OBJ" -j"$JOBS"

rm -rf "$OUT"
mkdir -p "$OUT"
cp "$OBJ/orq.js" "$OBJ/orq.wasm" packaging/web/index.html packaging/web/page.js packaging/web/page.css "$OUT/"
# The HUD font goes where the game looks for it on Debian.
# The generator's stamp file stays out.
python3 "$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py" "$OUT/data.data" \
  --preload "$DATA@/data" "$FONT@$FONT" --exclude '*/.*' --js-output="$OUT/data.js" >"$OBJ/file_packager.log" 2>&1 ||
  { cat "$OBJ/file_packager.log" >&2; exit 1; }
cp LICENSE "$OUT/LICENSE.txt"

if [ "${1:-}" = "--tests" ]; then
  orq_install chromium
  command -v node >/dev/null || orq_install nodejs
  command -v npm >/dev/null || orq_install npm
  # playwright-core drives the Chromium found on PATH and downloads no browser.
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
orq_log "the page is in $OUT ($(du -sh "$OUT" | cut -f1)); scripts/serve-web.sh serves it"
