// A browser opened as the checks open theirs leaves nothing behind: started
// from a home and a TMPDIR of its own, both are empty again once it is closed
// (no crash reports, no GTK settings cache, no profile, no scratch files).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Every path under dir, relative to it.
function everything(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(prefix, entry.name);
    return entry.isDirectory() ? [path, ...everything(join(dir, entry.name), path)] : [path];
  });
}

test('a browser run leaves nothing in the home or the temporary folder it was started from', () => {
  // Short names: Chromium's socket in its TMPDIR, below these, must fit a socket address.
  const outside = mkdtempSync(join(tmpdir(), 'orq-out-'));
  try {
    const home = join(outside, 'home'), scratch = join(outside, 't');
    mkdirSync(home);
    mkdirSync(scratch);
    const env = { ...process.env, HOME: home, TMPDIR: scratch };
    for (const name of ['XDG_CONFIG_HOME', 'XDG_CACHE_HOME', 'XDG_DATA_HOME', 'XDG_RUNTIME_DIR']) delete env[name];
    const script = `
      import { openBrowser } from ${JSON.stringify(new URL('./support.mjs', import.meta.url).href)};
      const browser = await openBrowser();
      const page = browser.context.pages()[0] || await browser.context.newPage();
      await page.goto('data:text/html,<p>ORQ</p>');
      await page.waitForSelector('p');
      await browser.close();`;
    const run = spawnSync(process.execPath, ['--input-type=module', '-e', script], { env, encoding: 'utf8',
      timeout: 60000 });
    assert.equal(run.status, 0, run.stderr);
    assert.deepEqual(everything(home), []);
    assert.deepEqual(everything(scratch), []);
  } finally {
    rmSync(outside, { recursive: true, force: true });
  }
});
