#!/usr/bin/env bash
# One frame's work on the three builds side by side: runs orq_bench natively,
# cross-built for Windows under Wine and built for the browser under node,
# with the same filter, one after another, and prints one table: each
# benchmark's time (the wall clock, in its own unit) on Linux, Windows (Wine)
# and the web (node), and the other two as a multiple of Linux's.
#
# By default the headless frames, the scaler (1x, 2x, 3x, full HD and a
# fractional size) and one second of every track decoded from its rendering,
# each for at least 0.05 s (the tracks keep their own 0.5 s): about a
# minute in all once the three are built. Live synthesis runs only on Linux
# (--filter 'BM_TrackSecond/' to see it, 2 s a track).
#
# usage: bench/compare_platforms.sh [--native DIR] [--windows EXE] [--web JS]
#                                   [--filter REGEX] [--min-time SECONDS]
#   --native DIR    a native Release build with -DORQ_BENCHMARKS=ON (build-rel,
#                   configured and built when it has no orq_bench); its data
#                   serves the other two
#   --windows EXE   orq_bench.exe already built, its DLLs beside it (else
#                   build-windows.sh makes build-windows/bench/orq_bench.exe)
#   --web JS        orq_bench.js already built (else build-web.sh makes it)
#   --filter REGEX  the benchmarks to run (--benchmark_filter)
#   --min-time S    --benchmark_min_time (0.05)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/xvfb.sh"
. "$root/scripts/deps/common.sh"

native=$root/build-rel
windows=""
web=""
filter='^(BM_TitleFrame|BM_Stage1Frame|BM_Stage3BossFrame|BM_ScaleFrame|BM_RenderedTrackSecond)(/.*)?$'
min_time=0.05
while [ $# -gt 0 ]; do
  case "$1" in
    --native) native=$2; shift 2 ;;
    --windows) windows=$(realpath "$2"); shift 2 ;;
    --web) web=$(realpath "$2"); shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --min-time) min_time=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /{/^#/p}' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare_platforms: unknown argument $1 (--help lists them)" >&2; exit 2 ;;
  esac
done
mkdir -p "$native"
native=$(cd "$native" && pwd)

if [ ! -x "$native/bench/orq_bench" ]; then
  orq_log "building the native benchmarks in $native"
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DORQ_BENCHMARKS=ON >/dev/null
  cmake --build "$native" -j"${ORQ_JOBS:-8}" >/dev/null
fi
if [ -z "$windows" ]; then
  zip=$(cd "$root" && ORQ_BENCHMARKS=1 ORQ_NATIVE_BUILD="$native" scripts/build-windows.sh | tail -n 1)
  windows=$(dirname "$zip")/bench/orq_bench.exe
fi
if [ -z "$web" ]; then
  (cd "$root" && ORQ_BENCHMARKS=1 ORQ_WEB_DATA_DIR="$native/data" scripts/build-web.sh >&2)
  web=$root/build-web-obj/bench/orq_bench.js
fi

benchScratch
# Wine in a prefix of its own, copied from test-windows.sh's template when
# there is one (a fresh prefix takes half a minute more), ended at the exit.
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
template="$ORQ_DEPS_CACHE/wine-prefix-$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n' '-')"
if [ -f "$template/.orq-ready" ]; then
  cp -a "$template" "$WINEPREFIX"
  rm -f "$WINEPREFIX/.orq-ready"
fi
trap 'wineserver -k 2>/dev/null || true; benchCleanup' EXIT

flags=(--benchmark_filter="$filter" --benchmark_min_time="$min_time" --benchmark_out_format=json)
orq_log "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
orq_log "Linux: $native/bench/orq_bench"
(cd "$scratch" && "$native/bench/orq_bench" "${flags[@]}" --benchmark_out="$scratch/linux.json" >/dev/null)
orq_log "Windows under Wine: $windows"
(cd "$scratch" && wine "$windows" "${flags[@]}" --benchmark_out="Z:${scratch//\//\\}\\windows.json" >/dev/null 2>&1) ||
  orq_log "orq_bench.exe ended with an error"
orq_log "the web under node: $web"
(cd "$scratch" && node "$web" "${flags[@]}" --benchmark_out="$scratch/web.json" >/dev/null) ||
  orq_log "orq_bench.js ended with an error"
orq_log "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$scratch/linux.json" "$scratch/windows.json" "$scratch/web.json" <<'PY'
import json, sys

def times(path):
    try:
        runs = json.load(open(path))['benchmarks']
    except (OSError, ValueError, KeyError):
        return {}
    return {r['name']: (r['real_time'], r['time_unit']) for r in runs
            if r.get('run_type', 'iteration') == 'iteration' and not r.get('error_occurred')}

linux, windows, web = (times(p) for p in sys.argv[1:])
names = list(linux) + [n for n in list(windows) + list(web) if n not in linux]
names = list(dict.fromkeys(names))
def cell(t):
    if not t:
        return '-'
    v, unit = t
    return ('%.0f' if v >= 100 else '%.1f' if v >= 10 else '%.2f') % v + ' ' + unit
def ratio(t, base):
    return '%.2fx' % (t[0] / base[0]) if t and base and t[1] == base[1] and base[0] > 0 else '-'
rows = [('benchmark', 'Linux', 'Windows (Wine)', 'web (node)', 'Wine/Linux', 'node/Linux')]
for n in names:
    l, w, b = linux.get(n), windows.get(n), web.get(n)
    rows.append((n, cell(l), cell(w), cell(b), ratio(w, l), ratio(b, l)))
widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
for r in rows:
    print('  '.join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i]) for i, c in enumerate(r)))
PY
