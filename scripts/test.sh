#!/usr/bin/env bash
# Sets up, runs every fuzz target for a minute (FUZZ_SECONDS), all at once,
# then builds with the sanitizers, checks the Windows build under Wine
# (scripts/test-windows.sh) and the web build in headless Chromium
# (scripts/test-web.sh), and runs the whole test suite. The suite
# goes last so that its summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORQ_SANITIZE=ON -DORQ_BENCHMARKS=ON -DORQ_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
# The Windows build under Wine, with this build's data and rendered music;
# ORQ_WINDOWS_TESTS=0 leaves it out.
if [ "${ORQ_WINDOWS_TESTS:-1}" != 0 ]; then
  scripts/test-windows.sh build-test
fi
# The web page in headless Chromium, with this build's data and orq-headless;
# ORQ_WEB_TESTS=0 leaves it out.
if [ "${ORQ_WEB_TESTS:-1}" != 0 ]; then
  scripts/test-web.sh build-test
fi
cd build-test
ctest --output-on-failure -j"$(nproc)"
