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
)

ORQ_DEPS_CACHE=${ORQ_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orq-deps}
ORQ_SUDO=""
[ "$(id -u)" -ne 0 ] && ORQ_SUDO="sudo"
# Waits for another program's hold on the package manager instead of failing:
# orq_wait_for_apt before each apt-get that needs its locks, and ORQ_APT.
source "$(dirname "${BASH_SOURCE[0]}")/../apt_lock.sh"

orq_log() { echo "[deps] $*" >&2; }

# Installs the named Debian packages that are missing.
orq_install() {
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
orq_ensure_deb_src() {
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
orq_fetch_source() {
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
