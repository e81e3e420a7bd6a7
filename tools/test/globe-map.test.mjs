// Checks of the globe's pictures: the country-index map puts each capital in its own country, the map of
// colours agrees with it pixel for pixel (land where a country is, sea elsewhere), and no two countries that
// touch share a colour.
// Run: node --test tools/test/ (a ctest runs it when the tools' packages are installed).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng } from '../png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const data = join(here, '..', '..', 'data');
const table = JSON.parse(readFileSync(join(data, 'Geodata', 'countries-index.json'), 'utf8'));
const index = decodePng(readFileSync(join(data, 'Geodata', 'countries-index.png')));
const map = decodePng(readFileSync(join(data, 'images', 'earth.png')));

const pixelOf = (lat, lon) => [
  Math.min(index.width - 1, Math.floor(((lon + 180) / 360) * index.width)),
  Math.min(index.height - 1, Math.floor(((90 - lat) / 180) * index.height)),
];
const indexAt = (x, y) => index.pixels[y * index.width + ((x + index.width) % index.width)];
const colourAt = (x, y) => map.palette[map.indices[y * map.width + x]];
const isSeaColour = ([r, g, b]) => b > g + 20 && b > r + 60;

test('the two pictures share one projection and every index has a table entry', () => {
  assert.equal(index.kind, 'grey');
  assert.equal(map.kind, 'palette');
  assert.deepEqual([map.width, map.height], [4096, 2048]);
  assert.deepEqual([index.width, index.height], [map.width, map.height]);
  assert.deepEqual([table.width, table.height], [index.width, index.height]);
  table.countries.forEach((c, i) => assert.equal(c.index, i));
  const seen = new Set(index.pixels);
  for (const v of seen) assert.ok(v < table.countries.length, `index ${v} has no entry`);
  // Even the smallest island states keep at least one pixel.
  for (const c of table.countries.slice(1)) assert.ok(seen.has(c.index), `${c.name} is not on the map`);
});

test('the capitals lie in their own country on the index map', () => {
  const capitals = JSON.parse(readFileSync(join(data, 'targets', 'capitals.json'), 'utf8'));
  const isoOf = table.countries.map((c) => c.iso.toLowerCase());
  const wrong = [];
  for (const capital of capitals) {
    const iso = capital.images[0].match(/flags\/(\w+)\.png$/)[1];
    const [x, y] = pixelOf(...capital.coordinates);
    // A pixel is about 10 km wide: a capital on the coast may sit on the sea pixel next to its country.
    let found = false;
    for (let dy = -1; dy <= 1 && !found; ++dy)
      for (let dx = -1; dx <= 1 && !found; ++dx) found = isoOf[indexAt(x + dx, Math.max(0, y + dy))] === iso;
    if (!found) wrong.push(`${capital.name} (${iso}) on ${table.countries[indexAt(x, y)].name || 'the sea'}`);
  }
  assert.ok(capitals.length > 150);
  // Only the microstates smaller than a pixel may miss (their one pixel is not where the capital is).
  assert.ok(wrong.length <= 6, `capitals off their country: ${wrong.join(', ')}`);
});

test('the colour map is land exactly where the index map has a country', () => {
  let mismatched = 0;
  for (let y = 0; y < map.height; y += 3) {
    for (let x = 0; x < map.width; x += 3) {
      if (isSeaColour(colourAt(x, y)) === (indexAt(x, y) !== 0)) ++mismatched;
    }
  }
  assert.equal(mismatched, 0);
  const sea = [[0, -30], [50, -35], [0, -140], [-30, 80], [36, 18], [43, 34], [25, -90], [-40, 160]];
  for (const [lat, lon] of sea) assert.equal(indexAt(...pixelOf(lat, lon)), 0, `${lat}, ${lon} is sea`);
});

test('countries that touch are painted in different colours', () => {
  // Each country's colour is the one most of its pixels have (borders and coasts are darker shades).
  const votes = new Map();
  for (let i = 0; i < index.pixels.length; i += 7) {
    const c = index.pixels[i];
    if (!c) continue;
    if (!votes.has(c)) votes.set(c, new Map());
    const v = votes.get(c);
    v.set(map.indices[i], (v.get(map.indices[i]) || 0) + 1);
  }
  const colour = new Map([...votes].map(([c, v]) => [c, [...v].sort((a, b) => b[1] - a[1])[0][0]]));
  const clashes = new Set();
  let borders = 0;
  for (let y = 0; y + 1 < index.height; ++y) {
    for (let x = 0; x < index.width; ++x) {
      const a = indexAt(x, y);
      if (!a) continue;
      for (const b of [indexAt(x + 1, y), indexAt(x, y + 1)]) {
        if (!b || b === a || !colour.has(a) || !colour.has(b)) continue;
        ++borders;
        if (colour.get(a) === colour.get(b)) clashes.add([a, b].sort().map((k) => table.countries[k].name).join('|'));
      }
    }
  }
  assert.ok(borders > 10000);
  // Greenland and Antarctica are both ice but touch no one.
  assert.deepEqual([...clashes], []);
});

test('the big lakes are water on both maps and their shores stay with their countries', () => {
  // Points well inside each lake (at least a few pixels from its shore).
  const lakes = [
    ['Lake Superior', 47.6, -87.5], ['Lake Michigan', 43.5, -87.0], ['Lake Victoria', -1.0, 33.0],
    ['Lake Tanganyika', -6.5, 29.6], ['Lake Baikal', 53.5, 108.0], ['Lake Titicaca', -15.9, -69.4],
    ['Lake Ladoga', 61.0, 31.5], ['Great Bear Lake', 66.0, -121.0],
  ];
  for (const [name, lat, lon] of lakes) {
    const [x, y] = pixelOf(lat, lon);
    assert.equal(indexAt(x, y), 0, `${name} is on ${table.countries[indexAt(x, y)].name}`);
    assert.ok(isSeaColour(colourAt(x, y)), `${name} is painted as land`);
  }
  // Towns on the shores: a lake drawn too wide or shifted would swallow them. As with the capitals, a pixel
  // is about 10 km wide, so the town may sit on the water pixel next to its country.
  const shores = [
    ['Chicago', 41.88, -87.63, 'US'], ['Toronto', 43.65, -79.38, 'CA'], ['Duluth', 46.79, -92.1, 'US'],
    ['Kampala', 0.35, 32.58, 'UG'], ['Kisumu', -0.09, 34.77, 'KE'], ['Mwanza', -2.52, 32.9, 'TZ'],
    ['Bujumbura', -3.38, 29.36, 'BI'], ['Irkutsk', 52.29, 104.3, 'RU'], ['Puno', -15.84, -70.02, 'PE'],
    ['Copacabana', -16.17, -69.09, 'BO'],
  ];
  const off = [];
  for (const [name, lat, lon, iso] of shores) {
    const [x, y] = pixelOf(lat, lon);
    let found = false;
    for (let dy = -1; dy <= 1 && !found; ++dy)
      for (let dx = -1; dx <= 1 && !found; ++dx) found = table.countries[indexAt(x + dx, y + dy)].iso === iso;
    if (!found) off.push(`${name} (${iso}) on ${table.countries[indexAt(x, y)].name || 'the water'}`);
  }
  assert.deepEqual(off, []);
});
