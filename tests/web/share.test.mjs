// Replays shared as links (packaging/web/share.js and the game's
// --replay-link), in headless Chromium against the built page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { serve, openBrowser, openPage, gameRunning, PAGE_DIR } from './support.mjs';
import { canvasPixels, dataPicture, shareLike } from './pixels.mjs';

const HOME = '/home/web_user';
const REPLAYS = HOME + '/.local/share/orq/replays';
const MAX_LINK = 32000;  // kMaxReplayLinkLength
const FIXTURES = new URL('../replays/', import.meta.url).pathname;

// Counts the page's "the replay has ended" lines in window.orqReplaysEnded.
function countReplayEnds() {
  const log = console.log;
  window.orqReplaysEnded = 0;
  console.log = (...a) => { if (a[0] === 'orq: the replay has ended') window.orqReplaysEnded++; log(...a); };
}

async function withPage(fn, { extra = {}, address = '', permissions = [] } = {}) {
  const server = await serve(PAGE_DIR, extra);
  const browser = await openBrowser();
  try {
    await browser.context.addInitScript(countReplayEnds);
    if (permissions.length) await browser.context.grantPermissions(permissions, { origin: server.url });
    const opened = await openPage(browser.context, server.url + address);
    await fn({ ...opened, server });
  } finally {
    await browser.close();
    await server.close();
  }
}

const listFolder = (page, path) => page.evaluate((p) => {
  try { return window.Module.FS.readdir(p).filter((n) => n !== '.' && n !== '..'); } catch { return []; }
}, path);
const readText = (page, path) => page.evaluate((p) => new TextDecoder().decode(window.Module.FS.readFile(p)), path);
const traceHash = async (page) => createHash('sha256').update(Buffer.from(Object.values(
  await page.evaluate(() => window.Module.FS.readFile('/tmp/trace.txt'))))).digest('hex');
const replaysEnded = (page, n) => page.waitForFunction((k) => window.orqReplaysEnded >= k, n, { timeout: 120000 });
const showsTitle = async (page) => shareLike(await canvasPixels(page), await dataPicture(page, 'OP.bmp')) > 0.8;

// The link's fragment on this server's page, with a trace written.
const onServer = (server, link) => server.url + 'index.html?trace' + link.slice(link.indexOf('#'));

// Opens a link: the prompt waits for the player, and nothing runs before.
async function startLink(page) {
  await page.waitForSelector('#start:not([hidden])', { timeout: 20000 });
  assert.match(await page.textContent('#start'), /watch the replay/);
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game waits for the player');
  await page.keyboard.press('Shift');
  await gameRunning(page);
}

