#!/usr/bin/env bash
# The browser checks: builds the web page (scripts/build-web.sh) and runs
# tests/web in headless Chromium against it, and the benchmarks built for
# the browser under node.
#   scripts/test-web.sh [NATIVE_BUILD_DIR]
# A native build folder, if given, lends its data/ and its orq-headless (which
# records the replay the page must play to the same trace).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-}
if [ -n "$native" ]; then
  native=$(cd "$native" && pwd)
  export ORQ_WEB_DATA_DIR=$native/data ORQ_HEADLESS=$native/orq-headless
fi
# The benchmarks too, for tests/web/bench.test.mjs.
ORQ_BENCHMARKS=1 scripts/build-web.sh --tests
cd tests/web
# One browser at a time: the frame pacing is the page's, and a busy machine
# would only slow every one of them.
exec node --test --test-concurrency=1
