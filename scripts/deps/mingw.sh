#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links (zlib, FreeType, SDL2,
# SDL2_ttf, libogg, libvorbis) as DLLs into $ORQ_DEPS_CACHE/mingw64, once;
# a later run with the same versions and flags does nothing. Prints the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=common.sh
source "$root/scripts/deps/common.sh"

orq_install g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev cmake make dpkg-dev
# Debian's source of zlib leaves out the Windows resource its CMake build
# needs; Debian builds the same zlib for MinGW-w64 (libz-mingw-w64-dev).
ORQ_DEP_ORDER=(freetype libsdl2 libsdl2-ttf libogg libvorbis)
# libvorbis's export lists are written for Microsoft's linker only, and GNU ld
# refuses them, and libogg's name its DLL ogg.dll while CMake writes
# libogg.dll: both go into the program as static libraries.
ORQ_DEP_CMAKE_ARGS[libogg]+=" -DBUILD_SHARED_LIBS=OFF"
ORQ_DEP_CMAKE_ARGS[libvorbis]+=" -DBUILD_SHARED_LIBS=OFF"
prefix="$ORQ_DEPS_CACHE/mingw64"
toolchain="$root/cmake/toolchain-mingw64.cmake"
args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORQ_DEPS_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON
  -DSDL_SHARED=ON -DSDL_STATIC=OFF)
start=$SECONDS
# The key takes the toolchain file by its content, not its path, so every
# clone of the project on this machine shares the cache.
orq_build_deps "$prefix" "$(orq_deps_key "${args[@]:1}" "$(x86_64-w64-mingw32-gcc-posix -dumpversion)" \
  "$(sha256sum <"$toolchain")")" "${args[@]}" >&2
[ $((SECONDS - start)) -gt 1 ] && orq_log "libraries built in $((SECONDS - start)) s"
echo "$prefix"
