#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs them all at
# once for SECONDS each (default 60). A finding fails the run and prints the
# input that caused it, with the command that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(bmp wav midi input_script replay settings key_bindings command_line rendering)

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORQ_FUZZ=ON -DORQ_TESTS=OFF -DORQ_SANITIZE=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_all

out=build-fuzz/fuzz
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  rm -f "$out/findings/$t"/*
  build-fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "$out/seeds/$t" >"$out/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz_$t: clean, $runs runs in ${seconds} s"
    continue
  fi
  failed=1
  echo "fuzz_$t: FINDING"
  tail -n 40 "$out/$t.log"
  for f in "$out/findings/$t"/*; do
    [ -e "$f" ] || continue
    echo "--- reproducer $f ($(stat -c %s "$f") bytes), base64:"
    base64 -w 76 "$f" | head -n 200
    echo "--- replay: build-fuzz/tests/fuzz/fuzz_$t $f"
  done
done
exit $failed
