// The game on a phone in headless Chromium (540x960 CSS pixels, touch), played with the
// finger as a player would, then started again with the network cut.
//
//   node tests/web/phone.mjs --root build-web/src/app [--shots DIR]
//
// In order, on one page: it loads with its service worker in control, its loading bar filled by the data
// download from empty to exactly full (a gzipped download must not be measured against its compressed
// length), and the loading screen gone; the canvas takes no scroll, zoom, selection or long-press menu; a tap on
// Play starts a match; a second finger dragged while the first stays put turns nothing; the first finger
// dragged and held turns the globe (the traced yaw and pitch change, and the pixels around the player's
// marker change far more than while nobody touched); a cancelled touch stops the turning; the page hidden is
// the game's pause (no frame of play, sound suspended, the save copied out) and shown again its resume;
// the browser's back action closes an open popup (used: the page stays) and, with none open, leaves the page
// as a phone leaves the app. A browser without WebGL2 gets a readable message. Then, offline, the page loads again from the service worker, plays, and reads
// the save the first visit left. No console error all along. With --shots, phone-sized screenshots of the
// menu and of the match go there.

import fs from 'node:fs';
import path from 'node:path';

import { decodePng } from '../../tools/png.mjs';
import { BrowserCheck, parseArgs, readStored, saveFile } from './harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const shots = args.shots ? path.resolve(args.shots) : null;
const run = new BrowserCheck('web_phone');
if (shots) fs.mkdirSync(shots, { recursive: true });

// Where the menu's buttons are on a 540x960 page (CSS pixels).
const playButton = { x: 270, y: 738 };
const settingsButton = { x: 63, y: 110 };
// A spot on the globe, clear of the HUD, for the joystick's finger.
const globeSpot = { x: 270, y: 640 };

function traceLines(page) {
  return page.lines.filter((line) => line.startsWith('player:'));
}
function lastTrace(page) {
  const line = traceLines(page).at(-1);
  if (!line) return null;
  const field = (name) => {
    const words = line.split(' ');
    const at = words.indexOf(name);
    return at < 0 ? NaN : Number(words[at + 1]);
  };
  return { line, frame: field('frame'), pitch: field('pitch'), yaw: field('yaw'), x: field('marker'),
    y: Number(line.split(' ').at(-1)) };
}
function turned(a, b) {
  let yaw = Math.abs(b.yaw - a.yaw) % 360;
  if (yaw > 180) yaw = 360 - yaw;
  return Math.hypot(yaw, b.pitch - a.pitch);
}
// Waits until the trace has moved on by `count` lines (half a second of frames each).
async function nextTraces(page, count = 1) {
  const seen = traceLines(page).length;
  await page.waitForFunction(() => true);
  const deadline = Date.now() + 15000;
  while (traceLines(page).length < seen + count && Date.now() < deadline) await page.waitForTimeout(50);
  return lastTrace(page);
}

// The share of pixels that differ (any channel by more than 24) between two screenshots of one area.
function changedShare(a, b) {
  const p = decodePng(a), q = decodePng(b);
  let changed = 0;
  const total = p.width * p.height;
  for (let i = 0; i < total; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(p.pixels[i * p.channels + c] - q.pixels[i * q.channels + c]) > 24) {
        ++changed;
        break;
      }
    }
  }
  return changed / total;
}

// The coins, level and unlocks of a stored save.
function inventoryOf(text) {
  return text === null ? null : JSON.parse(text).inventory;
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}
async function tap(page, at) {
  await page.touchscreen.tap(at.x, at.y);
}
async function frames(page, n) {
  const now = await page.evaluate(() => window.Module.frameCount);
  await page.waitForFunction((target) => window.Module.frameCount >= target, now + n, { timeout: 20000 });
}
async function counts(page) {
  return page.evaluate(() => ({ ...(window.Module.inputEventCounts ?? {}) }));
}

// Loads the page and waits until it draws and its save folder has been read.
async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.frameCount >= 20 &&
    window.Module.persistentFolder && window.Module.persistentFolder.loaded, null, { timeout: 90000 });
}

