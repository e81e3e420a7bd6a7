// Country outlines from Natural Earth (world-atlas, 1:10m), for the silhouettes and for the checks of the
// authored places.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const d3 = require('d3-geo');
const topojson = require('topojson-client');

// A ring wound the wrong way covers the rest of the sphere (the 10m Maldives): such a polygon's spherical
// area exceeds 2π, and reversing its rings gives the island back.
function fixWinding(geometry) {
    const fixPolygon = (rings) => {
        if (d3.geoArea({ type: 'Polygon', coordinates: rings }) <= 2 * Math.PI) return rings;
        return rings.map((r) => [...r].reverse());
    };
    if (geometry.type === 'Polygon') return { type: 'Polygon', coordinates: fixPolygon(geometry.coordinates) };
    if (geometry.type === 'MultiPolygon') return { type: 'MultiPolygon', coordinates: geometry.coordinates.map(fixPolygon) };
    return geometry;
}

// Kilometres from a point to the nearest edge of a geometry (each edge taken as straight in a local
// equirectangular map around the point: exact enough at the few-kilometre scale of the checks).
function distanceToEdgeKm(geometry, [lon, lat]) {
    const k = Math.cos((lat * Math.PI) / 180);
    const toXY = ([x, y]) => {
        let dx = x - lon;
        if (dx > 180) dx -= 360;
        if (dx < -180) dx += 360;
        return [dx * k * 111.195, (y - lat) * 111.195];
    };
    let best = Infinity;
    const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates;
    for (const rings of polygons) {
        for (const ring of rings) {
            for (let i = 1; i < ring.length; i++) {
                const [ax, ay] = toXY(ring[i - 1]);
                const [bx, by] = toXY(ring[i]);
                const vx = bx - ax;
                const vy = by - ay;
                const len2 = vx * vx + vy * vy;
                const t = len2 > 0 ? Math.max(0, Math.min(1, -(ax * vx + ay * vy) / len2)) : 0;
                best = Math.min(best, Math.hypot(ax + t * vx, ay + t * vy));
            }
        }
    }
    return best;
}

function mainLand(geometry, lonLat, radiusKm = 3000) {
    const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates;
    let largest = polygons[0];
    for (const p of polygons) {
        if (d3.geoArea({ type: 'Polygon', coordinates: p }) > d3.geoArea({ type: 'Polygon', coordinates: largest })) largest = p;
    }
    const kept = polygons.filter(
        (p) => p === largest || d3.geoDistance(d3.geoCentroid({ type: 'Polygon', coordinates: p }), lonLat) * 6371 < radiusKm,
    );
    return { type: 'Feature', geometry: { type: 'MultiPolygon', coordinates: kept }, properties: {} };
}

// Map from ISO 3166 numeric code to { geometry, contains(lonLat), distanceKm(lonLat), silhouette(latlng) }.
export function countryShapes() {
    const topology = require('world-atlas/countries-10m.json');
    const features = topojson.feature(topology, topology.objects.countries).features;
    // Some codes have several features (Australia and its Ashmore and Cartier Islands): join them.
    const polygonsById = new Map();
    for (const f of features) {
        if (!f.id || !f.geometry) continue;
        const g = fixWinding(f.geometry);
        const list = polygonsById.get(f.id) ?? [];
        list.push(...(g.type === 'Polygon' ? [g.coordinates] : g.coordinates));
        polygonsById.set(f.id, list);
    }
    const shapes = new Map();
    for (const [id, polygons] of polygonsById) {
        const geometry = { type: 'MultiPolygon', coordinates: polygons };
        const feature = { type: 'Feature', geometry, properties: {} };
        shapes.set(id, {
            geometry,
            contains: (lonLat) => d3.geoContains(feature, lonLat),
            distanceKm: (lonLat) => (d3.geoContains(feature, lonLat) ? 0 : distanceToEdgeKm(geometry, lonLat)),
            // The centroid of the largest polygon when it lies in that polygon, else null.
            mainPoint: () => {
                const main = mainLand(geometry, [0, 0], 0);
                const centroid = d3.geoCentroid(main);
                return d3.geoContains(main, centroid) ? centroid : null;
            },
            // The country alone, seen from above its own point, filling a 128 x 128 square. Land farther than
            // 3000 km from that point is left out (overseas departments, Alaska and Hawaii): with it the
            // main land would shrink to a dot.
            silhouette: ([lat, lon]) => {
                const feature = mainLand(geometry, [lon, lat]);
                const projection = d3.geoAzimuthalEqualArea().rotate([-lon, -lat]).fitExtent([[4, 4], [124, 124]], feature);
                const path = d3.geoPath(projection.precision(0.5)).digits(1)(feature);
                return `<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128"><path d="${path}" fill="#2f6f5e" stroke="#1d4a3e" stroke-width="1.5" stroke-linejoin="round"/></svg>`;
            },
        });
    }
    return shapes;
}
