// The web build in Debian's Chromium, headless, against the built folder
// served on 127.0.0.1. Each test has a browser and a profile of its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, openBrowser, openPage, gameRunning, withPage, PAGE_DIR } from './support.mjs';
import { canvasPixels, countPixels, dataPicture, findPicture, shareLike } from './pixels.mjs';

const HOME = '/home/web_user';
const yellow = (r, g, b) => r > 220 && g > 220 && b < 80;
// The head-up display's line: distance and hit points.
const HUD = { x: 50, y: 18, w: 260, h: 26 };

const readFile = (page, path) => page.evaluate((p) => {
  try { return new TextDecoder().decode(window.Module.FS.readFile(p)); } catch { return null; }
}, path);
const listFolder = (page, path) => page.evaluate((p) => {
  try { return window.Module.FS.readdir(p).filter((n) => n !== '.' && n !== '..'); } catch { return []; }
}, path);

test('the title shows in its own colours, and a key starts a stage with the head-up display', async () => {
  await withPage(async ({ page, errors }) => {
    await gameRunning(page);
    await page.waitForTimeout(1000);
    const title = await canvasPixels(page);
    assert.equal(title.width, 640);
    assert.equal(title.height, 480);
    const share = shareLike(title, await dataPicture(page, 'OP.bmp'));
    assert.ok(share > 0.8, `the title picture covers ${share} of the canvas`);
    assert.equal(countPixels(title, HUD, yellow), 0, 'no head-up display on the title');

    await page.keyboard.press('Enter');
    await page.waitForTimeout(1500);
    const stage = await canvasPixels(page);
    assert.ok(shareLike(stage, await dataPicture(page, 'OP.bmp')) < 0.2, 'the title is gone');
    assert.ok(countPixels(stage, HUD, yellow) > 80, 'the distance and HP: texts are drawn');
    assert.deepEqual(errors, []);
  });
});

test('the canvas fills the window at a whole scale where one fits', async () => {
  await withPage(async ({ page }) => {
    await gameRunning(page);
    const cases = [
      { viewport: [1280, 960], size: ['1280px', '960px'] },
      { viewport: [1900, 1000], size: ['1280px', '960px'] },
      { viewport: [700, 500], size: ['640px', '480px'] },
      { viewport: [400, 400], size: ['400px', '300px'] },  // too small for 1x: the largest fit
    ];
    for (const c of cases) {
      await page.setViewportSize({ width: c.viewport[0], height: c.viewport[1] });
      await page.waitForTimeout(100);
      const size = await page.evaluate(() => {
        const s = document.getElementById('canvas').style;
        return [s.width, s.height];
      });
      assert.deepEqual(size, c.size, `window ${c.viewport}`);
    }
  });
});

// A standard pad as the Gamepad API gives it; the test moves its stick.
function injectPad() {
  const state = { axes: [0, 0, 0, 0], buttons: new Array(17).fill(0), stamp: 1 };
  const pad = () => ({
    id: 'ORQ test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
    timestamp: state.stamp, axes: state.axes.slice(),
    buttons: state.buttons.map((v) => ({ pressed: v > 0.5, touched: v > 0.5, value: v })),
  });
  navigator.getGamepads = () => [pad(), null, null, null];
  window.orqPad = {
    set(axes, buttons) {
      if (axes) state.axes = axes;
      if (buttons) state.buttons = buttons;
      state.stamp++;
    },
    connect() {
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', { value: pad() });
      window.dispatchEvent(e);
    },
  };
}

test('an injected standard pad starts the game and steers the ship', async () => {
  await withPage(async ({ page, errors }) => {
    await gameRunning(page);
    await page.evaluate(() => window.orqPad.connect());
    await page.waitForTimeout(300);
    const press = (b) => page.evaluate((i) => {
      const buttons = new Array(17).fill(0);
      if (i >= 0) buttons[i] = 1;
      window.orqPad.set(null, buttons);
    }, b);
    await press(0);
    await page.waitForTimeout(200);
    await press(-1);
    await page.waitForTimeout(1500);
    const ship = await dataPicture(page, 'jikiimage.bmp');
    const area = { x: 0, y: 0, w: 320, h: 480 };
    const before = findPicture(await canvasPixels(page), ship, area);
    assert.ok(before.share > 0.9, `the ship is seen on the stage (${JSON.stringify(before)})`);
    await page.evaluate(() => window.orqPad.set([0, 1, 0, 0]));
    await page.waitForTimeout(1000);
    await page.evaluate(() => window.orqPad.set([0, 0, 0, 0]));
    await page.waitForTimeout(100);
    const after = findPicture(await canvasPixels(page), ship, area);
    assert.ok(after.share > 0.9, `the ship is seen after moving (${JSON.stringify(after)})`);
    assert.ok(after.y - before.y > 50, `the stick moved the ship down from ${before.y} to ${after.y}`);
    assert.equal(after.x, before.x, 'and not sideways');
    assert.deepEqual(errors, []);
  }, { init: injectPad });
});

