// The page on a phone (touch emulated, a pixel ratio of 3) and the picture's
// size in the windows players have.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { gameRunning, withPage } from './support.mjs';
import { canvasPixels, countPixels, dataPicture, shareLike } from './pixels.mjs';

const HOME = '/home/web_user';
const REPLAYS = HOME + '/.local/share/orq/replays';
const yellow = (r, g, b) => r > 220 && g > 220 && b < 80;
const HUD = { x: 50, y: 18, w: 260, h: 26 };
const PHONE = { width: 390, height: 844, device: { deviceScaleFactor: 3, isMobile: true, hasTouch: true } };
const SHOTS = process.env.ORQ_WEB_SCREENSHOTS;  // a folder for the phone's screenshots, if wanted

// The picture as the page shows it: the canvas, or the view it is pre-scaled into.
const shownRect = (page) => page.evaluate(() => {
  for (const id of ['canvas', 'view']) {
    const r = document.getElementById(id).getBoundingClientRect();
    if (r.width > 0) return { id, x: r.x, y: r.y, width: r.width, height: r.height };
  }
  return null;
});

// Touches through the browser's own input, as a finger does: each call sends
// every finger still down.
function fingers(cdp) {
  const down = new Map();
  const send = (type) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...down.entries()].map(([id, [x, y]]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
  });
  return {
    async press(id, x, y) { down.set(id, [x, y]); await send('touchStart'); },
    async move(id, x, y) { down.set(id, [x, y]); await send('touchMove'); },
    async lift(id) {
      const [x, y] = down.get(id);
      down.delete(id);
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchEnd', touchPoints: [...down.entries()].map(([i, [a, b]]) => ({ id: i, x: a, y: b })),
      });
      return [x, y];
    },
  };
}

const centre = (page, id) => page.evaluate((i) => {
  const r = document.getElementById(i).getBoundingClientRect();
  return [r.x + r.width / 2, r.y + r.height / 2, r.width, r.height];
}, id);

// The keys of each frame of the play the replay holds, as "up+right"
// strings, one for each distinct set held.
function heldSets(replay) {
  const sets = new Set();
  for (const line of replay.split('\n')) {
    if (!line.startsWith('k ')) continue;
    const keys = line.split(' ').slice(2).map((k) => k.replace(/\+$/, '')).filter((k) => k !== '-');
    sets.add(keys.sort().join('+'));
  }
  return sets;
}

