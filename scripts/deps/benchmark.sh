#!/usr/bin/env bash
# Builds Google Benchmark from Debian's source package for a cross build, as a
# static library, once, and prints the folder it is installed in:
#   scripts/deps/benchmark.sh windows   MinGW-w64, for orq_bench.exe
#   scripts/deps/benchmark.sh web       Emscripten, for orq_bench.js
# Only orq_bench links it, so it has a folder of its own beside the game's
# libraries ($ORQ_DEPS_CACHE/benchmark-PLATFORM-KEY): the key names the
# version, the flags, the compiler and this script, so builds that differ in
# any of them sit side by side and none replaces another's.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=common.sh
source "$root/scripts/deps/common.sh"

platform=${1:-}
# Debian's patch has the version given, not read from Git, as its own build does.
version=${ORQ_DEP_VERSION[benchmark]}
args=(-DGIT_VERSION="${version%-*}" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBENCHMARK_ENABLE_TESTING=OFF
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF
  -DBENCHMARK_ENABLE_LIBPFM=OFF -DCMAKE_CXX_FLAGS=-O2)
case $platform in
  windows)
    orq_install g++-mingw-w64-x86-64-posix cmake make dpkg-dev
    toolchain="$root/cmake/toolchain-mingw64.cmake"
    compiler="mingw $(x86_64-w64-mingw32-g++-posix -dumpversion) $(sha256sum <"$toolchain")"
    configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain")
    ;;
  web)
    orq_install emscripten cmake make dpkg-dev
    export NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1
    # As the game's browser libraries: Emscripten's C library cache in ours
    # where Debian's is not ours to write.
    if [ -z "${EM_CACHE:-}" ] && [ ! -w "$(em-config CACHE)" ]; then
      export EM_CACHE="$ORQ_DEPS_CACHE/emscripten-cache"
      [ -d "$EM_CACHE" ] || cp -a "$(em-config CACHE)" "$EM_CACHE"
    fi
    compiler="emscripten $(emcc -dumpversion)"
    configure=(emcmake cmake)
    ;;
  *)
    echo "usage: scripts/deps/benchmark.sh windows|web" >&2
    exit 2
    ;;
esac

key=$( {
  echo "$version ${args[*]} $compiler"
  cat "$0"
} | sha256sum | cut -c1-16)
prefix="$ORQ_DEPS_CACHE/benchmark-$platform-$key"
if [ ! -f "$prefix/.orq-deps" ]; then
  src=$(orq_fetch_source benchmark)
  # Built beside its final place and moved there whole: a second build at the
  # same time, or one cut short, never leaves a half-made folder under the key.
  work=$(mktemp -d "$ORQ_DEPS_CACHE/benchmark-$platform-$key.XXXXXX")
  orq_log "building Google Benchmark $version for $platform"
  if ! { "${configure[@]}" -S "$src" -B "$work/build" -G "Unix Makefiles" -DCMAKE_INSTALL_PREFIX="$work/prefix" \
    "${args[@]}" && cmake --build "$work/build" -j"${ORQ_JOBS:-8}" && cmake --install "$work/build"; } \
    >"$work/build.log" 2>&1; then
    tail -n 20 "$work/build.log" >&2
    orq_log "building Google Benchmark failed"
    rm -rf "$work"
    exit 1
  fi
  echo "$key" >"$work/prefix/.orq-deps"
  mv -T "$work/prefix" "$prefix" 2>/dev/null || true  # another build may have got there first
  rm -rf "$work"
fi
echo "$prefix"
