#!/usr/bin/env bash
# Sets up, builds the game, its data and the renderings of its music, and the
# headless runner (build/orq-headless), and starts the game in the folder of
# its generated data with the arguments given: scripts/play.sh --windowed
# --scale 1 (scripts/play.sh --help lists them). A later run renders the
# music again only when what it is made from changed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORQ_SANITIZE=OFF -DORQ_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target orq_playable
cd build/data
exec ../orq "$@"
