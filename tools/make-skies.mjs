#!/usr/bin/env node
// Builds the ambiances' sky boxes and thumbnails that data/ambiances.json names:
//   data/images/sky/<ambiance>_<face>.png   the six faces. The four sides run from the zenith colour (top
//                                           row) to the horizon colour (bottom row), "up" is the zenith and
//                                           "down" the ground. Night skies carry stars; the northern lights
//                                           hang curtains of green and violet high on the sides and cross
//                                           the "up" face in ribbons.
//   data/images/ambiances/<ambiance>.png    the thumbnail of the ambiance progression (96 x 96): its sky
//                                           with the game's globe (data/images/earth.png, so run
//                                           make-earth-map.mjs first) tinted and haloed in the ambiance's
//                                           "Globe" and "Atmosphere" special colours.
// The side faces meet seamlessly whichever way round the sky box lays them: everything that varies along a
// side is a sum of cosines that repeat on the face's width and are symmetric about its middle. Stars come
// from a fixed-seed generator, so every run writes the same bytes.
//
// Usage: node tools/make-skies.mjs            writes the files
//        node tools/make-skies.mjs --check    fails if a committed file differs
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { writeOrCompare } from './data-files.mjs';
import { decodePng, encodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// build-data.sh --check points GR_DATA_OUT at a scratch copy of data/ and compares afterwards.
const data = process.env.GR_DATA_OUT || join(here, '..', 'data');
const check = process.argv.includes('--check');

// Per sky: horizon, zenith and ground colours, an optional colour between horizon and zenith (at `midAt`
// of the way up), the face size, how many stars a side face carries and whether auroras hang in it.
const SKIES = {
  daylight: { horizon: [190, 225, 255], zenith: [70, 150, 235], ground: [120, 150, 110], size: 64 },
  sunset: {
    horizon: [255, 176, 96], mid: [232, 118, 128], midAt: 0.45, zenith: [96, 64, 150], ground: [70, 50, 60],
    size: 128, stars: 30, starsAbove: 0.6,
  },
  night: { horizon: [34, 56, 108], zenith: [5, 8, 30], ground: [10, 12, 20], size: 512, stars: 1100 },
  northernlights: {
    horizon: [18, 62, 78], mid: [10, 30, 54], midAt: 0.4, zenith: [4, 8, 24], ground: [18, 26, 34], size: 384,
    stars: 420, aurora: true,
  },
  polar: { horizon: [230, 245, 255], zenith: [150, 195, 230], ground: [235, 240, 245], size: 64 },
  tropical: { horizon: [170, 240, 220], zenith: [40, 170, 190], ground: [60, 120, 70], size: 64 },
};
const SIDES = ['front', 'back', 'left', 'right'];
const THUMB = 96;

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const clamp01 = (t) => Math.max(0, Math.min(1, t));

// Mulberry32: small, fast and the same everywhere.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const seedOf = (text) => [...text].reduce((h, c) => (Math.imul(h, 31) + c.charCodeAt(0)) >>> 0, 7);

// Sky colour at height h (0 at the horizon, 1 at the zenith).
function skyColour(sky, h) {
  if (!sky.mid) return mix(sky.horizon, sky.zenith, h);
  return h < sky.midAt ? mix(sky.horizon, sky.mid, h / sky.midAt) : mix(sky.mid, sky.zenith, (h - sky.midAt) / (1 - sky.midAt));
}

// Adds soft round stars to a float RGB buffer; `where(x, y)` weighs how many appear there (0..1).
function addStars(buf, size, count, rand, where) {
  for (let k = 0; k < count; ++k) {
    const x = rand() * size, y = rand() * size;
    if (rand() > where(x, y)) continue;
    const bright = 0.25 + 0.75 * Math.pow(rand(), 3);
    const radius = 0.5 + 0.8 * bright;
    const tint = rand();
    const colour = tint < 0.2 ? [200, 215, 255] : tint > 0.9 ? [255, 230, 200] : [255, 255, 255];
    const reach = Math.ceil(radius * 3);
    for (let dy = -reach; dy <= reach; ++dy) {
      for (let dx = -reach; dx <= reach; ++dx) {
        const px = Math.floor(x) + dx, py = Math.floor(y) + dy;
        if (px < 0 || py < 0 || px >= size || py >= size) continue;
        const d = Math.hypot(px + 0.5 - x, py + 0.5 - y) / radius;
        const a = bright * Math.exp(-d * d);
        for (let c = 0; c < 3; ++c) {
          const i = (py * size + px) * 3 + c;
          buf[i] += (colour[c] - buf[i]) * Math.min(1, a);
        }
      }
    }
  }
}

// Curtains of light on a side face: u across (0..1), h the height above the horizon (0..1). `k` varies the
// folds from one face to the next while the edges stay the same on all four. They hang high, where the
// match camera sees the sky, and fade out before the top row so the faces meet the "up" face cleanly.
function aurora(u, h, k) {
  const wave = (f, a) => a * Math.cos(2 * Math.PI * f * u);
  let light = [0, 0, 0];
  const curtains = [
    { base: 0.55, folds: [[1, 0.06], [2 + k, 0.04], [5, 0.015]], rays: 17 + 2 * k, strength: 1.0 },
    { base: 0.72, folds: [[1, -0.04], [3, 0.05 - 0.01 * k]], rays: 11 + k, strength: 0.6 },
  ];
  const top = clamp01((1 - h) / 0.05);
  for (const c of curtains) {
    const edge = c.base + c.folds.reduce((sum, [f, a]) => sum + wave(f, a), 0);
    const rays = 0.45 + 0.55 * Math.pow(0.5 + 0.5 * Math.cos(2 * Math.PI * c.rays * u), 2) *
      (0.6 + 0.4 * Math.cos(2 * Math.PI * 4 * u));
    const above = h - edge;
    // A sharp lower hem, a long fade upward.
    const profile = above < 0 ? Math.exp(above / 0.015) : Math.exp(-above / 0.16);
    const t = clamp01(above / 0.3);
    const colour = mix([70, 255, 150], [170, 80, 230], t * t);
    const a = c.strength * profile * rays * 0.85 * top;
    light = light.map((v, i) => v + colour[i] * a);
  }
  return light;
}

// Ribbons of light on the "up" face (u, v in 0..1), as curtains overhead look from below: a green core
// with a violet fringe. One ribbon loops round the face near its edges, where the match camera sees it
// above the globe, another crosses the middle; both fade out just before the edges, so the seams with the
// side faces stay plain.
function auroraOverhead(u, v) {
  const edge = Math.min(u, 1 - u, v, 1 - v);
  const angle = Math.atan2(v - 0.5, u - 0.5);
  const fade = clamp01(edge / 0.04);
  const green = [70, 255, 150], violet = [150, 70, 220];
  const ribbon = (d, width, strength, rays) => {
    const core = Math.exp(-Math.pow(d / width, 2));
    const fringe = d > 0 ? Math.exp(-Math.pow(d / (3 * width), 2)) : 0;
    return green.map((g, i) => (g * core + violet[i] * 0.6 * fringe) * strength * rays);
  };
  // Round the edges: its distance from the edge wavers with the angle (whole turns only, so it closes).
  const loop = 0.12 + 0.035 * Math.cos(5 * angle) + 0.015 * Math.cos(11 * angle + 1);
  const loopRays = 0.5 + 0.5 * Math.pow(0.5 + 0.5 * Math.cos(41 * angle), 2);
  const outer = ribbon(edge - loop, 0.028, 0.95 * fade, loopRays);
  const across = 0.45 + 0.12 * Math.sin(2 * Math.PI * 1.1 * u + 0.6) + 0.04 * Math.sin(2 * Math.PI * 3.2 * u);
  const window = Math.pow(Math.sin(Math.PI * u) * Math.sin(Math.PI * v), 0.8);
  const middleRays = 0.55 + 0.45 * Math.pow(0.5 + 0.5 * Math.cos(2 * Math.PI * 23 * u), 2);
  const middle = ribbon(across - v, 0.045, 0.8 * window, middleRays);
  return outer.map((x, i) => x + middle[i]);
}

function toPng(size, buf) {
  const out = new Uint8Array(size * size * 3);
  for (let i = 0; i < out.length; ++i) out[i] = Math.max(0, Math.min(255, Math.round(buf[i])));
  return encodePng(size, size, 'rgb', out);
}

function sideFace(name, sky, face) {
  const size = sky.size;
  const buf = new Float32Array(size * size * 3);
  const k = SIDES.indexOf(face);
  for (let y = 0; y < size; ++y) {
    const h = 1 - y / (size - 1);
    const base = skyColour(sky, h);
    for (let x = 0; x < size; ++x) {
      const c = sky.aurora ? base.map((v, i) => v + aurora((x + 0.5) / size, h, k)[i]) : base;
      buf.set(c, (y * size + x) * 3);
    }
  }
  if (sky.stars) {
    const top = sky.starsAbove ?? 0;
    // Fewer stars low down, where the air is thick, and none below `starsAbove`.
    addStars(buf, size, sky.stars, random(seedOf(name + face)), (x, y) => {
      const h = 1 - y / size;
      return h < top ? 0 : Math.pow(clamp01((h - top) / (1 - top)), 0.6);
    });
  }
  return toPng(size, buf);
}

function flatFace(name, sky, colour, stars, overhead) {
  const size = sky.size;
  const buf = new Float32Array(size * size * 3);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const light = overhead ? auroraOverhead((x + 0.5) / size, (y + 0.5) / size) : [0, 0, 0];
      buf.set(colour.map((v, i) => v + light[i]), (y * size + x) * 3);
    }
  }
  if (stars) addStars(buf, size, stars, random(seedOf(name + 'up')), () => 1);
  return toPng(size, buf);
}