test('a play in the page, shared as a link, plays to the same trace in a fresh browser', { timeout: 300000 }, async () => {
  // A short play: start, weave and fire, then Escape, which keeps it.
  let text = null, link = null, note = null;
  await withPage(async ({ page, errors }) => {
    await gameRunning(page);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(1500);
    for (const [key, ms] of [['ArrowDown', 700], ['x', 900], ['ArrowUp', 500], ['z', 800]]) {
      await page.keyboard.down(key);
      await page.waitForTimeout(ms);
      await page.keyboard.up(key);
    }
    await page.keyboard.press('Escape');
    await page.waitForFunction((f) => {
      try {
        const names = window.Module.FS.readdir(f).filter((n) => n !== '.' && n !== '..');
        return names.length > 0 && names.every((n) => !n.startsWith('.'));
      } catch { return false; }
    }, REPLAYS, { timeout: 10000 });
    const kept = await listFolder(page, REPLAYS);
    text = await readText(page, `${REPLAYS}/${kept[0]}`);

    // The menu on the title, its Replays page, the newest, Share as a link.
    await page.waitForTimeout(500);
    for (const key of ['Tab', ...Array(6).fill('ArrowDown'), 'Enter', 'Enter', 'ArrowDown', 'Enter']) {
      await page.keyboard.press(key, { delay: 40 });
      await page.waitForTimeout(80);
    }
    await page.waitForSelector('#note', { timeout: 10000 });
    link = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(link, /#replay=/, 'a link is copied');
    note = await page.textContent('#note');
    assert.match(note, /^Link copied to the clipboard \([\d,]+ characters\)\.$/);
    assert.equal(note.match(/\(([\d,]+) /)[1].replace(/,/g, ''), String(link.length));
    assert.ok(link.startsWith(new URL('index.html', page.url()).href.replace(/index\.html$/, '')));
    assert.match(link, /#replay=[A-Za-z0-9_-]+$/);

    // A play too long for a link is offered as its file.
    const long = randomBytes(40000).toString('hex');
    assert.equal(await page.evaluate(([t, max]) => window.Module.shareReplay(t, max), [long, MAX_LINK]), null);
    assert.match(await page.textContent('#note'), /too long to share as a link \([\d,]+ characters, at most 32,000\)/);
    assert.ok(await page.isVisible('#note button'));
    assert.deepEqual(errors, []);
  }, { permissions: ['clipboard-read', 'clipboard-write'] });
  console.log(`the short play's link: ${link.length} characters (its text ${text.length} bytes)`);

  // The original's trace: the same replay as a file.
  let original = null;
  await withPage(async ({ page }) => {
    await gameRunning(page);
    await page.keyboard.press('f');
    await replaysEnded(page, 1);
    original = await traceHash(page);
  }, { extra: { '/kept.replay': Buffer.from(text) }, address: '?replay=kept.replay&trace' });

  await withPage(async ({ page, errors, server }) => {
    await page.goto(onServer(server, link));
    await startLink(page);
    await page.keyboard.press('f');  // fast forward: the same frames, four to a shown one
    await replaysEnded(page, 1);
    assert.equal(await traceHash(page), original);
    await page.waitForSelector('#after-replay', { timeout: 5000 });
    // Again, then the title; the watched replay is never kept as the player's.
    await page.click('#watch-again');
    await replaysEnded(page, 2);
    assert.equal(await traceHash(page), original);
    await page.click('#play-yourself');
    await page.waitForTimeout(1500);
    assert.ok(await showsTitle(page), 'the title after the replay');
    assert.deepEqual(await listFolder(page, REPLAYS), []);
    assert.deepEqual(errors, []);
  });

  // The desktop's runner reads the page's link to the same trace.
  if (process.env.ORQ_HEADLESS) {
    const dir = mkdtempSync(join(tmpdir(), 'orq-web-link-'));
    try {
      const trace = join(dir, 'trace.jsonl'), fromFile = join(dir, 'file.jsonl'), file = join(dir, 'kept.replay');
      execFileSync(process.env.ORQ_HEADLESS, ['--replay-link', link, '--trace', trace]);
      const runner = createHash('sha256').update(readFileSync(trace)).digest('hex');
      writeFileSync(file, text);
      execFileSync(process.env.ORQ_HEADLESS, ['--replay', file, '--trace', fromFile]);
      assert.equal(runner, createHash('sha256').update(readFileSync(fromFile)).digest('hex'));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
});

test('a damaged, cut short or foreign link gives one line and the title', { timeout: 300000 }, async () => {
  const fragment = (bytes) => '#replay=' + Buffer.from(bytes).toString('base64url');
  const good = fragment(deflateSync(readFileSync(join(FIXTURES, 'window_run.replay'))));
  const middle = good.length >> 1;
  const changed = good.slice(0, middle) + (good[middle] === 'A' ? 'B' : 'A') + good.slice(middle + 1);
  const cases = [
    { name: 'a letter changed', fragment: changed, says: /damaged/ },
    { name: 'cut short', fragment: good.slice(0, middle), says: /damaged or cut short/ },
    { name: '100 KB of junk', fragment: '#replay=' + randomBytes(75000).toString('base64url'), says: /longer than any/ },
    { name: 'not a replay', fragment: fragment(deflateSync('<html>a page</html>')), says: /not hold a replay/ },
  ];
  for (const c of cases) {
    await withPage(async ({ page, errors, server }) => {
      await page.goto(server.url + 'index.html' + c.fragment);
      await startLink(page);
      await page.waitForSelector('#note', { timeout: 10000 });
      const note = await page.textContent('#note');
      assert.match(note, c.says, c.name);
      assert.ok(!note.includes('\n'), c.name);
      assert.ok(await page.isHidden('#message'), c.name);
      await page.waitForTimeout(1500);
      assert.ok(await showsTitle(page), `${c.name}: the title`);
      assert.equal(await page.evaluate(() => window.orqReplaysEnded), 0, c.name);
      assert.deepEqual(errors, [], c.name);
    });
  }
});
