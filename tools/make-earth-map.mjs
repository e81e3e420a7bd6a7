#!/usr/bin/env node
// Builds data/images/earth.png, the globe's map: the real Earth's land and sea, equirectangular.
//
// Source: Natural Earth (public domain) through two npm packages pinned in tools/package.json:
//   world-atlas      land-50m.json, Natural Earth's 1:50m land polygons as TopoJSON
//   topojson-client  turns it into GeoJSON rings of [longitude, latitude] in degrees
//
// Layout: WIDTH x HEIGHT pixels, column 0 starts at longitude -180 and the columns run east; row 0 starts
// at latitude +90 and the rows run south. So u = (lon + 180) / 360 and v = (90 - lat) / 180, the mapping
// the renderer's UV sphere uses (uv (0, 0) is the image's top-left).
//
// Rasterising: each pixel is split into SUB x SUB samples; a sample is land when an odd number of ring
// edges lie to its left on its row (even-odd rule over every ring of the land
// multipolygon, so lakes cut out of continents stay water). Even-odd does not care how a ring winds, which
// matters here: some small islands come wound the wrong way round in the data (a ring whose spherical area
// exceeds 2 pi), and a winding-based fill would paint the whole world with them. Such rings are counted
// and reversed anyway so that the rings we keep mean what they say. Rings that cross the date line (Russia's
// east, Fiji) and the one that circles the south pole are unwrapped first (see unwrap).
//
// Colours: a flat, toy-like ocean and land with a lighter coastal band in the sea, Greenland and Antarctica
// white (isIceRing); the PNG is written with no
// timestamp, so the same input gives the same bytes.
//
// Usage: (cd tools && npm ci && node make-earth-map.mjs)     writes data/images/earth.png
//        node make-earth-map.mjs --check                      fails if the committed file differs
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
// build-data.sh --check points GR_DATA_OUT at a scratch copy of data/ and compares afterwards.
const dataRoot = process.env.GR_DATA_OUT || join(here, '..', 'data');
const outPath = join(dataRoot, 'images', 'earth.png');

const WIDTH = 2048;
const HEIGHT = 1024;
const SUB = 3;  // samples per pixel side
const COAST_PIXELS = 3;  // width of the lighter sea band along the coasts

const OCEAN = [36, 110, 206];
const COAST = [74, 160, 232];
const LAND = [104, 190, 80];
const ICE = [236, 244, 250];

function fail(message) {
    console.error(`make-earth-map: ${message}`);
    process.exit(1);
}

function landRings() {
    const topojson = require('topojson-client');
    const topology = JSON.parse(readFileSync(require.resolve('world-atlas/land-50m.json'), 'utf8'));
    const land = topojson.feature(topology, topology.objects.land);
    const rings = [];
    const features = land.type === 'FeatureCollection' ? land.features : [land];
    for (const feature of features) {
        const g = feature.geometry;
        const polygons = g.type === 'Polygon' ? [g.coordinates] : g.type === 'MultiPolygon' ? g.coordinates : [];
        for (const polygon of polygons) for (const ring of polygon) rings.push(ring);
    }
    return rings;
}

// Spherical excess of a closed ring of [lon, lat] degrees (the area it encloses on the unit sphere, by the
// side its winding selects), as d3-geo computes it.
function sphericalArea(ring) {
    const rad = Math.PI / 180;
    let sum = 0;
    for (let i = 0; i + 1 < ring.length; ++i) {
        const [l0, p0] = ring[i];
        const [l1, p1] = ring[i + 1];
        const dl = (l1 - l0) * rad;
        const a = Math.tan((p0 * rad) / 2 + Math.PI / 4);
        const b = Math.tan((p1 * rad) / 2 + Math.PI / 4);
        // Area of the spherical triangle (pole, p0, p1).
        sum += 2 * Math.atan2(Math.sin(dl) * a * b, 1 + a * b * Math.cos(dl));
    }
    return sum < 0 ? sum + 4 * Math.PI : sum;
}

// The ring with its longitudes made continuous (no jump across the date line), so it can be filled on a
// flat map drawn three times side by side. A ring that winds once around a pole (Antarctica) ends 360
// degrees from where it began: it is closed along the map's edge at that pole.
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

