// The page as a web site: installable, told old browsers in time, a new
// build offered to an open tab, one tab playing at a time, saves that
// outlast a reload, and the page's own measured smoothness.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gameRunning, withPage, openPage, PAGE_DIR } from './support.mjs';
import { canvasPixels, dataPicture, shareLike } from './pixels.mjs';
import { steerAndCountRepeats } from './steering.mjs';

const HOME = '/home/web_user';
const SETTINGS = HOME + '/.config/orq/settings.ini';
const REPLAYS = HOME + '/.local/share/orq/replays';
const readFile = (page, path) => page.evaluate((p) => {
  try { return new TextDecoder().decode(window.Module.FS.readFile(p)); } catch { return null; }
}, path);
const replaySizes = (page) => page.evaluate((f) => {
  try {
    return window.Module.FS.readdir(f).filter((n) => !n.startsWith('.'))
      .map((n) => [n, window.Module.FS.stat(`${f}/${n}`).size]);
  } catch { return []; }
}, REPLAYS);

test('the page is an installable web app with its own title, icon and description', async () => {
  await withPage(async ({ page, context, server, errors }) => {
    await gameRunning(page);
    await page.waitForTimeout(1500);
    assert.equal(await page.title(), 'ORQ');
    assert.equal(await page.evaluate(() => window.orqTitleChanges), 0, 'the game does not rename the page');
    assert.ok((await page.getAttribute('meta[name=description]', 'content')).length > 40);
    const favicon = await page.evaluate(async () => (await fetch('favicon.ico')).status);
    assert.equal(favicon, 200);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(join(PAGE_DIR, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    // Space and Enter on the focused full screen button press no button.
    await page.focus('#fullscreen');
    await page.keyboard.press('Space');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    assert.deepEqual(errors, []);
  }, {
    init: () => {
      window.orqTitleChanges = 0;
      document.addEventListener('DOMContentLoaded', () => {
        new MutationObserver((m) => { window.orqTitleChanges += m.length; })
          .observe(document.querySelector('title'), { childList: true, characterData: true, subtree: true });
      });
    },
  });
});

// A browser without what the game needs is told so before the big files come.
test('old browsers are told what they lack before 1 MB is sent', async () => {
  const cases = [
    { name: 'no WebAssembly', init: () => { delete window.WebAssembly; }, says: /WebAssembly\)/ },
    { name: 'no DecompressionStream', init: () => { delete window.DecompressionStream; }, says: /DecompressionStream/ },
  ];
  for (const c of cases) {
    await withPage(async ({ page, server }) => {
      await page.waitForSelector('#message:not([hidden])', { timeout: 10000 });
      const text = await page.textContent('#message');
      assert.match(text, c.says, c.name);
      assert.match(text, /Chrome.*Firefox.*Safari/, c.name);
      await page.waitForTimeout(1000);
      assert.ok(server.stats.bytes < 1e6, `${c.name}: ${server.stats.bytes} bytes sent`);
      assert.ok(await page.isHidden('#loading'), c.name);
    }, { init: c.init });
  }
});

test('a new build is offered to an open tab and taken on R, its worker then serving', { timeout: 90000 }, async () => {
  const extra = {};
  await withPage(async ({ page }) => {
    await gameRunning(page);
    await page.waitForFunction(() => window.Module.keptOffline === true, null, { timeout: 30000 });
    assert.ok(await page.isHidden('#update'));
    // The rebuild: a new sw.js with a new version, as build-web.sh writes it.
    const worker = readFileSync(join(PAGE_DIR, 'sw.js'), 'utf8');
    const version = worker.match(/var CACHE = 'orq-([0-9a-f]+)'/)[1];
    extra['/sw.js'] = Buffer.from(worker.replace(`orq-${version}`, 'orq-0000000000000001'));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForSelector('#update:not([hidden])', { timeout: 20000 });
    assert.match(await page.textContent('#update'), /A new version is ready: press R or tap to reload/);
    // Until the player says so the old build stays.
    const kept = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('orq-')));
    assert.deepEqual(await kept(), [`orq-${version}`]);
    await page.keyboard.press('r');
    await page.waitForFunction(() => !window.Module, null, { timeout: 10000 }).catch(() => {});
    await gameRunning(page);
    assert.ok(await page.isHidden('#update'));
    await page.waitForFunction(() => window.Module.keptOffline === true, null, { timeout: 30000 });
    assert.deepEqual(await kept(), ['orq-0000000000000001']);
  }, { extra });
});

