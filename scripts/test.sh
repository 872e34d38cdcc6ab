#!/usr/bin/env bash
# Sets up, runs every fuzz target for a minute (FUZZ_SECONDS), all at once,
# then builds with the sanitizers, runs the browser checks of the web build
# and the whole test suite. The suite
# goes last so that its summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORQ_SANITIZE=ON -DORQ_BENCHMARKS=ON -DORQ_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
# The web page in headless Chromium, with this build's data and orq-headless.
scripts/test-web.sh build-test
cd build-test
ctest --output-on-failure -j"$(nproc)"
