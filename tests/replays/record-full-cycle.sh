#!/usr/bin/env bash
# Records full_cycle.replay: the title, the three stages with their bosses,
# the staff roll and the title again, flown by the runner's autopilot (whose
# ship lives through this seed's run, so the game itself plays it too), and
# the SHA-256 of its trace.
# Usage: record-full-cycle.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(cd "${2:-$(dirname "$0")}" && pwd)
cd "$out"
printf '10 return\n11 -\n' > start.txt
"$build/orq-headless" --frames 17600 --seed 3 --autopilot --input start.txt --record full_cycle.replay \
    --state --trace full_cycle.jsonl
rm start.txt
sha256sum full_cycle.jsonl > full_cycle.sha256
rm full_cycle.jsonl
