# Sourced by the Windows and web dependency builds: where the cache is, which
# Debian source packages the cross builds use, and how their sources are fetched.
# Everything is built from Debian's own source packages, so nothing is
# downloaded from anywhere but the package mirror apt already uses.

# One place for versions: the source packages of the libraries the cross builds link.
# The versions are those of Debian 12's binary packages, so the Linux build
# and the cross builds run the same library code.
declare -A ORQ_DEP_VERSION=(
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-ttf]=2.20.1+dfsg-2
  [freetype]=2.12.1+dfsg-5+deb12u4
  [zlib]=1:1.2.13.dfsg-1  # the security update's source is not on the mirror
  [libogg]=1.3.5-3
  [libvorbis]=1.3.7-1
  [opus]=1.3.1-3      # the page's music only (scripts/deps/build-emscripten.sh)
  [opusfile]=0.12-4
  [benchmark]=1.7.1-1  # Google Benchmark, for orq_bench only (scripts/deps/benchmark.sh)
)

ORQ_DEPS_CACHE=${ORQ_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orq-deps}
# npm keeps what it downloads (the browser checks' packages) here too, not in ~/.npm.
export npm_config_cache=${npm_config_cache:-$ORQ_DEPS_CACHE/npm}
ORQ_SUDO=""
[ "$(id -u)" -ne 0 ] && ORQ_SUDO="sudo"
# Waits for another program's hold on the package manager instead of failing:
# orq_wait_for_apt before each apt-get that needs its locks, and ORQ_APT.
source "$(dirname "${BASH_SOURCE[0]}")/../apt_lock.sh"

orq_log() { echo "[deps] $*" >&2; }

# orq_locked NAME COMMAND...: runs COMMAND holding the cache's lock NAME, so
# that runs side by side (the test command's stages, or another clone's)
# take turns at the package manager and at each cached folder.
orq_locked() {
  local name=$1
  shift
  mkdir -p "$ORQ_DEPS_CACHE/locks"
  (
    flock 9
    "$@"
  ) 9>"$ORQ_DEPS_CACHE/locks/$name.lock"
}

# Installs the named Debian packages that are missing.
orq_install() { orq_locked apt orq_install_now "$@"; }
orq_install_now() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  orq_log "installing: ${missing[*]}"
  orq_wait_for_apt
  $ORQ_SUDO "${ORQ_APT[@]}" update -qq
  orq_wait_for_apt
  DEBIAN_FRONTEND=noninteractive $ORQ_SUDO "${ORQ_APT[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Adds deb-src entries for the mirrors apt already uses, unless some exist.
orq_ensure_deb_src() { orq_locked apt orq_ensure_deb_src_now; }
orq_ensure_deb_src_now() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local list=/etc/apt/sources.list.d/orq-deb-src.sources
  orq_log "adding source package entries for apt's own mirrors: $list"
  local tmp
  tmp=$(mktemp)
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    # deb822 files: repeat each enabled "deb" stanza as "deb-src".
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/Enabled: *no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' /etc/apt/sources.list.d/*.sources >"$tmp"
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$tmp.list"
    [ -s "$tmp.list" ] && $ORQ_SUDO install -m 0644 "$tmp.list" /etc/apt/sources.list.d/orq-deb-src.list
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && $ORQ_SUDO install -m 0644 "$tmp" "$list"
  rm -f "$tmp"
  orq_wait_for_apt
  $ORQ_SUDO "${ORQ_APT[@]}" update -qq
}

# Prints the folder of the unpacked source of PACKAGE at its pinned version,
# fetching it into the cache the first time.
orq_fetch_source() { orq_locked "src-$1" orq_fetch_source_now "$1"; }
orq_fetch_source_now() {
  local pkg=$1 version=${ORQ_DEP_VERSION[$1]}
  local dir="$ORQ_DEPS_CACHE/src/$pkg-${version#*:}"
  if [ ! -f "$dir/.unpacked" ]; then
    orq_install dpkg-dev
    orq_ensure_deb_src
    rm -rf "$dir" "$dir.download"
    mkdir -p "$dir.download"
    orq_log "fetching the source of $pkg $version"
    if ! (cd "$dir.download" && "${ORQ_APT[@]}" source -qq --download-only "$pkg=$version" >/dev/null 2>&1); then
      orq_log "cannot fetch the source of $pkg $version from apt's mirror"
      rm -rf "$dir.download"
      return 1
    fi
    # apt has checked the files against the mirror's signed index already.
    (cd "$dir.download" && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null) || return 1
    mv "$dir.download/unpacked" "$dir"
    rm -rf "$dir.download"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# The order the libraries build in: each needs only those before it.
ORQ_DEP_ORDER=(zlib freetype libsdl2 libsdl2-ttf libogg libvorbis)

# One place for the build flags of every library, the same for both cross
# builds; what differs between them (toolchain, shared or static) is the
# caller's. Only what the game uses is built: no tests, samples or docs.
ORQ_DEP_CFLAGS="-O2"
declare -A ORQ_DEP_CMAKE_ARGS=(
  [zlib]=""
  [freetype]="-DFT_REQUIRE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE"
  [libsdl2]="-DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_INSTALL_TESTS=OFF"
  [libsdl2-ttf]="-DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF"
  [libogg]="-DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF"
  [libvorbis]=""
)

# A key for one cross build's cached libraries: it changes whenever a
# version, a flag, the caller's own arguments or this file's build steps do,
# so a stale cache is rebuilt instead of trusted.
orq_deps_key() {
  local p
  {
    for p in "${ORQ_DEP_ORDER[@]}"; do echo "$p ${ORQ_DEP_VERSION[$p]} ${ORQ_DEP_CMAKE_ARGS[$p]}"; done
    echo "$ORQ_DEP_CFLAGS"
    echo "$*"
    declare -f orq_cmake_dep
  } | sha256sum | cut -c1-16
}

# Configures, builds and installs one library from its Debian source into
# PREFIX with CMake; the rest of the arguments go to its configure step,
# before the flags table's, so a library's own entry has the last word.
orq_cmake_dep() {
  local pkg=$1 prefix=$2
  shift 2
  local src build
  src=$(orq_fetch_source "$pkg") || return 1
  build="$prefix.build/$pkg"
  rm -rf "$build"
  orq_log "building $pkg ${ORQ_DEP_VERSION[$pkg]}"
  # shellcheck disable=SC2086  # the flags table holds whole argument lists
  cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$ORQ_DEP_CFLAGS" "$@" ${ORQ_DEP_CMAKE_ARGS[$pkg]} >"$build.log" 2>&1 &&
    cmake --build "$build" -j"${ORQ_JOBS:-8}" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    orq_log "building $pkg failed; its log: $build.log"
    tail -n 20 "$build.log" >&2
    return 1
  }
}

# Builds every library into PREFIX unless the stamp there already carries
# this KEY; the rest of the arguments go to every library's configure step.
orq_build_deps() { orq_locked "deps-$(basename "$1")" orq_build_deps_now "$@"; }
orq_build_deps_now() {
  local prefix=$1 key=$2
  shift 2
  if [ "$(cat "$prefix/.orq-deps" 2>/dev/null)" = "$key" ]; then
    orq_log "libraries in $prefix are up to date"
    return 0
  fi
  rm -rf "$prefix" "$prefix.build"
  mkdir -p "$prefix" "$prefix.build"
  local p
  for p in "${ORQ_DEP_ORDER[@]}"; do orq_cmake_dep "$p" "$prefix" "$@" || return 1; done
  rm -rf "$prefix.build"
  echo "$key" >"$prefix/.orq-deps"
}