const hexColour = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
const hexAlpha = (hex) => (hex.length >= 9 ? parseInt(hex.slice(7, 9), 16) / 255 : 1);

// The ambiance's sky as seen by a camera looking at the horizon, the game's globe standing in front of it.
function thumbnail(name, sky, ambiance, map) {
  const size = THUMB;
  const buf = new Float32Array(size * size * 3);
  for (let y = 0; y < size; ++y) {
    const h = clamp01(1 - y / (size - 1)) * 0.9 + 0.1;
    for (let x = 0; x < size; ++x) {
      const base = skyColour(sky, h);
      const c = sky.aurora ? base.map((v, i) => v + aurora((x + 0.5) / size, h, 0)[i]) : base;
      buf.set(c, (y * size + x) * 3);
    }
  }
  if (sky.stars) addStars(buf, size, Math.round(sky.stars / 6), random(seedOf(name + 'thumb')), (x, y) => (y < size * 0.6 ? 1 : 0));
  const colourOf = (id) => (ambiance.specialColors || []).find((c) => c.id === id);
  const tint = colourOf('Globe') ? hexColour(colourOf('Globe').color).map((v) => v / 255) : [1, 1, 1];
  const halo = colourOf('Atmosphere');
  const haloColour = halo ? hexColour(halo.color) : [255, 255, 255];
  const haloAlpha = halo ? hexAlpha(halo.color) : 0.5;
  // The globe: centred low, seen from above the equator at Europe and Africa, lit from the upper left.
  const cx = size / 2, cy = size * 0.62, r = size * 0.34;
  const viewLat = 20 * Math.PI / 180, viewLon = 10;
  const light = [-0.5, 0.6, 0.62];
  const SUB = 3;
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      let acc = [0, 0, 0], covered = 0;
      for (let sy = 0; sy < SUB; ++sy) {
        for (let sx = 0; sx < SUB; ++sx) {
          const px = (x + (sx + 0.5) / SUB - cx) / r, py = -(y + (sy + 0.5) / SUB - cy) / r;
          const r2 = px * px + py * py;
          if (r2 > 1) continue;
          const pz = Math.sqrt(1 - r2);
          const yy = py * Math.cos(viewLat) + pz * Math.sin(viewLat);
          const zz = -py * Math.sin(viewLat) + pz * Math.cos(viewLat);
          const lat = Math.asin(yy) * 180 / Math.PI, lon = viewLon + Math.atan2(px, zz) * 180 / Math.PI;
          const u = (((lon + 180) / 360) % 1 + 1) % 1, v = clamp01((90 - lat) / 180);
          const mx = Math.min(map.width - 1, Math.floor(u * map.width)), my = Math.min(map.height - 1, Math.floor(v * map.height));
          const at = (my * map.width + mx) * map.channels;
          const lit = 0.55 + 0.45 * Math.max(0, px * light[0] + py * light[1] + pz * light[2]);
          for (let c = 0; c < 3; ++c) acc[c] += map.pixels[at + c] * tint[c] * lit;
          ++covered;
        }
      }
      const i = (y * size + x) * 3;
      const d = Math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
      // The atmosphere: a thin glow just outside the rim.
      if (d > 0.97 && d < 1.12) {
        const a = haloAlpha * 0.8 * Math.exp(-Math.pow((d - 1.0) / 0.05, 2));
        for (let c = 0; c < 3; ++c) buf[i + c] += (haloColour[c] - buf[i + c]) * a;
      }
      if (covered) {
        const f = covered / (SUB * SUB);
        for (let c = 0; c < 3; ++c) buf[i + c] += (acc[c] / covered - buf[i + c]) * f;
      }
    }
  }
  return toPng(size, buf);
}

