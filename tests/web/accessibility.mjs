// The accessibility panel in the page, in headless Chromium on a phone: the text size and the reduced-motion
// switch, pressed with the finger, are in the preferences the page keeps in IndexedDB, and after a reload
// the game starts with them (it says so in its log when they differ from the defaults).
//
//   node tests/web/accessibility.mjs --root build-web/src/app

import path from 'node:path';

import { BrowserCheck, parseArgs, persistentFolder, readStored } from './harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const run = new BrowserCheck('web_accessibility');
// Where things are on a 540 x 960 phone (the reference layout at half size).
const settingsButton = { x: 63, y: 110 };
const accessibilityButton = { x: 270, y: 647 };  // the settings card's last row
const textSizeRow = { x: 270, y: 347 };          // the accessibility panel's second row
const reduceMotionRow = { x: 270, y: 447 };      // its third
const closeButton = { x: 270, y: 762 };          // the panel's Back, then the card's Close, at one spot

async function frames(page, n) {
  const now = await page.evaluate(() => window.Module.frameCount);
  await page.waitForFunction((target) => window.Module.frameCount >= target, now + n, { timeout: 30000 });
}

async function loaded(page) {
  await page.waitForFunction(() => window.Module && window.Module.frameCount >= 20 &&
    window.Module.persistentFolder && window.Module.persistentFolder.loaded, null, { timeout: 90000 });
}

const started = (page) => page.lines.find((line) => line.includes('Accessibility: text at'));

await run.open(root);
try {
  const context = await run.phoneContext({ deviceScaleFactor: 1 });
  const page = await run.phonePage(context);
  await page.goto(run.url);
  await loaded(page);
  run.check('a fresh page starts at the default size and motion, saying nothing of them', !started(page),
    started(page) ?? '');
  // 100 -> 125 -> 150 %, then reduced motion on.
  for (const at of [settingsButton, accessibilityButton, textSizeRow, textSizeRow, reduceMotionRow,
    closeButton, closeButton]) {
    await page.touchscreen.tap(at.x, at.y);
    await frames(page, 40);  // each popup's show and hide played out
  }
  const stored = (text) => { try { const p = JSON.parse(text); return [p.textSize, p.reduceMotion]; } catch { return []; } };
  let prefs = null;
  for (let i = 0; i < 50 && stored(prefs).join() !== '150,1'; ++i) {
    prefs = await readStored(page, `${persistentFolder}/prefs.json`);
    await page.waitForTimeout(100);
  }
  run.check('the choices are stored in the preferences the page keeps in IndexedDB',
    stored(prefs).join() === '150,1', (prefs ?? '(no prefs.json)').replace(/\s+/g, ' '));

  page.lines.length = 0;
  await page.reload();
  await loaded(page);
  run.check('after a reload the game starts with them', started(page)?.includes('text at 150 %, reduced motion on'),
    started(page) ?? '(nothing said)');
  run.check('no console error', page.problems.length === 0, page.problems.join('; '));
  await page.close();
} finally {
  await run.close();
}
run.finish();
