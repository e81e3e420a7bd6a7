// Guide me in the page, in headless Chromium on a phone: with ?guide=1 a round plays the guide's tone
// through Web Audio at the pitch the game set (the buffer source's playbackRate, which the page's OpenAL
// takes from AL_PITCH), the pitch moves when the finger turns the globe, and each tone asks
// navigator.vibrate for a short pulse. Without it, the same round plays no such tone. Switched on with the
// finger on the settings' accessibility panel, it is in the stored preferences and still on after a reload.
//
//   node tests/web/guide.mjs --root build-web/src/app

import path from 'node:path';

import { BrowserCheck, parseArgs, persistentFolder, readStored } from './harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const run = new BrowserCheck('web_guide');
// Where things are on a 540 x 960 phone (the reference layout at half size).
const playButton = { x: 270, y: 738 };
const globeSpot = { x: 270, y: 640 };
const settingsButton = { x: 63, y: 110 };
const accessibilityButton = { x: 270, y: 647 };  // the settings card's last row
const guideMeRow = { x: 270, y: 547 };           // the accessibility panel's fourth row
const closeButton = { x: 270, y: 762 };          // the panel's Back, then the card's Close, at one spot
// The guide's clip is the game's only sound of 0.1 s (2205 frames at 22050 Hz).
const isGuideTone = (source) => Math.abs(source.duration - 0.1) < 0.002;
const kSmallVibrationMs = 25;

// What the page asks of Web Audio and of the vibrator, recorded from before the game loads.
async function recordOutputs(page) {
  await page.addInitScript(() => {
    window.heard = [];
    window.vibrations = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...rest) {
      window.heard.push({ rate: this.playbackRate.value, duration: this.buffer ? this.buffer.duration : 0,
        frame: window.Module ? window.Module.frameCount : -1 });
      return start.apply(this, rest);
    };
    Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true,
      value(pattern) { window.vibrations.push(pattern); return true; } });
  });
}

async function frames(page, n) {
  const now = await page.evaluate(() => window.Module.frameCount);
  await page.waitForFunction((target) => window.Module.frameCount >= target, now + n, { timeout: 30000 });
}

async function loaded(page) {
  await page.waitForFunction(() => window.Module && window.Module.frameCount >= 20 &&
    window.Module.persistentFolder && window.Module.persistentFolder.loaded, null, { timeout: 90000 });
}

// Loads the page with the query (or reloads `reuse`), taps Play and waits for the first round;
// { page, tones() }.
async function playRound(context, query, reuse = null) {
  const page = reuse ?? await run.phonePage(context);
  if (reuse) {
    page.lines.length = 0;
    await page.reload();
  } else {
    await recordOutputs(page);
    await page.goto(`${run.url}${query}`);
  }
  await loaded(page);
  await page.touchscreen.tap(playButton.x, playButton.y);
  const deadline = Date.now() + 20000;
  while (!page.lines.some((line) => line.includes('Enter Game')) && Date.now() < deadline) await page.waitForTimeout(100);
  run.check(`${query || 'no query'}: a tap on Play reaches the first round`,
    page.lines.some((line) => line.includes('Enter Game')));
  const tones = async () => (await page.evaluate(() => window.heard)).filter(isGuideTone);
  return { page, tones };
}

await run.open(root);
try {
  const context = await run.phoneContext({ deviceScaleFactor: 1 });

  const { page, tones } = await playRound(context, '?guide=1');
  await frames(page, 150);
  const still = await tones();
  run.check('the guide\'s tone plays again and again while the round waits', still.length >= 3,
    `${still.length} tones in 150 frames`);
  const rates = still.map((t) => t.rate);
  run.check('each at a pitch of the guide\'s range, as the game set it (not the clip\'s own 1)',
    rates.every((r) => r >= 0.5 && r <= 2.0) && rates.some((r) => Math.abs(r - 1) > 1e-3),
    rates.map((r) => r.toFixed(3)).join(' '));
  run.check('a marker that stays put keeps one pitch', new Set(rates.map((r) => r.toFixed(4))).size === 1);

  // The finger turns the globe: the marker's distance to the target, and so the pitch, changes.
  const cdp = await context.newCDPSession(page);
  const finger = { x: globeSpot.x, y: globeSpot.y, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
  for (let i = 1; i <= 40; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: [{ ...finger, x: finger.x + 4 * Math.min(i, 20), y: finger.y - 3 * Math.min(i, 20) }] });
    await page.waitForTimeout(50);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 30);
  const moved = (await tones()).slice(still.length).map((t) => t.rate);
  run.check('turning the globe changes the pitch',
    moved.length >= 2 && moved.some((r) => Math.abs(r - rates[0]) > 1e-3) && moved.every((r) => r >= 0.5 && r <= 2.0),
    moved.map((r) => r.toFixed(3)).join(' '));

  const all = await tones();
  const pulses = (await page.evaluate(() => window.vibrations)).filter((v) => v === kSmallVibrationMs);
  // The tap on Play is the gesture the browser asks for before it vibrates, so every tone has its pulse.
  run.check('each tone comes with a short pulse of navigator.vibrate', pulses.length >= all.length - 1,
    `${pulses.length} pulses of ${kSmallVibrationMs} ms for ${all.length} tones`);
  run.check('no console error', page.problems.length === 0, page.problems.join('; '));
  await page.close();

  const plain = await playRound(context, '');
  await frames(plain.page, 150);
  const none = await plain.tones();
  const sounds = await plain.page.evaluate(() => window.heard.length);
  run.check('without ?guide=1 the round plays no guide tone', none.length === 0 && sounds > 0,
    `${none.length} guide tones among ${sounds} sounds`);
  await plain.page.close();

  // The switch on the accessibility panel, pressed with the finger; then the page loaded again.
  const menu = await run.phonePage(context);
  await recordOutputs(menu);
  await menu.goto(run.url);
  await loaded(menu);
  for (const at of [settingsButton, accessibilityButton, guideMeRow, closeButton, closeButton]) {
    await menu.touchscreen.tap(at.x, at.y);
    await frames(menu, 40);  // each popup's show and hide played out
  }
  const stored = (text) => { try { return JSON.parse(text).guideMe; } catch { return undefined; } };
  let prefs = null;
  for (let i = 0; i < 50 && stored(prefs) !== 1; ++i) {
    prefs = await readStored(menu, `${persistentFolder}/prefs.json`);
    await menu.waitForTimeout(100);
  }
  run.check('the switch is stored in the preferences the page keeps in IndexedDB', stored(prefs) === 1,
    (prefs ?? '(no prefs.json)').replace(/\s+/g, ' '));
  const again = await playRound(context, '', menu);
  await frames(again.page, 150);
  const heardAgain = await again.tones();
  run.check('after a reload the round is guided, without the query', heardAgain.length >= 3,
    `${heardAgain.length} guide tones`);
  await again.page.close();
} finally {
  await run.close();
}
run.finish();