// A watched replay's fast forward: frames played to a picture shown.
const FAST_FORWARD = 4;

// Sets window.orqReplayEnded once the page says the replay it watched is over.
function noteReplayEnd() {
  const log = console.log;
  console.log = (...a) => { if (a[0] === 'orq: the replay has ended') window.orqReplayEnded = true; log(...a); };
}

// Plays the replay in the page with a trace; returns the trace's SHA-256.
async function pageTraceHash(replay) {
  let hash = null;
  await withPage(async ({ page, log, errors }) => {
    await gameRunning(page);
    await page.keyboard.press('f');  // fast forward: the same frames, four to a shown one
    await page.waitForFunction(() => window.orqReplayEnded === true, null, { timeout: 120000 });
    const trace = await page.evaluate(() => window.Module.FS.readFile('/tmp/trace.txt'));
    hash = createHash('sha256').update(Buffer.from(Object.values(trace))).digest('hex');
    assert.ok(log.includes('orq: the replay has ended'));
    assert.deepEqual(errors, []);
  }, {
    extra: { '/test.replay': replay },
    query: '?replay=test.replay&trace',
    init: noteReplayEnd,
  });
  return hash;
}

test('a replay recorded by orq-headless gives the same trace in the page', {
  timeout: 180000,
  skip: process.env.ORQ_HEADLESS ? false : 'ORQ_HEADLESS names no native orq-headless',
}, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'orq-web-replay-'));
  try {
    const headless = process.env.ORQ_HEADLESS;
    const input = join(dir, 'input.txt');
    // Start, fire both ways while weaving, then sit still.
    writeFileSync(input, '30 return\n31 -\n200 z\n260 down,z\n400 up,x\n700 right,x\n900 -\n');
    const replay = join(dir, 'run.replay'), trace = join(dir, 'trace.jsonl');
    execFileSync(headless, ['--frames', '1200', '--seed', '7', '--input', input, '--record', replay]);
    execFileSync(headless, ['--replay', replay, '--trace', trace]);
    const expected = createHash('sha256').update(readFileSync(trace)).digest('hex');
    assert.equal(await pageTraceHash(readFileSync(replay)), expected);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// The ship's end: the whole game stands still for four seconds, then starts
// again at the title, while the page itself goes on answering. A watched
// replay's fast forward shortens the standstill with everything else (to a
// quarter), so the replay runs fast only until shortly before the ship's end.
test('the ship\'s death stands the game still for four seconds, with the page responsive', {
  timeout: 240000,
  skip: process.env.ORQ_HEADLESS ? false : 'ORQ_HEADLESS names no native orq-headless',
}, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'orq-web-death-'));
  try {
    const input = join(dir, 'input.txt'), replay = join(dir, 'run.replay'), trace = join(dir, 'trace.jsonl');
    // Down a little, then into everything that comes: the ship ends in stage 3.
    writeFileSync(input, '30 return\n31 -\n40 down\n60 right\n');
    execFileSync(process.env.ORQ_HEADLESS, ['--frames', '11700', '--seed', '7', '--input', input, '--record', replay,
      '--trace', trace]);
    const events = readFileSync(trace, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    const death = events.find((e) => e.event === 'destroyed' && e.kind === 'Jiki');
    assert.ok(death, 'the recorded ship is destroyed');
    assert.ok(events.some((e) => e.event === 'restart' && e.frame === death.frame), 'and the game restarts');

    await withPage(async ({ page, errors }) => {
      await gameRunning(page);
      await page.keyboard.press('f');
      // Fast, a shown picture stands for four frames; a redraw is one more
      // picture. So four times the pictures shown is never short of the
      // frames played, and normal speed is back ten seconds before the end.
      const normalFrom = death.frame - 600;
      await page.waitForFunction(([n, fast]) => window.orqPictures * fast >= n, [normalFrom, FAST_FORWARD],
        { timeout: 200000, polling: 50 });
      await page.keyboard.press('f');
      await page.waitForFunction(() => window.orqReplayEnded === true, null, { timeout: 200000 });
      // The page's timer, looked at within the standstill only: a fast
      // forward's turns are longer, and are no standstill.
      const { longest, responsive } = await page.evaluate(() => {
        const [from, to] = window.orqStill;
        let most = 0;
        const ticks = window.orqTimerTicks;
        for (let i = 1; i < ticks.length; i++) {
          if (ticks[i - 1] >= from && ticks[i] <= to) most = Math.max(most, ticks[i] - ticks[i - 1]);
        }
        return { longest: to - from, responsive: most };
      });
      console.log(`# standstill: the picture stayed ${longest.toFixed(1)} ms; the page's timer waited at most ` +
        `${responsive.toFixed(1)} ms within it`);
      assert.ok(longest >= 4000 - 17 && longest <= 4000 + 4 * 17, `the standstill lasts ${longest} ms`);
      assert.ok(responsive < 100, `the page's timer waited ${responsive} ms at most`);
      await page.waitForTimeout(1000);
      assert.ok(shareLike(await canvasPixels(page), await dataPicture(page, 'OP.bmp')) > 0.8, 'the title is back');
      assert.deepEqual(errors, []);
    }, {
      extra: { '/death.replay': readFileSync(replay) },
      query: '?replay=death.replay',
      init: [noteReplayEnd, () => {
        // Every picture the game shows reaches the canvas through putImageData.
        window.orqPictures = 0;
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          window.orqPictures++;
          return put.apply(this, args);
        };
        // The longest time the picture stays the same, [from, to], looked at
        // every painted frame on a small copy.
        window.orqStill = [0, 0];
        const probe = document.createElement('canvas');
        probe.width = 64;
        probe.height = 48;
        let seen = null, since = 0;
        const look = () => {
          const c = document.getElementById('canvas');
          const now = performance.now();
          if (c && window.orqPlaying) {
            const ctx = probe.getContext('2d', { willReadFrequently: true });
            ctx.drawImage(c, 0, 0, 64, 48);
            const data = ctx.getImageData(0, 0, 64, 48).data;
            let sum = 0;
            for (let i = 0; i < data.length; i++) sum = (sum * 31 + data[i]) >>> 0;
            if (sum !== seen) {
              const [from, to] = window.orqStill;
              if (seen !== null && now - since > to - from) window.orqStill = [since, now];
              seen = sum;
              since = now;
            }
          }
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
        window.orqTimerTicks = [];
        setInterval(() => { if (window.orqPlaying) window.orqTimerTicks.push(performance.now()); }, 10);
        // Measured once the game runs, not while the page loads.
        const started = setInterval(() => {
          const loading = document.getElementById('loading');
          if (loading && loading.hidden) { window.orqPlaying = true; clearInterval(started); }
        }, 10);
      }],
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('settings and the last replays survive a reload', async () => {
  await withPage(async ({ page, errors }) => {
    await gameRunning(page);
    const settings = HOME + '/.config/orq/settings.ini';
    await page.keyboard.press('m');  // mute, which the game remembers
    await page.keyboard.press('Enter');
    await page.waitForTimeout(1000);
    await page.keyboard.press('Escape');  // ends the play, which is kept, and the title comes back
    await page.waitForTimeout(500);
    const written = await readFile(page, settings);
    assert.match(written || '', /^mute\s*=\s*(1|true|yes|on)\s*$/m);
    // The replay's write waits for the browser's storage before its rename:
    // until then its temporary file is beside it.
    const folder = HOME + '/.local/share/orq/replays';
    await page.waitForFunction((f) => {
      try {
        const names = window.Module.FS.readdir(f).filter((n) => n !== '.' && n !== '..');
        return names.length > 0 && names.every((n) => !n.startsWith('.'));
      } catch { return false; }
    }, folder, { timeout: 10000 });
    const replays = await listFolder(page, folder);
    assert.ok(replays.length >= 1, 'the play is kept as a replay');
    // With the player's stick threshold (the settings' default), as orq records it.
    assert.match(await readFile(page, `${folder}/${replays[0]}`) || '', /^stick 50$/m);
    // The title is back: Escape did not end the page.
    await page.waitForTimeout(1000);
    assert.ok(shareLike(await canvasPixels(page), await dataPicture(page, 'OP.bmp')) > 0.8);

    await page.reload();
    await gameRunning(page);
    assert.equal(await readFile(page, settings), written);
    assert.deepEqual(await listFolder(page, folder), replays);
    assert.deepEqual(errors, []);
  });
});

// Headless Chromium plays sound without a gesture; this makes it hold the
// page's sound back as a browser does for a page not yet touched.
function holdSoundBack() {
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      this.suspend();
    }
  };
}

// Waits for the page's sound to run and listens to what goes out: from then
// on window.orqPeak is the highest level since it was last set to 0. Returns
// the audio context's state.
const listenToOutput = (page) => page.evaluate(async () => {
  const ctx = window.Module.SDL2.audioContext;
  for (let i = 0; i < 50 && ctx.state !== 'running'; i++) await new Promise((r) => setTimeout(r, 20));
  const analyser = ctx.createAnalyser();
  analyser.fftSize = 2048;
  window.Module.SDL2.audio.scriptProcessorNode.connect(analyser);
  window.orqPeak = 0;
  const samples = new Float32Array(analyser.fftSize);
  setInterval(() => {
    analyser.getFloatTimeDomainData(samples);
    for (const s of samples) window.orqPeak = Math.max(window.orqPeak, Math.abs(s));
  }, 10);
  return ctx.state;
});

test('after the first click the music and the effects are heard through Web Audio', async () => {
  await withPage(async ({ page, log, errors }) => {
    await gameRunning(page);
    // The browser holds the sound back until the player does something.
    await page.waitForSelector('#start:not([hidden])');
    assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'suspended');
    await page.mouse.click(640, 480);
    assert.ok(await page.isHidden('#start'), 'the prompt goes with the click');
    assert.equal(await listenToOutput(page), 'running');
    assert.ok(await page.evaluate(() => window.Module.SDL2.audio.scriptProcessorNode.node instanceof AudioWorkletNode),
      'the sound goes through an AudioWorklet');
    const peakOver = async (ms) => {
      await page.evaluate(() => { window.orqPeak = 0; });
      await page.waitForTimeout(ms);
      return page.evaluate(() => window.orqPeak);
    };
    // The title's own track, which came with the data.
    const title = await peakOver(1000);
    assert.ok(title > 0.01, `the title's music peaks at ${title}`);
    // The stage's track is one of those fetched while the title plays.
    await page.waitForFunction(() => window.Module.musicComplete === true, null, { timeout: 20000 });
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    const stage = await peakOver(1000);
    assert.ok(stage > 0.01, `the stage's music peaks at ${stage}`);
    await page.keyboard.press('m');  // muted: only silence goes out
    await page.waitForTimeout(200);
    const muted = await peakOver(500);
    assert.ok(muted < 1e-4, `muted, the output peaks at ${muted}`);
    await page.keyboard.press('m');
    await page.keyboard.down('z');  // the ship fires, with its sound
    const firing = await peakOver(800);
    await page.keyboard.up('z');
    assert.ok(firing > 0.01, `with the ship firing the output peaks at ${firing}`);
    assert.deepEqual(log.filter((l) => /ScriptProcessorNode/.test(l)), []);
    assert.deepEqual(errors, []);
  }, { init: holdSoundBack });
});

// A stage started at once asks for a track that is still on its way: it
// sounds when it arrives, and nothing is said about it.
test('a stage started before its track has come plays the track once it arrives', async () => {
  let letTracksIn;
  const tracksHeld = new Promise((r) => { letTracksIn = r; });
  await withPage(async ({ page, log, errors }) => {
    await gameRunning(page);
    await page.mouse.click(640, 480);
    assert.equal(await listenToOutput(page), 'running');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    assert.notEqual(await page.evaluate(() => window.Module.musicComplete), true, 'the tracks are still held');
    letTracksIn();
    await page.waitForFunction(() => window.Module.musicComplete === true, null, { timeout: 20000 });
    await page.evaluate(() => { window.orqPeak = 0; });
    await page.waitForTimeout(1000);
    const peak = await page.evaluate(() => window.orqPeak);
    assert.ok(peak > 0.01, `the stage's music peaks at ${peak} once its track is in`);
    assert.deepEqual(log.filter((l) => /エラー|no rendering/.test(l)), []);
    assert.deepEqual(errors, []);
  }, {
    init: holdSoundBack,
    before: (context) => context.route('**/music/*.ogg', async (route) => { await tracksHeld; await route.continue(); }),
  });
});

test('the game stops while its tab is hidden and comes back paused', async () => {
  await withPage(async ({ page, errors }) => {
    await gameRunning(page);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(800);
    const differing = (a, b) => {
      let n = 0;
      for (let i = 0; i < a.rgba.length; i += 4) if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1]) n++;
      return n;
    };
    const still = async (ms) => {
      const before = await canvasPixels(page);
      await page.waitForTimeout(ms);
      return differing(before, await canvasPixels(page)) === 0;
    };
    assert.ok(!await still(300), 'the stage moves');
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(300);
    assert.ok(await still(1000), 'nothing moves while the tab is hidden');
    await setHidden(false);
    await page.waitForTimeout(300);
    assert.ok(await still(500), 'the play waits in its pause menu');
    await page.keyboard.press('Enter');  // Resume
    await page.waitForTimeout(300);
    assert.ok(!await still(300), 'and goes on');
    assert.deepEqual(errors, []);
  });
});

