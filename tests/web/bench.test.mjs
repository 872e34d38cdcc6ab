// orq_bench built for the browser runs under node and times a frame
// (bench/compare_platforms.sh holds its figures to Linux's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const BENCH = fileURLToPath(new URL('../../build-web-obj/bench/orq_bench.js', import.meta.url));

test('the benchmarks built for the browser time a frame under node', () => {
  const out = execFileSync(process.execPath,
    [BENCH, '--benchmark_filter=^BM_TitleFrame$', '--benchmark_min_time=0.01', '--benchmark_format=json'],
    { encoding: 'utf8', timeout: 120000, stdio: ['ignore', 'pipe', 'pipe'] });
  const run = JSON.parse(out).benchmarks.find((b) => b.name === 'BM_TitleFrame');
  assert.ok(run, `no BM_TitleFrame in:\n${out}`);
  assert.ok(!run.error_occurred && run.iterations > 0 && run.real_time > 0, JSON.stringify(run));
});
