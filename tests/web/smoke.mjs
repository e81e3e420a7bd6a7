// Loads the web build in headless Chromium and looks at what it shows.
//
//   node tests/web/smoke.mjs --root build-web/src/app --checker build/tests/visual/gr_game_shot_check \
//        [--out web-smoke.png] [--frames 30]
//
// Serves the build on a loopback port, opens it at a phone's size (540x960 CSS pixels, pixel ratio 2, touch),
// waits for frames, then checks: the canvas honours the pixel ratio, the loading line is gone, the picture is
// right (the native screenshot checker judges it), the game's sound device is the page's audio context and
// runs after a tap, one tap is one touch and no mouse click, a click and a key press arrive once each, Enter
// starts a match, a landscape page gets a portrait canvas, the game reads the language of the (French)
// browser, and the page logged no error.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => {
    if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
    return pairs;
  }, []),
);
const root = path.resolve(args.root ?? 'build-web/src/app');
const checker = args.checker;
const out = path.resolve(args.out ?? 'web-smoke.png');
const framesWanted = Number(args.frames ?? 30);
const viewport = { width: 540, height: 960 };
const pixelRatio = 2;

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
function finish() {
  const failed = results.filter((r) => !r.ok).length;
  console.log(`web_smoke: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
function stop(message) {
  console.error(`web_smoke: ${message}`);
  process.exit(1);
}

for (const file of ['index.html', 'globerush.js', 'globerush.wasm']) {
  if (!fs.existsSync(path.join(root, file))) {
    stop(`${path.join(root, file)} is missing. Build the web version first (./test does it, or:` +
      ` NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web && cmake --build build-web).`);
  }
}
if (!checker || !fs.existsSync(checker)) stop(`the screenshot checker (--checker) is missing: ${checker}`);

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  stop('playwright-core is not installed: run `PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci` at the repository root.');
}

function findBrowser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}
const executablePath = findBrowser();
if (!executablePath) stop('no chromium on PATH (set CHROMIUM to the browser to use)');

// A tiny static server: the build folder only, with the types browsers insist on (wasm streaming).
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const server = http.createServer((request, response) => {
  const urlPath = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.resolve(root, '.' + (urlPath === '/' ? '/index.html' : urlPath));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404).end('not found');
    return;
  }
  response.writeHead(200, {
    'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
    'Cache-Control': 'no-store',
  });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
  ],
});
const problems = [];
try {
  // A French browser: the game must read its language from the page.
  const context = await browser.newContext({ viewport, deviceScaleFactor: pixelRatio, hasTouch: true,
    locale: 'fr-FR' });
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (message) => {
    consoleLines.push(message.text());
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()} for ${response.url()}`);
  });

  await page.goto(url);
  try {
    // Stop waiting as soon as the page shows an error.
    await page.waitForFunction(
      (n) => (window.Module && window.Module.frameCount >= n) ||
        document.getElementById('status')?.className === 'error',
      framesWanted, { timeout: 90000 });
    const frames = await page.evaluate(() => window.Module.frameCount);
    if (frames < framesWanted) throw new Error('stopped');
    check(`draws ${framesWanted} frames`, true);
    const started = consoleLines.find((line) => line.includes('Globe Rush on'));
    check('the device language is the browser\'s', /device language French$/.test(started ?? ''),
      started ?? 'no start line');
  } catch {
    const frames = await page.evaluate(() => window.Module && window.Module.frameCount);
    const status = await page.evaluate(() => document.getElementById('status')?.textContent);
    check(`draws ${framesWanted} frames`, false, `frame count ${frames}, status "${status}"`);
    for (const problem of problems) console.log(`  ${problem}`);
    finish();
  }

  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height };
  });
  check('the canvas has the CSS size times the pixel ratio',
    canvas.width === viewport.width * pixelRatio && canvas.height === viewport.height * pixelRatio,
    `${canvas.width}x${canvas.height}`);

  const statusShown = await page.evaluate(() => {
    const s = document.getElementById('status');
    return s && getComputedStyle(s).display !== 'none' ? s.textContent : '';
  });
  check('the loading line is gone', statusShown === '', statusShown);

  const shot = await page.locator('#canvas').screenshot({ path: out });
  check('canvas screenshot taken', shot.length > 0, out);
  const judged = spawnSync(checker, [out], { encoding: 'utf8' });
  process.stdout.write(judged.stdout ?? '');
  process.stderr.write(judged.stderr ?? '');
  check('the picture shows the globe in the sky', judged.status === 0);

  // The game's OpenAL opened a Web Audio context (no "No sound device" warning).
  const audioContexts = await page.evaluate(() => window.Module.audioContexts.length);
  check('the game has a sound device (one audio context)', audioContexts === 1, `${audioContexts} contexts`);
  check('no sound-device warning', !consoleLines.some((line) => line.includes('No sound device')));

  // Emscripten's GLFW makes a tap into a mouse click, and the browser adds its own: a tap must stay a tap.
  await page.touchscreen.tap(viewport.width / 2, viewport.height / 3);
  await page.waitForFunction(() => window.Module.inputEventCounts?.touchEnd >= 1, null, { timeout: 10000 })
    .catch(() => {});
  const after = await page.evaluate(() => window.Module.frameCount);
  await page.waitForFunction((n) => window.Module.frameCount >= n + 5, after, { timeout: 10000 });
  const counts = await page.evaluate(() => window.Module.inputEventCounts ?? {});
  const audioState = await page.waitForFunction(() => window.Module.audioContexts[0]?.state === 'running' &&
    'running', null, { timeout: 5000 }).then((handle) => handle.jsonValue())
    .catch(() => page.evaluate(() => window.Module.audioContexts[0]?.state));
  check('after a tap the sound runs', audioState === 'running', `audio context ${audioState}`);
  check('one tap is one touch begin and one touch end, with no mouse click',
    counts.touchBegin === 1 && counts.touchEnd === 1 && !counts.mouseDown && !counts.mouseUp,
    JSON.stringify(counts));

  // The mouse and keys come through Emscripten's GLFW.
  await page.mouse.click(viewport.width / 2, viewport.height / 2);
  const clicks = await page.waitForFunction(() => window.Module.inputEventCounts?.mouseUp && window.Module.inputEventCounts,
    null, { timeout: 10000 }).then((handle) => handle.jsonValue()).catch(() => ({}));
  check('a click is one mouse down and one mouse up', clicks.mouseDown === 1 && clicks.mouseUp === 1,
    JSON.stringify(clicks));

  await page.keyboard.press('KeyA');
  const keys = await page.waitForFunction(() => window.Module.inputEventCounts?.keyDown, null, { timeout: 10000 })
    .then((handle) => handle.jsonValue()).catch(() => 0);
  check('a key press reaches the game once', keys === 1, `key downs: ${keys}`);

  // The page runs the application: Enter is the menu's play, and the match it starts reaches its first
  // round (the game logs "Enter Game" once the rivals have shown up).
  await page.keyboard.press('Enter');
  const deadline = Date.now() + 20000;
  while (!consoleLines.some((line) => line.includes('Enter Game')) && Date.now() < deadline)
    await page.waitForTimeout(100);
  check('Enter starts a match that reaches its first round',
    consoleLines.some((line) => line.includes('Enter Game')));

  // A landscape window: the canvas becomes a 9:16 column of the full height, resized by the page's resize
  // event, still honouring the pixel ratio.
  await page.setViewportSize({ width: 1280, height: 720 });
  const resized = await page.waitForFunction(() => {
    const c = document.getElementById('canvas');
    return c.height === 1440 ? { width: c.width, height: c.height } : null;
  }, null, { timeout: 10000 }).then((handle) => handle.jsonValue()).catch(() => null);
  check('a landscape page gets a portrait canvas of its full height', resized?.width === 810,
    JSON.stringify(resized));

  check('no error on the page', problems.length === 0, problems.join(' | '));
} finally {
  await browser.close();
  server.close();
}
finish();
