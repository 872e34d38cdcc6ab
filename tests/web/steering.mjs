// Steering as a player does: an arrow key every 350 ms, X held. Counts the
// browser frames in which the game had no new picture (a picture shown
// twice): the gaps between the painted frames that bring one, in frames of
// the display, less one. Needs window.orqPainted: the browser frame's time
// of every picture put on the canvas (measure.mjs and the page check set it).
export const STEER_KEYS = ['ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft'];
const STEER_EVERY_MS = 350;
const DISPLAY_FRAME_MS = 1000 / 60;

export async function steerAndCountRepeats(page, seconds) {
  const start = await page.evaluate(() => performance.now());
  await page.keyboard.down('x');
  const end = Date.now() + seconds * 1000;
  for (let i = 0; Date.now() < end; i++) {
    const key = STEER_KEYS[i % STEER_KEYS.length];
    await page.keyboard.down(key);
    await page.waitForTimeout(STEER_EVERY_MS / 2);
    await page.keyboard.up(key);
    await page.waitForTimeout(STEER_EVERY_MS / 2);
  }
  await page.keyboard.up('x');
  const painted = await page.evaluate((from) => window.orqPainted.filter((t, i) => window.orqFrames[i] >= from), start);
  let twice = 0, longest = 0;
  for (let i = 1; i < painted.length; i++) {
    const gap = painted[i] - painted[i - 1];
    longest = Math.max(longest, gap);
    twice += Math.max(0, Math.round(gap / DISPLAY_FRAME_MS) - 1);
  }
  return { twice, longest };
}