test('Alt+Enter and the button take the page full screen and back', async () => {
  await withPage(async ({ page, errors }) => {
    await gameRunning(page);
    const fullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    assert.ok(await fullscreen());
    assert.deepEqual(errors, []);
  });
});

test('the pause menu\'s full screen entry takes the browser full screen and back', async () => {
  await withPage(async ({ page, errors }) => {
    await gameRunning(page);
    const press = async (key) => { await page.keyboard.press(key, { delay: 60 }); await page.waitForTimeout(80); };
    await press('Enter');
    await page.waitForTimeout(500);
    await press('p');
    for (let i = 0; i < 4; i++) await press('ArrowDown');  // Display
    await press('Enter');
    await press('Enter');  // Screen: full screen
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(size, [640, 480], 'the game\'s picture keeps its size; the page scales it');
    await press('Enter');  // and back to a window
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
    assert.deepEqual(errors, []);
  });
});

// The page's files are kept as they come, each sent once: the page itself,
// which came before its service worker, is handed over by the page. All of
// them together, the music with them, fit the page's budget.
const WHOLE_VISIT_BYTES = 25e6;
test('once loaded, a reload works with the network gone, each file sent once, all within 25 MB', async () => {
  await withPage(async ({ page, errors, context, server }) => {
    await gameRunning(page);
    await page.waitForFunction(() => window.Module.keptOffline === true, null, { timeout: 30000 });
    const again = Object.entries(server.stats.sent).filter(([, n]) => n > 1).map(([name]) => name).sort();
    assert.deepEqual(again, [], 'sent more than once');
    assert.ok(server.stats.sent['/music/index.json'] && server.stats.sent['/orq.js'], 'the files did come');
    const sent = server.stats.bytes;
    console.log(`# the whole first visit as sent: ${(sent / 1e6).toFixed(2)} MB (${sent} bytes)`);
    assert.ok(sent <= WHOLE_VISIT_BYTES, `the first visit sends ${sent} bytes`);
    await context.setOffline(true);
    await page.reload();
    await gameRunning(page);
    await page.waitForTimeout(1000);
    assert.ok(shareLike(await canvasPixels(page), await dataPicture(page, 'OP.bmp')) > 0.8, 'the title shows');
    await page.waitForFunction(() => window.Module.musicComplete === true, null, { timeout: 10000 });
    await page.keyboard.press('Enter');
    await page.waitForTimeout(1000);
    assert.ok(countPixels(await canvasPixels(page), HUD, yellow) > 80, 'a stage plays');
    assert.deepEqual(errors, []);
  });
});

test('a missing or damaged data package is said in the page', async () => {
  const packed = readFileSync(join(PAGE_DIR, 'data.data.gz'));
  const flipped = Buffer.from(packed);
  flipped[flipped.length >> 1] ^= 0x40;
  const cases = [
    { name: 'missing', body: null, says: /could not be loaded/ },
    { name: 'cut short', body: packed.subarray(0, packed.length >> 1), says: /could not be loaded/ },
    { name: 'a byte changed', body: flipped, says: /could not be loaded/ },
    { name: 'another file', body: Buffer.from('<html>moved</html>'), says: /arrived damaged \(data\.data has 18 bytes/ },
  ];
  for (const c of cases) {
    await withPage(async ({ page }) => {
      await page.waitForSelector('#message:not([hidden])', { timeout: 20000 });
      const text = await page.textContent('#message');
      assert.match(text, c.says, c.name);
      assert.ok(await page.isHidden('#loading'), c.name);
      assert.equal(await page.evaluate(() => typeof window.Module?.FS), 'undefined', 'the program is not started');
    }, { extra: { '/data.data.gz': c.body } });
  }
});
