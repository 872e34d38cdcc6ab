// Reading what the page shows: the canvas's pixels, and the game's own BMP
// files from the page's file system to compare them with.

// The canvas as { width, height, rgba }.
export async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const probe = document.createElement('canvas');
    probe.width = c.width;
    probe.height = c.height;
    const ctx = probe.getContext('2d');
    ctx.drawImage(c, 0, 0);
    const data = ctx.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, base64: btoa(s) };
  });
  return { width, height, rgba: Buffer.from(base64, 'base64') };
}

// A 24-bit BMP from the page's data folder as { width, height, rgb } (top row first).
export async function dataPicture(page, name) {
  const base64 = await page.evaluate((path) => {
    const d = window.Module.FS.readFile(path);
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  }, '/data/' + name);
  const d = Buffer.from(base64, 'base64');
  const offset = d.readUInt32LE(10), width = d.readInt32LE(18), rawHeight = d.readInt32LE(22);
  if (d.readUInt16LE(28) !== 24) throw new Error(name + ' is not a 24-bit BMP');
  const height = Math.abs(rawHeight), stride = (width * 3 + 3) & ~3;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    const row = offset + (rawHeight > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; x++) {
      rgb[(y * width + x) * 3] = d[row + x * 3 + 2];
      rgb[(y * width + x) * 3 + 1] = d[row + x * 3 + 1];
      rgb[(y * width + x) * 3 + 2] = d[row + x * 3];
    }
  }
  return { width, height, rgb };
}

// The game draws in 5-6-5 colour: a channel may be off by what that drops.
const TOLERANCE = 9;
const near = (a, b) => Math.abs(a - b) <= TOLERANCE;

const isKey = (r, g, b) => r < 8 && g > 250 && b < 8;  // 0x07E0, the transparent colour

// The share of the picture's opaque pixels that the canvas shows as they are,
// the picture drawn at (0, 0).
export function shareLike(frame, picture) {
  let same = 0, opaque = 0;
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) {
      const f = (y * frame.width + x) * 4, p = (y * picture.width + x) * 3;
      if (isKey(picture.rgb[p], picture.rgb[p + 1], picture.rgb[p + 2])) continue;
      opaque++;
      if (near(frame.rgba[f], picture.rgb[p]) && near(frame.rgba[f + 1], picture.rgb[p + 1]) &&
          near(frame.rgba[f + 2], picture.rgb[p + 2])) same++;
    }
  }
  return opaque ? same / opaque : 0;
}

// Pixels in the rectangle whose colour passes the test.
export function countPixels(frame, { x, y, w, h }, test) {
  let n = 0;
  for (let j = y; j < y + h; j++) {
    for (let i = x; i < x + w; i++) {
      const f = (j * frame.width + i) * 4;
      if (test(frame.rgba[f], frame.rgba[f + 1], frame.rgba[f + 2])) n++;
    }
  }
  return n;
}

// Where a keyed picture (green 0x07E0 is transparent) shows best within the
// area: { x, y, share } with share the part of its pixels that match there.
export function findPicture(frame, picture, area) {
  const points = [];
  for (let y = 0; y < picture.height; y += 2) {
    for (let x = 0; x < picture.width; x += 2) {
      const p = (y * picture.width + x) * 3;
      const r = picture.rgb[p], g = picture.rgb[p + 1], b = picture.rgb[p + 2];
      if (!isKey(r, g, b)) points.push([x, y, r, g, b]);
    }
  }
  let best = { x: -1, y: -1, share: 0 };
  for (let y = area.y; y <= area.y + area.h - picture.height; y++) {
    for (let x = area.x; x <= area.x + area.w - picture.width; x++) {
      let hits = 0;
      for (const [px, py, r, g, b] of points) {
        const f = ((y + py) * frame.width + x + px) * 4;
        if (near(frame.rgba[f], r) && near(frame.rgba[f + 1], g) && near(frame.rgba[f + 2], b)) hits++;
      }
      if (hits > best.share * points.length) best = { x, y, share: hits / points.length };
    }
  }
  return best;
}