// Two tabs of one browser: the second offers to take over; the first stands
// still and keeps what it had changed.
test('one tab plays at a time: the second takes over, and the first\'s settings are kept', { timeout: 90000 },
  async () => {
    await withPage(async ({ page, context, server }) => {
      await gameRunning(page);
      await page.keyboard.press('m');  // mute, in tab A
      await page.waitForTimeout(300);
      const b = await context.newPage();
      await b.goto(server.url);
      await b.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
      assert.match(await b.textContent('#elsewhere-text'), /ORQ is open in another tab/);
      await b.click('#elsewhere-button');
      await page.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
      assert.match(await page.textContent('#elsewhere-text'), /playing in another tab/);
      await gameRunning(b);
      await b.waitForTimeout(500);
      // A's change came over; B's own change is kept too.
      assert.match(await readFile(b, SETTINGS) || '', /^mute\s*=\s*(1|true|yes|on)\s*$/m);
      await b.keyboard.press('=');  // music volume up from where A left it: back to the default
      await b.waitForTimeout(500);
      const before = await readFile(b, SETTINGS);
      await b.reload();
      await gameRunning(b);
      assert.equal(await readFile(b, SETTINGS), before);
    });
  });

test('replays saved just before a reload come back whole, and saves go on after the site data is cleared', {
  timeout: 90000,
}, async () => {
  await withPage(async ({ page, context, server, errors }) => {
    await gameRunning(page);
    for (let i = 0; i < 2; i++) {
      await page.keyboard.press('Enter');
      await page.waitForTimeout(1200);
      await page.keyboard.press('Escape');
      await page.waitForTimeout(1200);
    }
    const saved = await replaySizes(page);
    assert.equal(saved.length, 2);
    await page.reload();
    await gameRunning(page);
    assert.deepEqual(await replaySizes(page), saved);
    assert.ok(saved.every(([, size]) => size > 100), JSON.stringify(saved));

    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', { origin: server.url.replace(/\/$/, ''), storageTypes: 'indexeddb' });
    await page.waitForTimeout(500);  // the browser's clearing is done by the time the player next changes something
    await page.keyboard.press('m');
    await page.waitForTimeout(1000);
    const written = await readFile(page, SETTINGS);
    assert.match(written || '', /^mute\s*=\s*(1|true|yes|on)\s*$/m);
    await page.reload();
    await gameRunning(page);
    assert.equal(await readFile(page, SETTINGS), written, 'the change after the clearing is kept');
    assert.deepEqual(errors, []);
  });
});

// The figures measure.mjs reports, measured in every run and printed beside
// the page's targets (stage 1 at 1280 x 960 keeps the main thread at most
// 10 % busy; steering shows at most one picture twice in 30 s). They are
// timings of a shared machine, so they are read, not asserted: the check
// fails only when the page stops drawing or reports an error.
const BUSY_TARGET = 0.10, REPEATS_TARGET = 1, SECONDS = 30;
test('stage 1: the main thread\'s busy share and the pictures steering shows twice', { timeout: 150000 }, async () => {
  await withPage(async ({ page, context, errors }) => {
    await gameRunning(page);
    await page.waitForTimeout(3000);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(1000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
      .map((m) => [m.name, m.value]));
    // In three parts, the middle one counted: a moment in which the shared
    // machine is busy elsewhere slows one part, not the page.
    const parts = [];
    for (let i = 0; i < 3; i++) {
      const before = await metric();
      await page.waitForTimeout(SECONDS * 1000 / 3);
      const after = await metric();
      parts.push((after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp));
    }
    const busy = parts.sort((a, b) => a - b)[1];
    const repeats = await steerAndCountRepeats(page, SECONDS);
    console.log(`# main thread busy ${parts.map((p) => (100 * p).toFixed(1)).join(', ')} % in three parts ` +
      `(middle ${(100 * busy).toFixed(1)} %, target at most ${100 * BUSY_TARGET} %); ` +
      `steering: ${repeats.twice} pictures shown twice (target at most ${REPEATS_TARGET})`);
    assert.ok(busy > 0, 'the page ran no task while stage 1 played');
    assert.ok(Number.isFinite(repeats.longest) && repeats.longest > 0, 'no picture was painted while steering');
    assert.deepEqual(errors, []);
  }, {
    init: () => {
      window.orqFrames = [];
      window.orqPainted = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.orqFrames.push(performance.now());
        window.orqPainted.push(document.timeline.currentTime);
        return put.apply(this, args);
      };
    },
  });
});
