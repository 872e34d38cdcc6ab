#!/usr/bin/env bash
# The test command. Installs what is missing, then runs its stages, side by
# side where they do not need each other:
#   setup     scripts/setup.sh test (first, alone)
# then the builds and the fuzzing, side by side:
#   format    scripts/check-format.sh: every C and C++ source as
#             .clang-format says
#   fuzz      builds the fuzz targets into build-fuzz and runs each for
#             FUZZ_SECONDS (60), all at once (scripts/fuzz.sh)
#   build     the sanitizer build, build-test; the data, the music and the
#             programs the Windows and page builds borrow come first
#   winbuild  the Windows libraries and Wine's prefix template (once, into the
#             dependency cache), then, with build's data, the Windows zip
#   webbuild  the browser libraries (once, into the cache), then, with build's
#             data, the web page and the checks' node packages
# then the checks, once nothing builds:
#   windows   scripts/test-windows.sh build-test (ORQ_WINDOWS_TESTS=0 leaves
#             it and winbuild out)
#   web       scripts/test-web.sh build-test (ORQ_WEB_TESTS=0 leaves it and
#             webbuild out)
#   suite     ctest in build-test
# Each stage's output goes to build-logs/STAGE.log; one line is printed per
# stage as it ends, then one summary of all of them, with what the log of a
# failed stage says of its failures, and last the count of every check of
# every stage.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
logs=$root/build-logs
jobs=$(nproc)
start=$SECONDS
rm -rf "$logs"
mkdir -p "$logs"

# run_stage NAME COMMAND...: runs COMMAND, its output into NAME's log, then
# keeps its exit code and time in NAME.status and prints the stage's line.
run_stage() {
  local name=$1 began=$SECONDS code=0
  shift
  "$@" >"$logs/$name.log" 2>&1 </dev/null || code=$?
  echo "$code $((SECONDS - began))" >"$logs/$name.status"
  stage_line "$name"
}
skip_stage() {  # skip_stage NAME REASON
  echo "skip 0 $2" >"$logs/$1.status"
  stage_line "$1"
}

# counts NAME: "PASSED FAILED SKIPPED" of the checks a stage ran, read from its
# log. A stage that failed before any check of its own failed counts as one.
counts() {
  local name=$1 log="$logs/$1.log" code p=0 f=0 s=0 line
  read -r code _ <"$logs/$name.status"
  [ "$code" = skip ] && { echo "0 0 0"; return; }
  case $name in
    fuzz)
      p=$(grep -c '^fuzz_[a-z_]*: clean' "$log")
      f=$(grep -c '^fuzz_[a-z_]*: FINDING' "$log")
      ;;
    windows)
      line=$(grep -E '^windows: [0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
      [ -n "$line" ] && read -r p f <<<"$(sed -E 's/^windows: ([0-9]+) passed, ([0-9]+) failed.*/\1 \2/' <<<"$line")"
      ;;
    web)
      # node's test runner closes with "# pass N", "# fail N", "# skipped N".
      p=$(sed -nE 's/^(# |ℹ )pass ([0-9]+)$/\2/p' "$log" | tail -n 1)
      f=$(sed -nE 's/^(# |ℹ )fail ([0-9]+)$/\2/p' "$log" | tail -n 1)
      s=$(sed -nE 's/^(# |ℹ )skipped ([0-9]+)$/\2/p' "$log" | tail -n 1)
      ;;
    suite)
      line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
      if [ -n "$line" ]; then
        local total
        f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
        total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
        s=$(grep -cE '^[[:space:]]*[0-9]+ - .* \((Skipped|Disabled)\)$' "$log")
        p=$((total - f - s))
      fi
      ;;
  esac
  p=${p:-0} f=${f:-0} s=${s:-0}
  [ "$code" != 0 ] && [ "$f" = 0 ] && f=1
  echo "$p $f $s"
}

# What a stage's line says after its result.
detail() {
  local name=$1 code secs reason p f s
  read -r code secs reason <"$logs/$name.status"
  if [ "$code" = skip ]; then
    echo "($reason)"
    return
  fi
  read -r p f s <<<"$(counts "$name")"
  case $name in
    fuzz) echo "$p targets clean, $f with findings" ;;
    windows | web | suite) echo "$p passed, $f failed, $s skipped" ;;
    *) echo "" ;;
  esac
}

stage_line() {
  local name=$1 code secs result
  read -r code secs _ <"$logs/$name.status"
  case $code in
    0) result=passed ;;
    skip) result=skipped ;;
    *) result=FAILED ;;
  esac
  if [ "$code" = skip ]; then
    printf '%-8s %-8s %6s  %s\n' "$name" "$result" "" "$(detail "$name")"
  else
    printf '%-8s %-8s %4s s  %s\n' "$name" "$result" "$secs" "$(detail "$name")"
  fi
}