await run.open(root);
try {
  // A pixel ratio of 1: SwiftShader draws four times fewer pixels, so the session takes seconds, not a
  // minute (web_smoke checks the canvas at a ratio of 2).
  const context = await run.phoneContext({ deviceScaleFactor: 1 });
  const page = await run.phonePage(context);
  const problems = page.problems;
  const url = `${run.url}?trace=1`;
  // What the loading screen is told while the data package downloads ("Downloading data... (x/y)").
  await page.addInitScript(() => {
    window.downloads = [];
    Object.defineProperty(window, 'Module', { configurable: true, set(module) {
      const setStatus = module.setStatus;
      module.setStatus = (text) => {
        const progress = /\((\d+)\/(\d+)\)/.exec(text);
        if (progress) window.downloads.push([Number(progress[1]), Number(progress[2])]);
        setStatus(text);
      };
      Object.defineProperty(window, 'Module', { value: module, writable: true, configurable: true });
    } });
  });
  await load(page, url);
  const downloads = await page.evaluate(() => window.downloads);
  const last = downloads.at(-1) ?? [0, 0];
  run.check('the loading bar fills with the data download, to exactly its end',
    downloads.length >= 2 && downloads.every(([got, of], i) => got <= of && (i === 0 || got >= downloads[i - 1][0])) &&
    last[0] === last[1] && last[1] === fs.statSync(path.join(root, 'globerush.data')).size,
    downloads.map(([got, of]) => `${(100 * got / of).toFixed(0)}%`).join(' '));
  run.check('the service worker controls the page', await page.evaluate(() => !!navigator.serviceWorker.controller));
  run.check('the loading screen is gone',
    await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'));
  if (shots) await page.screenshot({ path: path.join(shots, 'menu.png') });
  const gestures = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const style = getComputedStyle(canvas);
    const prevented = (type) => {
      const event = new MouseEvent(type, { bubbles: true, cancelable: true });
      canvas.dispatchEvent(event);
      return event.defaultPrevented;
    };
    return { touchAction: style.touchAction, userSelect: style.userSelect || style.webkitUserSelect,
      callout: style.webkitTouchCallout ?? 'none', overflow: getComputedStyle(document.body).overflow,
      scrollable: document.scrollingElement.scrollHeight > innerHeight,
      menu: prevented('contextmenu'), doubleTap: prevented('dblclick') };
  });
  run.check('no page scroll, zoom, selection or long-press menu on the canvas',
    gestures.touchAction === 'none' && gestures.userSelect === 'none' && gestures.callout === 'none' &&
    gestures.overflow === 'hidden' && !gestures.scrollable && gestures.menu && gestures.doubleTap,
    JSON.stringify(gestures));

  await tap(page, playButton);
  const deadline = Date.now() + 20000;
  while (!page.lines.some((line) => line.includes('Enter Game')) && Date.now() < deadline) await page.waitForTimeout(100);
  run.check('a tap on Play starts a match that reaches its first round',
    page.lines.some((line) => line.includes('Enter Game')));
  await nextTraces(page);

  // Nobody touches: what changes around the marker by itself (the figure's idle motion, spinning coins).
  const still = await nextTraces(page);
  const clipAround = (trace) => ({ x: trace.x - 60, y: trace.y - 40, width: 120, height: 120 });
  const clip = clipAround(still);
  const before = await page.screenshot({ clip });
  const idle = await nextTraces(page);
  const idleShot = await page.screenshot({ clip });
  const idleShare = changedShare(before, idleShot);

  const cdp = await context.newCDPSession(page);
  const first = { x: globeSpot.x, y: globeSpot.y, id: 1 };
  await touch(cdp, 'touchStart', [first]);
  await frames(page, 2);
  for (let i = 1; i <= 10; ++i) {
    await touch(cdp, 'touchMove', [first, { x: 100 + 12 * i, y: 300 + 20 * i, id: 2 }]);
    await page.waitForTimeout(30);
  }
  const secondFinger = await nextTraces(page);
  await touch(cdp, 'touchMove', [first]);  // the second finger lifts
  run.check('a second finger dragged while the first stays put does not turn the globe',
    turned(idle, secondFinger) < 1, `${turned(idle, secondFinger).toFixed(2)} degrees`);

  for (let i = 1; i <= 10; ++i) {
    await touch(cdp, 'touchMove', [{ ...first, x: first.x + 9 * i, y: first.y - 6 * i }]);
    await page.waitForTimeout(30);
  }
  const dragged = await nextTraces(page, 2);
  const dragShot = await page.screenshot({ clip });
  const dragShare = changedShare(idleShot, dragShot);
  const degrees = turned(secondFinger, dragged);
  run.check('the first finger dragged and held turns the globe (the trace says so)', degrees > 10,
    `${degrees.toFixed(1)} degrees; ${secondFinger.line} -> ${dragged.line}`);
  run.check('the pixels around the marker change as the globe turns under it',
    dragShare > 0.25 && dragShare > 3 * idleShare,
    `${(100 * dragShare).toFixed(0)} % of them changed, ${(100 * idleShare).toFixed(0)} % while nobody touched`);
  if (shots) await page.screenshot({ path: path.join(shots, 'match.png') });

  await touch(cdp, 'touchCancel', []);
  const cancelled = await nextTraces(page);
  const afterCancel = await nextTraces(page);
  run.check('a cancelled touch stops the turning', turned(cancelled, afterCancel) < 1,
    `${turned(cancelled, afterCancel).toFixed(2)} degrees in the second after`);
  const touches = await counts(page);
  // The tap on Play, then the two fingers.
  run.check('the fingers came as touches only, no mouse events',
    touches.touchBegin === 3 && !touches.mouseDown && !touches.mouseUp,
    JSON.stringify(touches));

  // Hidden: the page says so the way a browser does (document.hidden and its event).
  const syncsBefore = await page.evaluate(() => window.Module.persistentFolder.syncsDone);
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const tracesHidden = traceLines(page).length;
  await page.waitForTimeout(1500);
  const hidden = await page.evaluate(() => ({ audio: window.Module.audioContexts.map((c) => c.state),
    syncs: window.Module.persistentFolder.syncsDone, counts: window.Module.inputEventCounts }));
  run.check('hidden, the game stands still', traceLines(page).length === tracesHidden && hidden.counts.background === 1,
    `${traceLines(page).length - tracesHidden} trace lines while hidden`);
  run.check('hidden, the sound is suspended', hidden.audio.length === 1 && hidden.audio[0] === 'suspended',
    hidden.audio.join(','));
  run.check('hidden, the save is copied out to IndexedDB', hidden.syncs > syncsBefore,
    `${syncsBefore} -> ${hidden.syncs} syncs`);
  await setHidden(false);
  const resumed = await nextTraces(page);
  const audioBack = await page.waitForFunction(() => window.Module.audioContexts[0].state === 'running', null,
    { timeout: 5000 }).then(() => 'running').catch(() => page.evaluate(() => window.Module.audioContexts[0].state));
  run.check('shown again, the game and its sound go on', resumed.frame > cancelled.frame && audioBack === 'running',
    `frame ${resumed.frame}, sound ${audioBack}`);

  await page.close();

  // A new page at the menu, the settings popup open: the back action closes it. (A page of its own: going
  // back from a reloaded one would land on the entries of the earlier load, at the same address.)
  const menu = await run.phonePage(context);
  await load(menu, url);
  const stored = await readStored(menu, saveFile);
  await tap(menu, settingsButton);
  await frames(menu, 30);
  const settingsShot = await menu.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, 'settings.png'), settingsShot);
  await menu.goBack({ timeout: 2000 }).catch(() => null);
  await menu.waitForFunction(() => (window.Module.inputEventCounts?.back ?? 0) >= 1, null, { timeout: 10000 });
  await frames(menu, 60);  // the popup's hide animation played out
  const closedShot = await menu.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, 'settings-closed.png'), closedShot);
  const popupGone = changedShare(settingsShot, closedShot);
  run.check('the back action closes the open popup, and the page stays', menu.url() === url && popupGone > 0.05,
    `${(100 * popupGone).toFixed(0)} % of the screen changed, at ${menu.url()}`);
  await menu.goBack({ timeout: 2000 }).catch(() => null);
  await menu.waitForURL((address) => address.href !== url, { timeout: 10000 }).catch(() => null);
  run.check('with nothing left to close, the back action leaves the page', menu.url() !== url, menu.url());
  problems.push(...menu.problems);
  await menu.close();

  // A browser without WebGL2: a message a player can read, and the game is not even downloaded.
  const old = await run.phonePage(context);
  const gameRequests = [];
  old.on('request', (request) => { if (/globerush\.(js|wasm|data)$/.test(request.url())) gameRequests.push(request.url()); });
  await old.addInitScript(() => { delete window.WebGL2RenderingContext; });
  await old.goto(url);
  const message = await old.waitForFunction(() => {
    const status = document.getElementById('status');
    return status.className === 'error' && getComputedStyle(status).display !== 'none' && status.textContent;
  }, null, { timeout: 10000 }).then((handle) => handle.jsonValue()).catch(() => null);
  await old.waitForTimeout(500);
  run.check('without WebGL2 the page says so and does not start the game',
    /no WebGL2/.test(message ?? '') && gameRequests.length === 0, `${message}; ${gameRequests.length} game files asked for`);
  await old.close();

  // The network cut: the page, the game and its data come from the service worker's cache.
  await context.setOffline(true);
  const offline = await run.phonePage(context);
  await load(offline, url);
  await frames(offline, 30);
  run.check('offline, the game starts again and plays', await offline.evaluate(() => window.Module.frameCount >= 50));
  run.check('offline, it reads the save the last visit left',
    offline.lines.some((line) => line.includes(`Loading ${saveFile}`)) && stored !== null &&
    JSON.stringify(inventoryOf(await readStored(offline, saveFile))) === JSON.stringify(inventoryOf(stored)),
    offline.lines.filter((line) => /Loading|saved data/i.test(line)).join(' | '));
  problems.push(...offline.problems);

  run.check('no error on the pages', problems.length === 0, problems.join(' | '));
} catch (error) {
  run.check('the phone session ran', false, error.stack);
} finally {
  await run.close();
}
run.finish();
