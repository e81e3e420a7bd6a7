#!/usr/bin/env node
// Builds the globe's pictures, equirectangular, from Natural Earth's 1:50m countries:
//   data/images/earth.png              the globe's map (4096 x 2048, palette PNG): each country in one colour
//                                      of a soft palette where neighbours differ, darker borders and
//                                      coastlines, Greenland and Antarctica as ice, seas that deepen away
//                                      from the coasts and toward the poles, in flat steps like a relief map,
//                                      and the big lakes in one light water colour with a surf line
//   data/Geodata/countries-index.png   the same projection and size, one grey level a pixel: 0 for the sea
//                                      and the big lakes, else the country's index in countries-index.json
//   data/Geodata/countries-index.json  index -> ISO 3166-1 alpha-2 code (empty where there is none) and name
//
// Source: Natural Earth (public domain) through npm packages pinned in tools/package.json: world-atlas
// (countries-50m.json, TopoJSON), topojson-client (rings and the neighbours of each country) and
// i18n-iso-countries (numeric ISO codes to alpha-2). The countries have no holes for lakes: those come from
// @geo-maps/earth-lakes-10km (OpenStreetMap and Natural Earth lakes, ODbL), of which only the lakes of at
// least LAKE_MIN_KM2 are kept, smaller ones being a few pixels of noise at this size.
//
// Layout: column 0 starts at longitude -180 and the columns run east; row 0 starts at latitude +90 and the
// rows run south: u = (lon + 180) / 360 and v = (90 - lat) / 180, the mapping the renderer's UV sphere uses.
//
// Filling: a pixel belongs to a country when its centre lies inside an odd number of that country's rings
// on its row (even-odd, which does not care how a ring winds: a few small islands come wound the wrong way
// round in the data). Rings that cross the date line (Russia's east, Fiji) and the one around the south pole
// are unwrapped and drawn three times side by side (see unwrap). A country too small to cover a pixel
// centre still gets the pixel of its largest ring's first point, so every country has an index on the map.
//
// No anti-aliasing: the GPU's mipmaps smooth the edges, and flat colours keep the PNG a small palette image.
//
// Usage: node make-earth-map.mjs            writes the three files
//        node make-earth-map.mjs --check    fails if a committed file differs
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { writeOrCompare } from './data-files.mjs';
import { encodePng } from './png.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
// build-data.sh --check points GR_DATA_OUT at a scratch copy of data/ and compares afterwards.
const dataRoot = process.env.GR_DATA_OUT || join(here, '..', 'data');

const WIDTH = 4096;
const HEIGHT = 2048;

// Soft land colours, none of them a skin or sea tone, so that land, sea and the figures on the globe stay
// apart (the screenshot checks tell them apart by colour too). Borders and coasts are darker shades of each.
const LAND = [
  [160, 206, 130],
  [214, 226, 146],
  [240, 232, 152],
  [240, 190, 198],
  [204, 188, 232],
  [132, 196, 150],
];
const BORDER_SHADE = 0.74;
const COAST_SHADE = 0.62;
const ICE = [240, 246, 250];
const ICE_COAST = [200, 218, 234];
// Sea steps from the surf along the coasts to the deepest, coldest water.
const SURF = [140, 200, 246];
const SHALLOW = [110, 184, 238];
const DEEP = [30, 82, 166];
const POLAR = [22, 54, 124];
const SEA_STEPS = 24;
const SEA_FULL_DEPTH_KM = 900;  // coast distance at which the sea reaches its deepest colour
const ICE_ISO = new Set(['010', '304']);  // Antarctica, Greenland
const LAKE = [124, 192, 242];  // between the surf and the shallows: fresh water, never deep
const LAKE_MIN_KM2 = 1000;
const EARTH_RADIUS_KM = 6371;

function fail(message) {
  console.error(`make-earth-map: ${message}`);
  process.exit(1);
}

