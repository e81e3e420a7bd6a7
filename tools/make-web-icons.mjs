#!/usr/bin/env node
// Builds the web app's icons (web/icons/icon-192.png, icon-512.png) from the game's own globe map,
// data/images/earth.png: the Earth seen from above Europe and Africa, lit from the upper left, with the
// player's marker over Paris, on the sky of the game's first ambiance. Full-bleed squares, so that the same
// files serve as "maskable" icons (the globe stays inside the safe circle of 80 % of the side).
//
// Needs node only (tools/png.mjs); the icons are written with no timestamp, so the same map gives the same
// bytes.
//
// Usage: node tools/make-web-icons.mjs           writes web/icons/*.png
//        node tools/make-web-icons.mjs --check   fails if the committed icons differ
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { decodePng, png } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const mapPath = join(here, '..', 'data', 'images', 'earth.png');
const outDir = join(here, '..', 'web', 'icons');
const SIZES = [192, 512];
const SUB = 4;  // samples per pixel side

const SKY_TOP = [120, 196, 255];
const SKY_BOTTOM = [196, 232, 255];
const MARKER = [232, 52, 52];
const OUTLINE = [255, 255, 255];
const GLOBE_RADIUS = 0.36;  // of the side
const VIEW = { lat: 28, lon: 8 };
const PIN = { lat: 48.85, lon: 2.35 };

function fail(message) {
  console.error(`make-web-icons: ${message}`);
  process.exit(1);
}

const radians = Math.PI / 180;
// Where a point of the unit disc (x right, y up) is on the globe turned to VIEW, or null off the globe.
function unproject(x, y) {
  const r2 = x * x + y * y;
  if (r2 > 1) return null;
  const z = Math.sqrt(1 - r2);
  const lat0 = VIEW.lat * radians;
  // The view's centre is (lat0, lon0); turn the point back by lat0 about the x axis.
  const yy = y * Math.cos(lat0) + z * Math.sin(lat0);
  const zz = -y * Math.sin(lat0) + z * Math.cos(lat0);
  return { lat: Math.asin(yy) / radians, lon: VIEW.lon + Math.atan2(x, zz) / radians, z };
}
function project(lat, lon) {
  const la = lat * radians, lo = (lon - VIEW.lon) * radians, lat0 = VIEW.lat * radians;
  const x = Math.cos(la) * Math.sin(lo);
  const y = Math.sin(la) * Math.cos(lat0) - Math.cos(la) * Math.cos(lo) * Math.sin(lat0);
  return { x, y };
}

function mapColour(map, lat, lon) {
  const u = (((lon + 180) / 360) % 1 + 1) % 1;
  const v = Math.min(0.999999, Math.max(0, (90 - lat) / 180));
  const px = Math.floor(u * map.width), py = Math.floor(v * map.height);
  const at = (py * map.width + px) * map.channels;
  return [map.pixels[at], map.pixels[at + 1], map.pixels[at + 2]];
}

function render(map, size) {
  const rgb = new Float64Array(size * size * 3);
  const pin = project(PIN.lat, PIN.lon);
  const light = { x: -0.45, y: 0.55, z: 0.7 };
  const lightLength = Math.hypot(light.x, light.y, light.z);
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < SUB; ++sy) {
        for (let sx = 0; sx < SUB; ++sx) {
          const fx = (px + (sx + 0.5) / SUB) / size, fy = (py + (sy + 0.5) / SUB) / size;
          let colour = SKY_TOP.map((top, i) => top + (SKY_BOTTOM[i] - top) * fy);
          // Disc coordinates: the globe a little above the centre, y up.
          const gx = (fx - 0.5) / GLOBE_RADIUS, gy = (0.47 - fy) / GLOBE_RADIUS;
          const hit = unproject(gx, gy);
          if (hit) {
            const lit = Math.max(0, (gx * light.x + gy * light.y + hit.z * light.z) / lightLength);
            const shade = 0.55 + 0.55 * lit;
            colour = mapColour(map, hit.lat, hit.lon).map((c) => Math.min(255, c * shade));
          } else if (gx * gx + gy * gy < 1.06 * 1.06) {
            colour = colour.map((c, i) => c + (OUTLINE[i] - c) * 0.55);  // a soft halo
          }
          // The marker: a round head floating above Paris on a short stem, outlined in white.
          const mx = (gx - pin.x) * GLOBE_RADIUS, my = (gy - pin.y) * GLOBE_RADIUS;
          const headY = my - 0.085;
          const head = Math.hypot(mx, headY);
          const stem = Math.abs(mx) < 0.012 && my > 0 && my < 0.07;
          if (head < 0.05 || (stem && head >= 0.05)) colour = OUTLINE;
          if (head < 0.038 || (Math.abs(mx) < 0.005 && my > 0.004 && my < 0.06)) colour = MARKER;
          if (Math.hypot(mx + 0.012, headY - 0.012) < 0.011) colour = OUTLINE;  // the head's glint
          for (let i = 0; i < 3; ++i) sum[i] += colour[i];
        }
      }
      const at = (py * size + px) * 3;
      for (let i = 0; i < 3; ++i) rgb[at + i] = sum[i] / (SUB * SUB);
    }
  }
  // Opaque: an icon shows no page behind it.
  return png(size, size, (x, y) => [...rgb.subarray((y * size + x) * 3, (y * size + x) * 3 + 3), 255]);
}

let map;
try {
  map = decodePng(readFileSync(mapPath));
} catch (error) {
  fail(`${mapPath}: ${error.message}`);
}
const check = process.argv.includes('--check');
let differs = false;
mkdirSync(outDir, { recursive: true });
for (const size of SIZES) {
  const file = join(outDir, `icon-${size}.png`);
  const png = render(map, size);
  if (check) {
    let committed = null;
    try {
      committed = readFileSync(file);
    } catch {}
    if (!committed || !committed.equals(png)) {
      console.error(`make-web-icons: ${file} differs from what the map gives`);
      differs = true;
    }
  } else {
    writeFileSync(file, png);
    console.log(`${file}: ${size}x${size}, ${png.length} bytes`);
  }
}
process.exit(differs ? 1 : 0);
