// What the browser checks share: a static server for the built page on
// 127.0.0.1, and Debian's Chromium, headless, with a profile of its own.
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

export const PAGE_DIR = resolve(process.env.ORQ_WEB_DIR || new URL('../../build-web', import.meta.url).pathname);

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.gz': 'application/gzip', '.json': 'application/json', '.replay': 'text/plain',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ico': 'image/x-icon',
};

// Serves dir, and any extra files (URL path -> Buffer) in front of it.
// Returns { url, close, stats }: stats.bytes counts the bytes of every answer,
// stats.sent how many times each path was answered.
export function serve(dir = PAGE_DIR, extra = {}) {
  const stats = { bytes: 0, sent: {} };
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const name = path.endsWith('/') ? path + 'index.html' : path;
    let body = extra[name];
    if (body === undefined) {
      const file = normalize(join(dir, name));
      if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
      try {
        if (!statSync(file).isFile()) throw new Error('not a file');
        body = readFileSync(file);
      } catch {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
    }
    if (body === null) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found'); return; }
    stats.bytes += body.length;
    stats.sent[name] = (stats.sent[name] || 0) + 1;
    res.writeHead(200, { 'Content-Type': TYPES[extname(name)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-store' });
    res.end(body);
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        stats,
        close: () => new Promise((closed) => { server.closeAllConnections(); server.close(closed); }),
      });
    });
  });
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('chromium is not on PATH (scripts/build-web.sh --tests installs it)');
}

// A fresh headless Chromium with a profile in its own temporary folder;
// close() ends it and removes the folder. device: more of the browser
// context's options (a phone's touch screen and pixel ratio, say). Chromium writes outside its
// profile too (crash reports and GTK's settings under the home, scratch
// files in TMPDIR): it gets a home and a TMPDIR in that folder as well
// (of a short name: Chromium's socket there must fit a socket address).
export async function openBrowser({ width = 1280, height = 960, args = [], device = {} } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'orq-web-'));
  const home = join(folder, 'home'), scratch = join(folder, 't');
  mkdirSync(home);
  mkdirSync(scratch);
  const context = await chromium.launchPersistentContext(join(folder, 'profile'), {
    executablePath: chromiumPath(),
    headless: true,
    viewport: { width, height },
    ...device,
    env: { ...process.env, HOME: home, TMPDIR: scratch, XDG_CONFIG_HOME: join(home, '.config'),
      XDG_CACHE_HOME: join(home, '.cache'), XDG_DATA_HOME: join(home, '.local', 'share'), XDG_RUNTIME_DIR: scratch },
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-breakpad', '--disable-crash-reporter', ...args],
  });
  return {
    context,
    close: async () => { await context.close(); rmSync(folder, { recursive: true, force: true }); },
  };
}

// Opens the page and collects what it says on the console.
export async function openPage(context, url) {
  const page = context.pages()[0] || await context.newPage();
  const log = [], errors = [];
  page.on('console', (m) => { log.push(m.text()); if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, log, errors };
}

// Resolves once the game runs: its canvas is sized by the page.
export async function gameRunning(page, timeout = 20000) {
  await page.waitForFunction(() => document.getElementById('canvas').style.width !== '' &&
    document.getElementById('loading').hidden, null, { timeout });
}

// Serves the page (extra files in front, as serve takes them), opens it in a
// browser of its own at query, and hands fn what openPage gives with the
// server and the context; closes both after. init: scripts run before the
// page's own; before(context) runs before the page is opened; device and the
// size as openBrowser takes them.
export async function withPage(fn, { extra = {}, query = '', init, args, before, device, width, height } = {}) {
  const server = await serve(PAGE_DIR, extra);
  const browser = await openBrowser({ args, device, width, height });
  try {
    for (const script of [init].flat()) if (script) await browser.context.addInitScript(script);
    if (before) await before(browser.context);
    const opened = await openPage(browser.context, server.url + query);
    await fn({ ...opened, server, context: browser.context });
  } finally {
    await browser.close();
    await server.close();
  }
}
