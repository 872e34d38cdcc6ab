#!/usr/bin/env bash
# Installs on Debian what ORQ needs, if missing (through sudo when not root),
# waiting while another program installs packages.
#   scripts/setup.sh play   what building and playing the game needs
#   scripts/setup.sh test   that, and what the tests, benchmarks and fuzzing need
set -euo pipefail
what=${1:-play}

play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfreetype-dev libfluidsynth-dev libvorbis-dev libopusfile-dev libopusenc-dev zlib1g-dev libx11-dev libxext-dev libxrender-dev
  fluid-soundfont-gm timgm6mb-soundfont fonts-dejavu-core espeak-ng
)
# Only for the test command: keep the game's own list free of these.
test_packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool libxtst-dev
  desktop-file-utils appstream lintian shared-mime-info
)

case "$what" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh play|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

source "$(dirname "$0")/apt_lock.sh"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
orq_wait_for_apt
$sudo "${ORQ_APT[@]}" update -qq
orq_wait_for_apt
DEBIAN_FRONTEND=noninteractive $sudo "${ORQ_APT[@]}" install -y -qq "${missing[@]}"