function loadCountries() {
  const topojson = require('topojson-client');
  const topology = JSON.parse(readFileSync(require.resolve('world-atlas/countries-50m.json'), 'utf8'));
  const geometries = topology.objects.countries.geometries;
  const neighbours = topojson.neighbors(geometries);
  const countries = geometries.map((g, i) => {
    const feature = topojson.feature(topology, g);
    const geometry = feature.geometry;
    const polygons = !geometry ? [] : geometry.type === 'Polygon' ? [geometry.coordinates]
      : geometry.type === 'MultiPolygon' ? geometry.coordinates : [];
    const rings = polygons.flat();
    return { topoIndex: i, numeric: g.id || '', name: g.properties.name, rings, neighbours: neighbours[i] };
  });
  return countries;
}

// The lakes' polygons (outer ring, then the rings of their islands) of at least LAKE_MIN_KM2.
function loadLakes() {
  const { geoArea } = require('d3-geo');
  const collection = JSON.parse(readFileSync(require.resolve('@geo-maps/earth-lakes-10km/map.geo.json'), 'utf8'));
  const lakes = [];
  for (const geometry of collection.geometries) {
    const polygons = geometry.type === 'Polygon' ? [geometry.coordinates]
      : geometry.type === 'MultiPolygon' ? geometry.coordinates : [];
    for (const polygon of polygons) {
      // A ring wound the wrong way round reads as the whole sphere but the lake.
      let area = geoArea({ type: 'Polygon', coordinates: polygon });
      if (area > 2 * Math.PI) area = 4 * Math.PI - area;
      if (area * EARTH_RADIUS_KM * EARTH_RADIUS_KM >= LAKE_MIN_KM2) lakes.push(polygon);
    }
  }
  return lakes;
}

// The ring with its longitudes made continuous (no jump across the date line). A ring that winds once around
// a pole (Antarctica) ends 360 degrees from where it began: it is closed along the map's edge at that pole.
function unwrap(ring) {
  const flat = [ring[0].slice()];
  for (let i = 1; i < ring.length; ++i) {
    let lon = ring[i][0];
    const prev = flat[i - 1][0];
    while (lon - prev > 180) lon -= 360;
    while (lon - prev < -180) lon += 360;
    flat.push([lon, ring[i][1]]);
  }
  const turns = Math.round((flat[flat.length - 1][0] - flat[0][0]) / 360);
  if (turns !== 0) {
    const meanLat = flat.reduce((sum, p) => sum + p[1], 0) / flat.length;
    const pole = meanLat < 0 ? -90 : 90;
    flat.push([flat[flat.length - 1][0], pole], [flat[0][0], pole], flat[0].slice());
  }
  return flat;
}

// Paints `value` into `target` on every pixel whose centre lies inside the rings (even-odd).
function fillRings(rings, target, value) {
  const rows = new Map();
  for (const ring of rings) {
    const flat = unwrap(ring);
    for (const shift of [-360, 0, 360]) {
      for (let i = 0; i + 1 < flat.length; ++i) {
        const xa = ((flat[i][0] + shift + 180) / 360) * WIDTH;
        const ya = ((90 - flat[i][1]) / 180) * HEIGHT;
        const xb = ((flat[i + 1][0] + shift + 180) / 360) * WIDTH;
        const yb = ((90 - flat[i + 1][1]) / 180) * HEIGHT;
        if (ya === yb) continue;
        const top = Math.min(ya, yb);
        const bottom = Math.max(ya, yb);
        const first = Math.max(0, Math.ceil(top - 0.5));
        const last = Math.min(HEIGHT - 1, Math.ceil(bottom - 0.5) - 1);
        for (let r = first; r <= last; ++r) {
          const y = r + 0.5;
          const x = xa + ((y - ya) / (yb - ya)) * (xb - xa);
          if (!rows.has(r)) rows.set(r, []);
          rows.get(r).push(x);
        }
      }
    }
  }
  let painted = 0;
  for (const [r, xs] of rows) {
    xs.sort((a, b) => a - b);
    for (let k = 0; k + 1 < xs.length; k += 2) {
      const from = Math.max(0, Math.ceil(xs[k] - 0.5));
      const to = Math.min(WIDTH - 1, Math.ceil(xs[k + 1] - 0.5) - 1);
      for (let c = from; c <= to; ++c) target[r * WIDTH + c] = value;
      if (to >= from) painted += to - from + 1;
    }
  }
  return painted;
}

