#!/usr/bin/env bash
# Cross-builds ORQ for 64-bit Windows with MinGW-w64 and packs the zip a
# Windows player downloads:
#   build-windows/ORQ-<version>-windows-x64.zip
#   build-windows/ORQ-<version>-windows-x64-setup.exe (the same, as an installer)
# Installs what is missing, cross-builds the libraries once into the
# dependency cache ($ORQ_DEPS_CACHE, by default ~/.cache/orq-deps), makes the
# data and renders the music with a native build, then cross-builds orq.exe
# and orq-headless.exe. ORQ_JOBS sets the build's parallel jobs (8);
# ORQ_NATIVE_BUILD names a native build tree whose data and rendered music to
# take instead of making a native build of its own (the test command's).
# ORQ_BENCHMARKS=1 also builds the benchmarks, bench/orq_bench.exe beside the zip
# (Google Benchmark cross-built once by scripts/deps/benchmark.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=deps/common.sh
source scripts/deps/common.sh

out=${ORQ_WINDOWS_BUILD:-$root/build-windows}
jobs=${ORQ_JOBS:-8}
start=$SECONDS
step() { orq_log "$* ($((SECONDS - start)) s)"; }

step "installing what is missing"
scripts/setup.sh play >&2
orq_install g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev zip nsis icoutils
prefix=$(scripts/deps/mingw.sh)

native=${ORQ_NATIVE_BUILD:-$out/native}
if [ -z "${ORQ_NATIVE_BUILD:-}" ]; then
  step "making the data and rendering the music with a native build"
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF >/dev/null
  cmake --build "$native" -j"$jobs" --target orq orq_data orq_music orq_icons orq-headless orq-audiocheck >/dev/null
fi
data="$native/data"
[ -d "$data/music" ] || { orq_log "no rendered music in $data"; exit 1; }
[ -f "$native/icons/.orq-icons.stamp" ] || cmake --build "$native" -j"$jobs" --target orq_icons >/dev/null

# The generator's icons, every size, in one .ico for orq.exe and the installer:
# the sizes below 256 as bitmaps (what older Windows reads), 256 as PNG.
mkdir -p "$out"
icon="$out/orq.ico"
icon_args=()
for png in "$native"/icons/*x*/apps/orq.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  if [ "${size%%x*}" -ge 256 ]; then icon_args+=(--raw="$png"); else icon_args+=("$png"); fi
done
icotool -c -o "$icon" "${icon_args[@]}"

bench=(-DORQ_BENCHMARKS=OFF)
targets=(orq orq-headless)
if [ "${ORQ_BENCHMARKS:-0}" = 1 ]; then
  bench=(-DORQ_BENCHMARKS=ON -Dbenchmark_DIR="$(scripts/deps/benchmark.sh windows)/lib/cmake/benchmark")
  targets+=(orq_bench)
fi

step "cross-building ${targets[*]}"
# CMake keeps what it found of the libraries: a rebuilt set starts a fresh tree.
if [ "$(cat "$out/cross/.orq-deps" 2>/dev/null)" != "$(cat "$prefix/.orq-deps")" ]; then
  rm -rf "$out/cross"
  mkdir -p "$out/cross"
  cp "$prefix/.orq-deps" "$out/cross/.orq-deps"
fi
# Our own code builds without a warning there too, and is kept so: the
# compiler's words go to standard error, only its progress is left out.
cmake -S . -B "$out/cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DORQ_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DORQ_TESTS=OFF -DORQ_WERROR=ON \
  -DORQ_DATA_DIR="$data" -DORQ_WINDOWS_ICON="$icon" "${bench[@]}" >/dev/null
cmake --build "$out/cross" -j"$jobs" --target "${targets[@]}" >/dev/null

version=$(sed -n 's/^project(ORQ VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="ORQ-$version-windows-x64"
stage="$out/$name"
step "putting together $name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/data/music" "$stage/licenses"
cp "$out/cross/orq.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/orq.exe"

# The DLLs the program loads, and those they load in turn, from the cross-built
# libraries and the MinGW runtime; Windows' own are not shipped.
dll_places=("$prefix/bin" /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
queue=("$stage/orq.exe")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(imports "$file"); do
    [ -e "$stage/$dll" ] && continue
    for place in "${dll_places[@]}"; do
      if [ -f "$place/$dll" ]; then
        cp "$place/$dll" "$stage/"
        # Debian's runtime DLLs carry their debugging symbols: ten times the size.
        x86_64-w64-mingw32-strip --strip-unneeded "$stage/$dll"
        queue+=("$stage/$dll")
        break
      fi
    done
  done
done

cp "$data"/*.bmp "$data"/*.wav "$data"/*.mid "$stage/data/"
cp "$data"/music/*.ogg "$data"/music/renderings.txt "$stage/data/music/"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$stage/"

# The licence of everything shipped.
src() { orq_fetch_source "$1"; }
cp LICENSE "$stage/licenses/ORQ.txt"
cp "$(src libsdl2)/LICENSE.txt" "$stage/licenses/SDL2.txt"
cp "$(src libsdl2-ttf)/LICENSE.txt" "$stage/licenses/SDL2_ttf.txt"
cp "$(src freetype)/docs/FTL.TXT" "$stage/licenses/FreeType.txt"
cp "$(src libogg)/COPYING" "$stage/licenses/libogg.txt"
cp "$(src libvorbis)/COPYING" "$stage/licenses/libvorbis.txt"
cp /usr/share/doc/libz-mingw-w64/copyright "$stage/licenses/zlib.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licenses/DejaVu-fonts.txt"
cp /usr/share/doc/fluid-soundfont-gm/copyright "$stage/licenses/FluidR3-SoundFont.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/MinGW-w64-runtime.txt"
# Notepad on older Windows shows only CRLF line ends as lines.
sed "s/@VERSION@/$version/g" packaging/windows/README.txt | sed 's/$/\r/' >"$stage/README.txt"
for f in "$stage"/licenses/*.txt; do sed -i 's/\r*$/\r/' "$f"; done

(cd "$out" && zip -q -r -X -9 "$name.zip" "$name")
step "making the installer $name-setup.exe"
rm -f "$out/$name-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" \
  -DOUTFILE="$out/$name-setup.exe" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" packaging/windows/orq.nsi >&2
# The runner stays out of the players' zip, beside it for the tests.
cp "$out/cross/orq-headless.exe" "$out/"
if [ "${ORQ_BENCHMARKS:-0}" = 1 ]; then
  # The benchmarks in a folder of their own, with the game's DLLs they load
  # and the HUD font the frames draw with.
  rm -rf "$out/bench"
  mkdir -p "$out/bench"
  cp "$out/cross/bench/orq_bench.exe" "$stage"/*.dll "$stage/DejaVuSans-Bold.ttf" "$out/bench/"
fi
step "made $out/$name.zip, $(du -h "$out/$name.zip" | cut -f1)"
echo "$out/$name.zip"
