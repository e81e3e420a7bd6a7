// PNG files for the data tools, written with no timestamp or other varying chunk (the same pixels give the
// same bytes, which tools/build-data.sh --check compares):
//   png(w, h, pixel)                                   RGBA from pixel(x, y) -> [r, g, b, a]
//   encodePng(w, h, 'grey' | 'rgb' | 'rgba', samples)  from a Uint8Array of w * h * channels samples
//   encodePng(w, h, 'palette', indices, palette)       one byte a pixel; palette: [[r, g, b], ...], up to 256
// and a reader for the 8-bit, non-interlaced grey, RGB, RGBA and palette files they write:
//   decodePng(bytes) -> { width, height, kind, channels, pixels, indices, palette }
//   (a palette picture's pixels are its colours as RGB; `indices` and `palette` are kept for it as well)

import { deflateSync, inflateSync } from 'node:zlib';

const CHANNELS = { grey: 1, rgb: 3, rgba: 4, palette: 1 };
const COLOUR_TYPE = { grey: 0, rgb: 2, rgba: 6, palette: 3 };

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(body.length);
  const tb = Buffer.concat([Buffer.from(type, 'ascii'), body]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(tb));
  return Buffer.concat([len, tb, crc]);
}
function header(w, h, colourType) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = colourType;
  return chunk('IHDR', ihdr);
}
const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// RGBA 8-bit PNG from pixel(x, y) -> [r, g, b, a].
export function png(w, h, pixel) {
  const raw = Buffer.alloc((w * 4 + 1) * h);
  for (let y = 0; y < h; y++) {
    raw[y * (w * 4 + 1)] = 0;
    for (let x = 0; x < w; x++) {
      const p = pixel(x, y);
      for (let i = 0; i < 4; i++) raw[y * (w * 4 + 1) + 1 + x * 4 + i] = Math.max(0, Math.min(255, Math.round(p[i])));
    }
  }
  return Buffer.concat([SIGNATURE, header(w, h, 6), chunk('IDAT', deflateSync(raw, { level: 9 })),
                        chunk('IEND', Buffer.alloc(0))]);
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Each row with the filter whose output has the smallest sum of magnitudes (the usual heuristic); palette
// rows are left unfiltered, which suits indices best.
function filterRows(width, height, bpp, samples, adaptive) {
  const stride = width * bpp;
  const out = Buffer.alloc(height * (stride + 1));
  const candidate = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const row = samples.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? samples.subarray((y - 1) * stride, y * stride) : null;
    let bestScore = Infinity;
    for (const type of adaptive ? [0, 1, 2, 4] : [0]) {
      let score = 0;
      for (let i = 0; i < stride; i++) {
        const a = i >= bpp ? row[i - bpp] : 0;
        const b = prev ? prev[i] : 0;
        const c = prev && i >= bpp ? prev[i - bpp] : 0;
        const predictor = type === 0 ? 0 : type === 1 ? a : type === 2 ? b : paeth(a, b, c);
        const v = (row[i] - predictor) & 0xff;
        candidate[i] = v;
        score += v < 128 ? v : 256 - v;
      }
      if (score < bestScore) {
        bestScore = score;
        out[y * (stride + 1)] = type;
        candidate.copy(out, y * (stride + 1) + 1);
      }
    }
  }
  return out;
}

export function encodePng(width, height, kind, samples, palette) {
  const bpp = CHANNELS[kind];
  if (!bpp) throw new Error(`png: unknown kind ${kind}`);
  if (samples.length !== width * height * bpp) throw new Error('png: sample count does not match the size');
  const parts = [SIGNATURE, header(width, height, COLOUR_TYPE[kind])];
  if (kind === 'palette') {
    if (!palette || palette.length === 0 || palette.length > 256) throw new Error('png: palette of 1 to 256 colours');
    parts.push(chunk('PLTE', Buffer.from(palette.flat())));
  }
  const view = Buffer.from(samples.buffer, samples.byteOffset, samples.length);
  parts.push(chunk('IDAT', deflateSync(filterRows(width, height, bpp, view, kind !== 'palette'), { level: 9 })),
             chunk('IEND', Buffer.alloc(0)));
  return Buffer.concat(parts);
}

export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8;
  let width = 0, height = 0, kind = '';
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      kind = Object.keys(COLOUR_TYPE).find((k) => COLOUR_TYPE[k] === colour) || '';
      if (depth !== 8 || interlace !== 0 || !kind) throw new Error('only 8-bit grey, RGB, RGBA or palette, not interlaced');
    } else if (type === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const bpp = CHANNELS[kind];
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * bpp;
  const samples = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? samples[y * stride + x - bpp] : 0;
      const b = y > 0 ? samples[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? samples[(y - 1) * stride + x - bpp] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) value += paeth(a, b, c);
      samples[y * stride + x] = value & 255;
    }
  }
  if (kind !== 'palette') return { width, height, kind, channels: bpp, pixels: samples, indices: null, palette: null };
  if (!palette) throw new Error('a palette PNG without its palette');
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0; i < samples.length; ++i) {
    const colour = palette[samples[i]] || [0, 0, 0];
    pixels[3 * i] = colour[0];
    pixels[3 * i + 1] = colour[1];
    pixels[3 * i + 2] = colour[2];
  }
  return { width, height, kind, channels: 3, pixels, indices: samples, palette };
}