function rasterise(rings) {
    const sw = WIDTH * SUB;
    const sh = HEIGHT * SUB;
    const coverage = new Uint16Array(WIDTH * HEIGHT);
    // Edges bucketed by the sample rows they span, in sample coordinates.
    const rowsEdges = Array.from({ length: sh }, () => []);
    let reversed = 0;
    for (let ring of rings) {
        if (sphericalArea(ring) > 2 * Math.PI) {
            ring = ring.slice().reverse();
            ++reversed;
        }
        for (const shift of [-360, 0, 360]) {
            const flat = unwrap(ring);
            for (let i = 0; i + 1 < flat.length; ++i) {
                const [lonA, latA] = flat[i];
                const [lonB, latB] = flat[i + 1];
                const xa = ((lonA + shift + 180) / 360) * sw;
                const ya = ((90 - latA) / 180) * sh;
                const xb = ((lonB + shift + 180) / 360) * sw;
                const yb = ((90 - latB) / 180) * sh;
                if (ya === yb) continue;
                const top = Math.min(ya, yb);
                const bottom = Math.max(ya, yb);
                // Sample centres at row + 0.5 inside [top, bottom).
                const first = Math.max(0, Math.ceil(top - 0.5));
                const last = Math.min(sh - 1, Math.ceil(bottom - 0.5) - 1);
                for (let r = first; r <= last; ++r) {
                    const y = r + 0.5;
                    rowsEdges[r].push(xa + ((y - ya) / (yb - ya)) * (xb - xa));
                }
            }
        }
    }
    for (let r = 0; r < sh; ++r) {
        const xs = rowsEdges[r].sort((a, b) => a - b);
        const py = Math.floor(r / SUB);
        for (let k = 0; k + 1 < xs.length; k += 2) {
            // Samples whose centre c + 0.5 lies in [xs[k], xs[k+1]).
            const from = Math.max(0, Math.ceil(xs[k] - 0.5));
            const to = Math.min(sw - 1, Math.ceil(xs[k + 1] - 0.5) - 1);
            for (let s = from; s <= to; ++s) coverage[py * WIDTH + Math.floor(s / SUB)]++;
        }
    }
    return { coverage, reversed };
}

// Distance in pixels (chessboard, capped) from each sea pixel to the nearest land pixel, wrapping east-west.
function nearLand(isLand) {
    const near = new Uint8Array(WIDTH * HEIGHT);
    for (let y = 0; y < HEIGHT; ++y) {
        for (let x = 0; x < WIDTH; ++x) {
            if (!isLand[y * WIDTH + x]) continue;
            for (let dy = -COAST_PIXELS; dy <= COAST_PIXELS; ++dy) {
                const yy = y + dy;
                if (yy < 0 || yy >= HEIGHT) continue;
                for (let dx = -COAST_PIXELS; dx <= COAST_PIXELS; ++dx) {
                    const xx = (x + dx + WIDTH) % WIDTH;
                    near[yy * WIDTH + xx] = 1;
                }
            }
        }
    }
    return near;
}

function crc32(bytes) {
    let c;
    const table = crc32.table || (crc32.table = Array.from({ length: 256 }, (_, n) => {
        c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    }));
    let crc = 0xffffffff;
    for (const b of bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
}

function encodePng(rgb) {
    const raw = Buffer.alloc(HEIGHT * (1 + WIDTH * 3));
    for (let y = 0; y < HEIGHT; ++y) {
        raw[y * (1 + WIDTH * 3)] = 0;  // no filter
        rgb.copy(raw, y * (1 + WIDTH * 3) + 1, y * WIDTH * 3, (y + 1) * WIDTH * 3);
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(WIDTH, 0);
    header.writeUInt32BE(HEIGHT, 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // RGB
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        pngChunk('IHDR', header),
        pngChunk('IDAT', deflateSync(raw, { level: 9 })),
        pngChunk('IEND', Buffer.alloc(0)),
    ]);
}

// Greenland and Antarctica are drawn as ice: rings whose points lie, on average, in one of them.
function isIceRing(ring) {
    const lat = ring.reduce((sum, p) => sum + p[1], 0) / ring.length;
    const lon = ring.reduce((sum, p) => sum + p[0], 0) / ring.length;
    return lat < -60 || (lat > 70 && lon > -55 && lon < -20);
}

function build() {
    const rings = landRings();
    const { coverage, reversed } = rasterise(rings);
    const ice = rasterise(rings.filter(isIceRing)).coverage;
    const full = SUB * SUB;
    const isLand = new Uint8Array(WIDTH * HEIGHT);
    for (let i = 0; i < isLand.length; ++i) isLand[i] = coverage[i] * 2 >= full ? 1 : 0;
    const near = nearLand(isLand);
    const rgb = Buffer.alloc(WIDTH * HEIGHT * 3);
    for (let y = 0; y < HEIGHT; ++y) {
        for (let x = 0; x < WIDTH; ++x) {
            const i = y * WIDTH + x;
            const t = coverage[i] / full;  // anti-aliased coast
            const sea = near[i] ? COAST : OCEAN;
            const ground = ice[i] * 2 >= full ? ICE : LAND;
            for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = Math.round(sea[c] + (ground[c] - sea[c]) * t);
        }
    }
    return { png: encodePng(rgb), reversed };
}

const { png, reversed } = build();
if (process.argv.includes('--check')) {
    if (!existsSync(outPath) || !readFileSync(outPath).equals(png)) fail(`${outPath} is out of date`);
    console.log('make-earth-map: data/images/earth.png is current');
} else {
    mkdirSync(dirname(outPath), { recursive: true });
    writeFileSync(outPath, png);
    console.log(`make-earth-map: wrote ${outPath} (${WIDTH}x${HEIGHT}, ${png.length} bytes, ${reversed} rings reversed)`);
}
