// Measures the web build in headless Chromium (not a test: it prints figures).
//   node measure.mjs [SECONDS]   (default 30)
// The whole download as sent, the time from opening the page to the title's
// first frame, and over SECONDS of stage 1 at 1280 x 960: frames a second,
// the gaps between frames, and the share of the time the main thread is busy;
// then over SECONDS more of steering (an arrow key every 350 ms, X held),
// the pictures shown twice.
import { serve, openBrowser, openPage, gameRunning, PAGE_DIR } from './support.mjs';
import { steerAndCountRepeats } from './steering.mjs';

const seconds = Number(process.argv[2] || 30);

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}

const server = await serve(PAGE_DIR);
const browser = await openBrowser({ width: 1280, height: 960 });
try {
  // Every picture the game shows reaches the canvas through putImageData.
  await browser.context.addInitScript(() => {
    window.orqFrames = [];
    window.orqPainted = [];  // the time of the browser's frame each picture goes into
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.orqFrames.push(performance.now());
      window.orqPainted.push(document.timeline.currentTime);
      return put.apply(this, args);
    };
  });
  const { page, errors } = await openPage(browser.context, server.url);
  await gameRunning(page);
  await page.waitForTimeout(3000);  // the title's track and the rest arrive meanwhile
  const firstFrame = await page.evaluate(() => window.orqFrames[0]);
  const loaded = server.stats.bytes;

  await page.keyboard.press('Enter');
  await page.waitForTimeout(1000);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const before = await metric();
  const start = await page.evaluate(() => performance.now());
  await page.waitForTimeout(seconds * 1000);
  const after = await metric();
  const end = await page.evaluate(() => performance.now());
  const [frames, painted] = await page.evaluate(([a, b]) => {
    const keep = window.orqFrames.map((t, i) => i).filter((i) => window.orqFrames[i] >= a && window.orqFrames[i] <= b);
    return [keep.map((i) => window.orqFrames[i]), keep.map((i) => window.orqPainted[i])];
  }, [start, end]);

  const gapsOf = (times) => times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const gaps = gapsOf(frames), paintedGaps = gapsOf(painted);
  const busy = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
  const ms = (v) => v.toFixed(1) + ' ms';
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB (${n} bytes)`;
  console.log(`download as sent by the title's third second: ${mb(loaded)}`);
  console.log(`the whole first visit as sent, the service worker's fetches included: ${mb(server.stats.bytes)}`);
  console.log(`page open to the title's first frame: ${ms(firstFrame)}`);
  console.log(`stage 1, ${seconds} s at 1280x960: ${(frames.length / ((end - start) / 1000)).toFixed(2)} frames a second`);
  const spread = (g) => `p50 ${ms(percentile(g, 50))}, p95 ${ms(percentile(g, 95))}, ` +
    `p99 ${ms(percentile(g, 99))}, max ${ms(g[g.length - 1])}`;
  console.log(`gaps between the browser frames that show a new picture: ${spread(paintedGaps)}`);
  console.log(`gaps between the game's pictures as handed over: ${spread(gaps)}`);
  console.log(`main thread busy: ${(100 * busy).toFixed(1)}% of the time`);
  const repeats = await steerAndCountRepeats(page, seconds);
  console.log(`steering ${seconds} s (an arrow key every 350 ms, X held): ${repeats.twice} pictures shown twice, ` +
    `the longest gap ${ms(repeats.longest)}`);
  if (errors.length) console.log('console errors:', errors);
} finally {
  await browser.close();
  await server.close();
}