# The sanitizer build. What the Windows and page builds borrow from it is
# built first; build-logs/native then says whether that went well.
build() {
  if cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORQ_SANITIZE=ON -DORQ_BENCHMARKS=ON -DORQ_WERROR=ON &&
    cmake --build build-test -j"$jobs" --target orq orq-headless orq-audiocheck orq_music; then
    echo ok >"$logs/native"
  else
    echo failed >"$logs/native"
    return 1
  fi
  cmake --build build-test -j"$jobs"
}
# Waits for the build's data and programs; false when they did not build.
wait_for_native() {
  while [ ! -s "$logs/native" ]; do sleep 1; done
  if [ "$(cat "$logs/native")" != ok ]; then
    echo "the sanitizer build's data and programs did not build: see build-logs/build.log"
    return 1
  fi
}
winbuild() {
  scripts/test-windows.sh --prepare && wait_for_native &&
    ORQ_NATIVE_BUILD="$root/build-test" ORQ_BENCHMARKS=1 scripts/build-windows.sh
}
webbuild() {
  scripts/test-web.sh --prepare && wait_for_native &&
    ORQ_WEB_DATA_DIR="$root/build-test/data" ORQ_BENCHMARKS=1 scripts/build-web.sh --tests
}
windows() { scripts/test-windows.sh build-test; }
web() { scripts/test-web.sh build-test; }
suite() { (cd build-test && ctest --output-on-failure -j"$jobs"); }
suite_at_lowest_priority() {
  renice -n 19 -p "$BASHPID" >/dev/null
  suite
}

# stage_ok NAME: whether the stage ran and passed.
stage_ok() { [ "$(cut -d' ' -f1 "$logs/$1.status")" = 0 ]; }
# in_background NAME COMMAND...: the stage, started beside the others ($pids).
pids=()
in_background() {
  run_stage "$@" &
  pids+=($!)
}
wait_for_stages() {
  local pid
  for pid in "${pids[@]}"; do wait "$pid"; done
  pids=()
}

echo "Testing on $jobs cores; each stage's output is in build-logs/"
run_stage setup scripts/setup.sh test
stages=(setup)
if stage_ok setup; then
  stages+=(format fuzz build winbuild webbuild windows web suite)
  # The builds and the fuzzing, side by side: none needs another's result
  # but the Windows and page builds, which wait for the sanitizer build's data.
  in_background format scripts/check-format.sh
  in_background fuzz scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
  in_background build build
  for side in windows web; do
    variable=ORQ_${side^^}_TESTS
    if [ "${!variable:-1}" = 0 ]; then
      skip_stage "${side:0:3}build" "$variable=0"
      skip_stage "$side" "$variable=0"
    else
      in_background "${side:0:3}build" "${side:0:3}build"
    fi
  done
  wait_for_stages
  # Then the checks, once nothing builds or fuzzes: the Windows and page
  # checks hold frame rates and timers, which a machine busy building would
  # miss. Side by side where there are cores enough for both; the suite
  # beside them, at the lowest priority, where there are cores to spare.
  for side in windows web; do
    [ -e "$logs/$side.status" ] && continue
    if ! stage_ok build; then
      skip_stage "$side" "the sanitizer build failed"
    elif ! stage_ok "${side:0:3}build"; then
      skip_stage "$side" "its build failed"
    elif [ "$jobs" -ge 4 ]; then
      in_background "$side" "$side"
    else
      run_stage "$side" "$side"
    fi
  done
  if ! stage_ok build; then
    skip_stage suite "the sanitizer build failed"
  elif [ "$jobs" -ge 8 ]; then
    in_background suite suite_at_lowest_priority
  else
    wait_for_stages
    run_stage suite suite
  fi
  wait_for_stages
fi

# What a failed stage's log says of its failures, for a reader who has only
# this output: the lines that mark them and a few after, else the log's end.
excerpt() {
  local log="$logs/$1.log" pattern=""
  case $1 in
    build | setup) pattern='error:|Error [0-9]|^E: ' ;;
    fuzz) pattern=': FINDING' ;;
    windows) pattern='^FAIL ' ;;
    web) pattern='^not ok ' ;;
  esac
  if [ -n "$pattern" ] && grep -qE "$pattern" "$log"; then
    echo "--- from build-logs/$1.log:"
    grep -E -A12 "$pattern" "$log" | head -n 80
  else
    echo "--- the end of build-logs/$1.log:"
    tail -n 40 "$log"
  fi | cut -c1-300
}
for name in "${stages[@]}"; do
  read -r code _ <"$logs/$name.status"
  [ "$code" = 0 ] || [ "$code" = skip ] && continue
  echo
  excerpt "$name"
done

elapsed=$((SECONDS - start))
echo
echo "Summary ($jobs cores, $((elapsed / 60)) min $((elapsed % 60)) s in all):"
total_p=0 total_f=0 total_s=0 failed_logs=()
for name in "${stages[@]}"; do
  printf '  '
  stage_line "$name"
  read -r p f s <<<"$(counts "$name")"
  total_p=$((total_p + p)) total_f=$((total_f + f)) total_s=$((total_s + s))
  read -r code _ <"$logs/$name.status"
  [ "$code" != 0 ] && [ "$code" != skip ] && failed_logs+=("build-logs/$name.log")
done
stage_ok setup || failed_logs+=("(the other stages need setup's packages and did not run)")
for log in "${failed_logs[@]}"; do echo "  failed: $log"; done
echo "total: $total_p passed, $total_f failed, $total_s skipped"
[ "$total_f" = 0 ] && [ ${#failed_logs[@]} = 0 ]
