// The installable app's own files, without a browser: the manifest says what an installed app needs (a
// name, a portrait standalone window, a start address inside its scope) and its icons are there at the
// sizes it declares; every file the service worker keeps at install is one the page ships.
//
//   node --test tests/web/manifest_test.mjs

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { decodePng } from '../../tools/png.mjs';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web');
const manifest = JSON.parse(fs.readFileSync(path.join(web, 'manifest.webmanifest'), 'utf8'));

test('the manifest makes a portrait, standalone app named Globe Rush', () => {
  assert.equal(manifest.name, 'Globe Rush');
  assert.ok(manifest.short_name && manifest.short_name.length <= 12, 'a short name that fits under an icon');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  const scope = new URL(manifest.scope, 'https://example.org/game/');
  const start = new URL(manifest.start_url, 'https://example.org/game/');
  assert.ok(start.href.startsWith(scope.href), 'the start address is inside the scope');
  for (const colour of [manifest.background_color, manifest.theme_color]) assert.match(colour, /^#[0-9a-f]{6}$/i);
});

test('every icon is there, square, at the size it declares; 192 and 512 for installing', () => {
  const sizes = new Set();
  for (const icon of manifest.icons) {
    const file = path.join(web, icon.src);
    assert.ok(fs.existsSync(file), icon.src);
    const png = decodePng(fs.readFileSync(file));
    assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    assert.equal(icon.type, 'image/png', icon.src);
    sizes.add(icon.sizes);
  }
  assert.ok(sizes.has('192x192') && sizes.has('512x512'), [...sizes].join(' '));
});

test('the service worker keeps, at install, only files the page ships', () => {
  const source = fs.readFileSync(path.join(web, 'sw.js'), 'utf8');
  const shell = JSON.parse(/const SHELL = (\[[^\]]*\]);/.exec(source)[1].replace(/'/g, '"'));
  assert.ok(shell.length > 0);
  for (const entry of shell) {
    const file = entry === './' ? 'index.html' : entry;
    assert.ok(fs.existsSync(path.join(web, file)), entry);
  }
  // The page links the manifest and the icon it shows while loading.
  const page = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
  for (const [, href] of page.matchAll(/(?:href|src)="((?:icons\/)?[\w.-]+\.(?:webmanifest|png))"/g))
    assert.ok(fs.existsSync(path.join(web, href)), href);
});