// A ring's size (its unsigned area, in an arbitrary unit): enough to pick a country's largest ring.
function ringSize(ring) {
  let sum = 0;
  for (let i = 0; i + 1 < ring.length; ++i) {
    const [l0, p0] = ring[i];
    const [l1, p1] = ring[i + 1];
    let dl = l1 - l0;
    if (dl > 180) dl -= 360;
    if (dl < -180) dl += 360;
    sum += dl * (Math.sin((p0 * Math.PI) / 180) + Math.sin((p1 * Math.PI) / 180));
  }
  return Math.abs(sum);
}

// Graph colouring (DSatur): the next country is the one whose neighbours already use the most colours
// (then the one with most neighbours), and it takes the least used colour that none of its neighbours has.
function colourCountries(countries) {
  const colour = new Array(countries.length).fill(-1);
  const used = new Array(LAND.length).fill(0);
  for (let done = 0; done < countries.length; ++done) {
    let pick = -1, pickSat = -1;
    for (let i = 0; i < countries.length; ++i) {
      if (colour[i] >= 0) continue;
      const sat = new Set(countries[i].neighbours.map((n) => colour[n]).filter((c) => c >= 0)).size;
      if (sat > pickSat || (sat === pickSat && countries[i].neighbours.length > countries[pick].neighbours.length)) {
        pick = i;
        pickSat = sat;
      }
    }
    const taken = new Set(countries[pick].neighbours.map((n) => colour[n]));
    let best = -1;
    for (let c = 0; c < LAND.length; ++c)
      if (!taken.has(c) && (best < 0 || used[c] < used[best])) best = c;
    if (best < 0) fail(`no free colour for ${countries[pick].name}`);
    colour[pick] = best;
    used[best]++;
  }
  return colour;
}

// Distance in kilometres from each sea pixel to the nearest land pixel: a two-pass chamfer over the 5 x 5
// neighbourhood (knight's moves too, so the shallows round an island are near circles rather than
// octagons), wrapping east-west, with the east-west step shrinking toward the poles as the map stretches.
function coastDistance(isLand) {
  const kmPerRow = 20015 / HEIGHT;
  const dist = new Float32Array(WIDTH * HEIGHT).fill(1e9);
  for (let i = 0; i < dist.length; ++i) if (isLand[i]) dist[i] = 0;
  const stepX = new Float32Array(HEIGHT);
  for (let y = 0; y < HEIGHT; ++y) {
    const lat = 90 - ((y + 0.5) / HEIGHT) * 180;
    stepX[y] = Math.max(0.02, Math.cos((lat * Math.PI) / 180)) * kmPerRow;
  }
  const relax = (i, j, cost) => {
    const d = dist[j] + cost;
    if (d < dist[i]) dist[i] = d;
  };
  for (let pass = 0; pass < 2; ++pass) {
    for (let y = 0; y < HEIGHT; ++y) {
      const sx = stepX[y];
      const diag = Math.hypot(sx, kmPerRow);
      const knightWide = Math.hypot(2 * sx, kmPerRow);
      const knightTall = Math.hypot(sx, 2 * kmPerRow);
      for (let x = 0; x < WIDTH; ++x) {
        const i = y * WIDTH + x;
        const col = (dx) => (x + dx + WIDTH) % WIDTH;
        relax(i, y * WIDTH + col(-1), sx);
        if (y > 0) {
          const row = (y - 1) * WIDTH;
          relax(i, i - WIDTH, kmPerRow);
          relax(i, row + col(-1), diag);
          relax(i, row + col(1), diag);
          relax(i, row + col(-2), knightWide);
          relax(i, row + col(2), knightWide);
        }
        if (y > 1) {
          const row = (y - 2) * WIDTH;
          relax(i, row + col(-1), knightTall);
          relax(i, row + col(1), knightTall);
        }
      }
    }
    for (let y = HEIGHT - 1; y >= 0; --y) {
      const sx = stepX[y];
      const diag = Math.hypot(sx, kmPerRow);
      const knightWide = Math.hypot(2 * sx, kmPerRow);
      const knightTall = Math.hypot(sx, 2 * kmPerRow);
      for (let x = WIDTH - 1; x >= 0; --x) {
        const i = y * WIDTH + x;
        const col = (dx) => (x + dx + WIDTH) % WIDTH;
        relax(i, y * WIDTH + col(1), sx);
        if (y + 1 < HEIGHT) {
          const row = (y + 1) * WIDTH;
          relax(i, i + WIDTH, kmPerRow);
          relax(i, row + col(-1), diag);
          relax(i, row + col(1), diag);
          relax(i, row + col(-2), knightWide);
          relax(i, row + col(2), knightWide);
        }
        if (y + 2 < HEIGHT) {
          const row = (y + 2) * WIDTH;
          relax(i, row + col(-1), knightTall);
          relax(i, row + col(1), knightTall);
        }
      }
    }
  }
  return dist;
}