test('on a phone: turn it sideways, a tap starts, the stick steers in eight directions, the buttons fire and open the menu', {
  timeout: 120000,
}, async () => {
  await withPage(async ({ page, context, errors }) => {
    await gameRunning(page);
    const cdp = await context.newCDPSession(page);
    const touch = fingers(cdp);
    // Upright: the page asks for the phone to be turned.
    await touch.press(1, 200, 400);
    await touch.lift(1);
    await page.waitForTimeout(300);
    assert.ok(await page.isVisible('#turn'), 'upright, the page asks to turn the phone');
    if (SHOTS) {
      mkdirSync(SHOTS, { recursive: true });
      await page.screenshot({ path: `${SHOTS}/phone-portrait.png` });
    }
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    assert.ok(await page.isHidden('#turn'));
    const shown = await shownRect(page);
    assert.ok(shown.height >= 0.95 * 390, `the picture fills ${shown.height} of the 390 px height`);
    // The controls are thumb-sized, and none covers the head-up display's text.
    const hud = { x: shown.x + HUD.x * shown.width / 640, y: shown.y + HUD.y * shown.height / 480,
      w: HUD.w * shown.width / 640, h: HUD.h * shown.height / 480 };
    for (const id of ['fire-back', 'fire-forward', 'menu-button']) {
      const [x, y, w, h] = await centre(page, id);
      assert.ok(w >= 48 && h >= 48, `${id} is ${w} x ${h} CSS px`);
      const apart = x + w / 2 <= hud.x || x - w / 2 >= hud.x + hud.w || y + h / 2 <= hud.y || y - h / 2 >= hud.y + hud.h;
      assert.ok(apart, `${id} keeps off the head-up display`);
    }

    // A tap on the title starts a stage.
    await page.waitForTimeout(500);
    await touch.press(1, 150, 200);
    await touch.lift(1);
    await page.waitForTimeout(1500);
    const stage = await canvasPixels(page);
    assert.ok(shareLike(stage, await dataPicture(page, 'OP.bmp')) < 0.2, 'the title is gone');
    assert.ok(countPixels(stage, HUD, yellow) > 80, 'a stage plays');
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/phone-landscape.png` });

    // The stick where the thumb lands, pushed each way in turn, while the
    // other thumb holds a fire button.
    const STICK = [150, 250], PUSH = 40;
    const ways = [[1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1], [0, -1], [1, -1]];
    const [bx, by] = await centre(page, 'fire-back');
    const [fx, fy] = await centre(page, 'fire-forward');
    for (const [i, [dx, dy]] of ways.entries()) {
      await touch.press(1, STICK[0], STICK[1]);
      await touch.move(1, STICK[0] + dx * PUSH, STICK[1] + dy * PUSH);
      if (i === 2) await touch.press(2, bx, by);
      if (i === 5) await touch.press(2, fx, fy);
      await page.waitForTimeout(250);
      if (i === 2 || i === 5) await touch.lift(2);
      await touch.lift(1);
      await page.waitForTimeout(100);
    }
    // The menu button stops the play in its menu, and again goes on.
    const still = async (ms) => {
      const before = await canvasPixels(page);
      await page.waitForTimeout(ms);
      const after = await canvasPixels(page);
      return before.rgba.equals(after.rgba);
    };
    const [mx, my] = await centre(page, 'menu-button');
    await touch.press(3, mx, my);
    await touch.lift(3);
    await page.waitForTimeout(300);
    assert.ok(await still(500), 'the menu holds the play');
    await touch.press(3, mx, my);
    await touch.lift(3);
    await page.waitForTimeout(300);
    assert.ok(!await still(300), 'and the play goes on');

    // A key puts the controls away; the play ends and is kept as a replay,
    // which holds what the game was given.
    await page.keyboard.press('Escape');
    assert.ok(await page.isHidden('#touch'), 'a key puts the touch controls away');

    await page.waitForFunction((f) => {
      try {
        const names = window.Module.FS.readdir(f).filter((n) => n !== '.' && n !== '..');
        return names.length > 0 && names.every((n) => !n.startsWith('.'));
      } catch { return false; }
    }, REPLAYS, { timeout: 10000 });
    const replay = await page.evaluate((f) => {
      const name = window.Module.FS.readdir(f).find((n) => !n.startsWith('.'));
      return new TextDecoder().decode(window.Module.FS.readFile(`${f}/${name}`));
    }, REPLAYS);
    const sets = heldSets(replay);
    for (const want of ['return', 'right', 'down+right', 'down', 'down+left', 'left', 'left+up', 'up', 'right+up',
      'down+z', 'left+up+x']) {
      assert.ok(sets.has(want), `the game was given ${want} (it had ${[...sets].join(', ')})`);
    }
    assert.deepEqual(errors, []);
  }, PHONE);
});

// A whole multiple where it nearly fills the height, else the largest 4:3
// size; on a laptop's window that is nearly all of it.
test('the picture fills the window in the 4:3 shape at common sizes', async () => {
  await withPage(async ({ page }) => {
    await gameRunning(page);
    const cases = [
      { viewport: [1366, 657], pixelated: false },
      { viewport: [1536, 730], pixelated: false },
      { viewport: [1920, 1080], pixelated: false },
      { viewport: [1280, 960], pixelated: true },
      { viewport: [1300, 1000], pixelated: true },
      { viewport: [400, 400], pixelated: false },
    ];
    for (const { viewport: [w, h], pixelated } of cases) {
      await page.setViewportSize({ width: w, height: h });
      await page.waitForTimeout(150);
      const shown = await shownRect(page);
      const fits = Math.min(w / 640, h / 480);
      const share = (shown.width * shown.height) / (640 * 480 * fits * fits);
      assert.ok(share >= 0.9, `${w}x${h}: the picture has ${share.toFixed(3)} of the 4:3 area that fits`);
      assert.ok(Math.abs(shown.width / shown.height - 4 / 3) < 0.01, `${w}x${h}: 4:3`);
      const rendering = await page.evaluate((id) => getComputedStyle(document.getElementById(id)).imageRendering,
        shown.id);
      assert.equal(rendering === 'pixelated', pixelated, `${w}x${h}: drawn ${rendering}`);
    }
  });
});
