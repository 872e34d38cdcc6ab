#!/usr/bin/env bash
# Sets up, builds and starts the game in the folder of its generated data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORQ_SANITIZE=OFF -DORQ_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target orq
cd build/data
exec ../orq