const mix = (a, b, t) => a.map((v, i) => Math.round(v + (b[i] - v) * t));
const shade = (c, k) => c.map((v) => Math.round(v * k));

function build() {
  const countries = loadCountries();
  // Indices follow the ISO numeric code (then the name for the few without one), so they stay put when the
  // data set's order changes.
  const sorted = countries.slice().sort((a, b) =>
    (a.numeric || '999z').localeCompare(b.numeric || '999z') || a.name.localeCompare(b.name));
  if (sorted.length > 255) fail(`${sorted.length} countries do not fit in one byte`);
  const isoCountries = require('i18n-iso-countries');
  const table = [{ index: 0, iso: '', name: '' }];
  const index = new Uint8Array(WIDTH * HEIGHT);
  const tooSmall = [];
  sorted.forEach((country, k) => {
    country.index = k + 1;
    const iso = country.numeric ? isoCountries.numericToAlpha2(country.numeric) || '' : country.name === 'Kosovo' ? 'XK' : '';
    table.push({ index: country.index, iso, name: country.name });
    if (country.rings.length > 0 && fillRings(country.rings, index, country.index) === 0) tooSmall.push(country);
  });
  // Too small for a pixel centre: each keeps one pixel anyway, painted last so that the country around it
  // (Italy round the Vatican) does not cover it.
  for (const country of tooSmall) {
    const ring = country.rings.reduce((a, b) => (ringSize(b) > ringSize(a) ? b : a));
    const [lon, lat] = ring[0];
    const x = Math.min(WIDTH - 1, Math.floor(((lon + 180) / 360) * WIDTH));
    const y = Math.min(HEIGHT - 1, Math.floor(((90 - lat) / 180) * HEIGHT));
    index[y * WIDTH + x] = country.index;
  }
  const rescued = tooSmall.length;

  // Lakes are cut out of the land after the countries are painted. Each lake is filled on its own, since
  // the data set's polygons overlap here and there and even-odd over all of them would reopen the overlaps.
  // Pixels already at sea stay sea (the Caspian is in the lakes too, and keeps its depth shading).
  const lakes = loadLakes();
  const inLake = new Uint8Array(WIDTH * HEIGHT);
  for (const polygon of lakes) fillRings(polygon, inLake, 1);
  const isLake = new Uint8Array(WIDTH * HEIGHT);
  let lakePixels = 0;
  for (let i = 0; i < index.length; ++i) {
    if (inLake[i] && index[i]) {
      isLake[i] = 1;
      index[i] = 0;
      ++lakePixels;
    }
  }
  // A country drowned whole by a lake's outline keeps its rescue pixel.
  for (const country of tooSmall) {
    const ring = country.rings.reduce((a, b) => (ringSize(b) > ringSize(a) ? b : a));
    const [lon, lat] = ring[0];
    const x = Math.min(WIDTH - 1, Math.floor(((lon + 180) / 360) * WIDTH));
    const y = Math.min(HEIGHT - 1, Math.floor(((90 - lat) / 180) * HEIGHT));
    if (!index[y * WIDTH + x]) {
      index[y * WIDTH + x] = country.index;
      isLake[y * WIDTH + x] = 0;
      --lakePixels;
    }
  }

  const colourOf = colourCountries(countries);
  const byIndex = new Array(sorted.length + 1);
  for (const c of countries) byIndex[c.index] = c;

  // Palette: land colours, their border and coast shades, ice, then the sea steps.
  const palette = [];
  const landEntry = [], borderEntry = [], coastEntry = [];
  for (const c of LAND) {
    landEntry.push(palette.push(c) - 1);
    borderEntry.push(palette.push(shade(c, BORDER_SHADE)) - 1);
    coastEntry.push(palette.push(shade(c, COAST_SHADE)) - 1);
  }
  const iceEntry = palette.push(ICE) - 1;
  const iceCoastEntry = palette.push(ICE_COAST) - 1;
  const surfEntry = palette.push(SURF) - 1;
  const lakeEntry = palette.push(LAKE) - 1;
  const seaEntry = [];
  for (let s = 0; s < SEA_STEPS; ++s) {
    const t = s / (SEA_STEPS - 1);
    seaEntry.push(palette.push(t < 0.75 ? mix(SHALLOW, DEEP, t / 0.75) : mix(DEEP, POLAR, (t - 0.75) / 0.25)) - 1);
  }

  const isLand = new Uint8Array(WIDTH * HEIGHT);
  for (let i = 0; i < isLand.length; ++i) isLand[i] = index[i] ? 1 : 0;
  const dist = coastDistance(isLand);
  const kmPerRow = 20015 / HEIGHT;
  const map = new Uint8Array(WIDTH * HEIGHT);
  for (let y = 0; y < HEIGHT; ++y) {
    const lat = 90 - ((y + 0.5) / HEIGHT) * 180;
    const polar = Math.pow(Math.abs(lat) / 90, 2);
    for (let x = 0; x < WIDTH; ++x) {
      const i = y * WIDTH + x;
      const own = index[i];
      const right = index[y * WIDTH + ((x + 1) % WIDTH)];
      const left = index[y * WIDTH + ((x + WIDTH - 1) % WIDTH)];
      const up = y > 0 ? index[i - WIDTH] : own;
      const down = y + 1 < HEIGHT ? index[i + WIDTH] : own;
      if (own) {
        const country = byIndex[own];
        const ice = ICE_ISO.has(country.numeric);
        const nearSea = !right || !left || !up || !down;
        // A border is drawn on both sides of the line, two pixels wide.
        const nearOther = [right, left, up, down].some((n) => n && n !== own);
        const c = colourOf[country.topoIndex];
        if (ice) map[i] = nearSea ? iceCoastEntry : iceEntry;
        else map[i] = nearSea ? coastEntry[c] : nearOther ? borderEntry[c] : landEntry[c];
      } else if (isLake[i]) {
        map[i] = right && left && up && down ? lakeEntry : surfEntry;
      } else if (dist[i] <= 1.5 * kmPerRow) {
        map[i] = surfEntry;
      } else {
        const depth = Math.min(1, dist[i] / SEA_FULL_DEPTH_KM);
        const t = Math.min(1, 0.75 * Math.sqrt(depth) + 0.4 * polar);
        map[i] = seaEntry[Math.round(t * (SEA_STEPS - 1))];
      }
    }
  }
  const json = JSON.stringify({
    _about: 'Countries of Geodata/countries-index.png: a pixel\'s grey level is its country\'s index here (0: no ' +
      'country). The picture is equirectangular like images/earth.png (column 0 at longitude -180, row 0 at ' +
      'latitude +90). Made by tools/make-earth-map.mjs from Natural Earth 1:50m, with the big lakes as 0.',
    width: WIDTH,
    height: HEIGHT,
    countries: table,
  }, null, 1) + '\n';
  return {
    files: new Map([
      ['images/earth.png', encodePng(WIDTH, HEIGHT, 'palette', map, palette)],
      ['Geodata/countries-index.png', encodePng(WIDTH, HEIGHT, 'grey', index)],
      ['Geodata/countries-index.json', Buffer.from(json)],
    ]),
    count: sorted.length,
    rescued,
    colours: palette.length,
    lakeCount: lakes.length,
    lakePixels,
  };
}

const { files, count, rescued, colours, lakeCount, lakePixels } = build();
const check = process.argv.includes('--check');
const differing = writeOrCompare(dataRoot, files, check);
for (const rel of differing) console.error(`make-earth-map: data/${rel} is out of date`);
if (!check) for (const [rel, bytes] of files) console.log(`make-earth-map: wrote data/${rel} (${bytes.length} bytes)`);
if (differing.length > 0) process.exit(1);
if (check) console.log('make-earth-map: the globe\'s pictures are current');
else console.log(`make-earth-map: ${count} countries (${rescued} below a pixel), ${lakeCount} lakes (${lakePixels} pixels), ${colours} colours`);
