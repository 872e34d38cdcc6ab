#!/usr/bin/env bash
# The browser checks: builds the web page (scripts/build-web.sh) and runs
# tests/web in headless Chromium against it, and the benchmarks built for
# the browser under node.
#   scripts/test-web.sh [NATIVE_BUILD_DIR]
#   scripts/test-web.sh --prepare
# A native build folder, if given, lends its data/ and its orq-headless (which
# records the replay the page must play to the same trace). --prepare makes
# only what needs no native build: the packages and the browser libraries
# (the test command runs it beside its own build).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=deps/common.sh
source scripts/deps/common.sh

if [ "${1:-}" = --prepare ]; then
  scripts/setup.sh play
  orq_install emscripten chromium
  command -v node >/dev/null || orq_install nodejs
  command -v npm >/dev/null || orq_install npm
  scripts/deps/build-emscripten.sh
  scripts/deps/benchmark.sh web >/dev/null
  exit 0
fi

native=${1:-}
if [ -n "$native" ]; then
  native=$(cd "$native" && pwd)
  export ORQ_WEB_DATA_DIR=$native/data ORQ_HEADLESS=$native/orq-headless
fi
# The benchmarks too, for tests/web/bench.test.mjs.
ORQ_BENCHMARKS=1 scripts/build-web.sh --tests
cd tests/web
# What the checks write goes into a folder of their own (each browser keeps
# its profile, home and scratch files in one more, tests/web/support.mjs).
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One browser at a time: the frame pacing is the page's, and a busy machine
# would only slow every one of them.
TMPDIR="$tmp" node --test --test-concurrency=1
