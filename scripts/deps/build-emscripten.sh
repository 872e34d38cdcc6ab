#!/usr/bin/env bash
# Builds zlib, FreeType, SDL2, SDL2_ttf, libogg, libvorbis, Opus and opusfile with Debian's
# Emscripten from Debian's source packages, as static libraries, into
# $ORQ_DEPS_CACHE/emscripten (include/, lib/, lib/pkgconfig/). Emscripten's
# own "ports" would download their sources and are not used. A library is
# built once; a stamp naming its version and flags keeps it until either changes.
set -euo pipefail
. "$(dirname "$0")/common.sh"

orq_install emscripten cmake make pkg-config dpkg-dev
# Debian's emscripten runs its JavaScript tools with node and finds their
# modules in Debian's node folder, whichever node is first on PATH.
export NODE_PATH=/usr/share/nodejs
# Each of the configure steps' many compiler runs would check Emscripten itself again.
export EMCC_SKIP_SANITY_CHECK=1
# Emscripten builds its C library into its cache on first use; where
# Debian's cache folder is not ours to write, a copy in our cache serves.
if [ -z "${EM_CACHE:-}" ] && [ ! -w "$(em-config CACHE)" ]; then
  export EM_CACHE="$ORQ_DEPS_CACHE/emscripten-cache"
  [ -d "$EM_CACHE" ] || cp -a "$(em-config CACHE)" "$EM_CACHE"
fi

PREFIX="$ORQ_DEPS_CACHE/emscripten"
WORK="$ORQ_DEPS_CACHE/emscripten-build"
JOBS=${ORQ_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
# One set of compile flags for every library: small and fast code.
ORQ_EM_CFLAGS="-O2"
mkdir -p "$PREFIX" "$WORK"

# build_dep cmake|configure NAME PACKAGE [OPTIONS...]: a library built by
# its CMake files, or by its own configure script in a copy of the source (the
# source stays as fetched), with the options given to either.
build_dep() {
  local how=$1 name=$2 pkg=$3
  shift 3
  local stamp="$PREFIX/.$name.stamp"
  local want="${ORQ_DEP_VERSION[$pkg]} $ORQ_EM_CFLAGS $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return 0; fi
  local src log="$WORK/$name.log"
  src=$(orq_fetch_source "$pkg")
  orq_log "building $name for the browser"
  rm -rf "$WORK/$name"
  if [ "$how" = cmake ]; then
    emcmake cmake -S "$src" -B "$WORK/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
      -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_C_FLAGS="$ORQ_EM_CFLAGS" \
      -DBUILD_SHARED_LIBS=OFF "$@" >"$log" 2>&1 &&
      cmake --build "$WORK/$name" -j"$JOBS" >>"$log" 2>&1 &&
      cmake --install "$WORK/$name" >>"$log" 2>&1
  else
    cp -a "$src" "$WORK/$name"
    (cd "$WORK/$name" && CFLAGS="$ORQ_EM_CFLAGS" PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" \
      emconfigure ./configure --prefix="$PREFIX" "$@" && emmake make -j"$JOBS" && emmake make install) >"$log" 2>&1
  fi || { tail -30 "$log" >&2; return 1; }
  echo "$want" >"$stamp"
}

# The sources first, one at a time, as apt fetches them.
for pkg in zlib freetype libsdl2 libsdl2-ttf libogg libvorbis opus opusfile; do orq_fetch_source "$pkg" >/dev/null; done

# zlib's and libogg's CMake files do not suit Emscripten (Windows sources that
# Debian's package leaves out; a type-size check that cannot run): their
# configure scripts build them. (wasm32-unknown-linux-gnu only tells those
# scripts that this is a cross build: their config.sub knows no Emscripten.)
# Three chains at once: SDL's configure step alone makes hundreds of checks,
# one compiler run each.
(
  build_dep configure zlib zlib --static
  # FreeType is pointed at zlib's archive itself.
  build_dep cmake freetype freetype -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE \
    -DFT_DISABLE_BROTLI=TRUE -DFT_REQUIRE_ZLIB=TRUE -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
) &
fonts=$!
build_dep cmake sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF &
sdl=$!
(
  build_dep configure ogg libogg --host=wasm32-unknown-linux-gnu --disable-shared --enable-static
  build_dep configure vorbis libvorbis --host=wasm32-unknown-linux-gnu --disable-shared --enable-static --disable-oggtest \
    --disable-docs --disable-examples --with-ogg="$PREFIX"
  # The page's music: portable C, no assembly or run-time CPU checks.
  # (emconfigure points pkg-config at Emscripten's own folder: opusfile is
  # told where its two libraries are.)
  build_dep configure opus opus --host=wasm32-unknown-linux-gnu --disable-shared --enable-static --disable-doc \
    --disable-extra-programs --disable-asm --disable-rtcd --disable-intrinsics --disable-stack-protector
  build_dep configure opusfile opusfile --host=wasm32-unknown-linux-gnu --disable-shared --enable-static \
    --disable-http --disable-examples --disable-doc \
    DEPS_CFLAGS="-I$PREFIX/include -I$PREFIX/include/opus" DEPS_LIBS="-L$PREFIX/lib -lopus -logg"
) &
sound=$!
failed=0
for job in $fonts $sdl $sound; do wait "$job" || failed=1; done
[ "$failed" -eq 0 ] || { orq_log "a browser library did not build"; exit 1; }
build_dep cmake sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
  -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
orq_log "browser libraries are in $PREFIX"