const ambiances = JSON.parse(readFileSync(join(data, 'ambiances.json'), 'utf8')).ambiances;
const map = decodePng(readFileSync(join(data, 'images', 'earth.png')));
const files = new Map();
for (const [name, sky] of Object.entries(SKIES)) {
  for (const face of SIDES) files.set(`images/sky/${name}_${face}.png`, sideFace(name, sky, face));
  files.set(`images/sky/${name}_up.png`,
            flatFace(name, sky, sky.zenith, sky.stars && !sky.starsAbove ? sky.stars : 0, sky.aurora));
  files.set(`images/sky/${name}_down.png`, flatFace(name, sky, sky.ground, 0));
}
for (const ambiance of ambiances) {
  const name = ambiance.skyFront.match(/sky\/(\w+)_front\.png$/)[1];
  if (!SKIES[name]) {
    console.error(`make-skies: no sky drawn for ${ambiance.name} (${name})`);
    process.exit(1);
  }
  files.set(ambiance.thumb, thumbnail(name, SKIES[name], ambiance, map));
}

const differing = writeOrCompare(data, files, check);
for (const rel of differing) console.error(`differs: data/${rel}`);
if (differing.length > 0) process.exit(1);
console.log(`make-skies: ${check ? 'checked' : 'wrote'} ${files.size} pictures`);
