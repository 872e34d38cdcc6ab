#!/usr/bin/env bash
# Sets up, builds with the sanitizers and runs the whole test suite, then runs
# every fuzz target for a minute (FUZZ_SECONDS), all at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORQ_SANITIZE=ON -DORQ_BENCHMARKS=ON -DORQ_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
