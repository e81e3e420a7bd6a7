#!/usr/bin/env node
// Builds the small pictures of the meta game that data/meta.json and data/ambiances.json name:
//   data/images/ambiances/clouds*.png         the cloud textures (32 x 32, a soft round puff)
//   data/images/coin.png                      the coin of the coin counter and of the flying coins (64 x 64):
//                                             a gold disc, a darker rim, a light inner ring
// Deterministic: same bytes on every run (no timestamps in the PNGs).
//
// Usage: node tools/make-meta-pictures.mjs            writes the files
//        node tools/make-meta-pictures.mjs --check    fails if a committed file differs
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { writeOrCompare } from './data-files.mjs';
import { png } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// build-data.sh --check points GR_DATA_OUT at a scratch copy of data/ and compares afterwards.
const dataRoot = process.env.GR_DATA_OUT || join(here, '..', 'data');
const data = dataRoot;
const check = process.argv.includes('--check');

const disc = (c, size, soft) =>
  png(size, size, (x, y) => {
    const d = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2);
    const a = soft ? Math.max(0, 1 - d * d) * 255 : d < 0.9 ? 255 : d < 1 ? (1 - d) * 2550 : 0;
    return [...c, a];
  });

// A coin seen face on: rim, face, an inner ring a little lighter, a soft edge against the ground.
const coin = (size) =>
  png(size, size, (x, y) => {
    const d = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2);
    const alpha = d < 0.94 ? 255 : d < 1 ? ((1 - d) / 0.06) * 255 : 0;
    const rim = [200, 130, 20], face = [255, 200, 40], ring = [255, 230, 120];
    const c = d > 0.82 ? rim : d > 0.6 && d < 0.68 ? ring : face;
    return [...c, Math.round(alpha)];
  });

const files = new Map();
files.set('images/coin.png', coin(64));
files.set('images/ambiances/clouds.png', disc([255, 255, 255], 32, true));
files.set('images/ambiances/clouds_snow.png', disc([225, 240, 255], 32, true));
files.set('images/ambiances/clouds_dusk.png', disc([255, 205, 185], 32, true));

const differing = writeOrCompare(data, files, check);
for (const rel of differing) console.error(`differs: data/${rel}`);
if (differing.length > 0) process.exit(1);
console.log(`${check ? 'checked' : 'wrote'} ${files.size} pictures`);
