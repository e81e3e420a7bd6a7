// The daily result on the clipboard, in headless Chromium: a browser whose IndexedDB holds the statistics
// of a day's match (stats.json, as the game writes it), a tap on the main menu's Daily and one on the
// popup's Share, and the clipboard (navigator.clipboard) holds the spoiler-free result: the day, the place
// and one coloured square per round by distance band.
//
//   node tests/web/daily_share.mjs --root build-web/src/app

import path from 'node:path';

import { BrowserCheck, parseArgs, persistentFolder, readStored } from './harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const run = new BrowserCheck('web_daily_share');
// Where the buttons are on a 540 x 960 phone (the same layout as the window's 540 x 960).
const dailyButton = { x: 72, y: 512 };
const shareButton = { x: 382, y: 695 };
const statsFile = `${persistentFolder}/stats.json`;
const stats = { played: 3, won: 1, currentStreak: 0, bestStreak: 1, lastPlayedDay: '2026-12-24', lastWonDay: '2026-12-22',
  distanceSumKm: 2400, guesses: 8, ranks: [1, 2], last: { day: '2026-12-24', rank: 2, won: false, bands: [1, 2, 4] } };
const expected = 'Globe Rush daily 2026-12-24: #2\n\u{1F7E6}\u{1F7E8}\u{1F7E5}';

// Puts a new file into the page's IDBFS database (IndexedDB is per origin: from inside the page).
async function putStored(page, file, text) {
  return page.evaluate(([db, key, value]) => new Promise((resolve, reject) => {
    const open = indexedDB.open(db);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644,
        contents: new TextEncoder().encode(value) }, key);
      transaction.oncomplete = () => { open.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), [persistentFolder, file, text]);
}

const { url } = await run.open(root);
const context = await run.phoneContext();
await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });

// A first visit makes the database; the statistics go in with the page closed.
const first = await run.phonePage(context);
await first.goto(url);
await first.waitForFunction(() => window.Module && window.Module.frameCount > 30, null, { timeout: 60000 });
let save = null;
for (let i = 0; i < 50 && save === null; ++i) {
  save = await readStored(first, `${persistentFolder}/SavedData.json`);
  if (save === null) await new Promise((resolve) => setTimeout(resolve, 100));
}
run.check('the first visit saved', save !== null);
const blank = await first.context().newPage();
await first.close();
await blank.goto(`${url}manifest.webmanifest`).catch(() => {});
await putStored(blank, statsFile, JSON.stringify(stats));
await blank.close();

const page = await run.phonePage(context);
await page.goto(url);
await page.waitForFunction(() => window.Module && window.Module.frameCount > 90, null, { timeout: 60000 });
await page.touchscreen.tap(dailyButton.x, dailyButton.y);
await page.waitForFunction((n) => window.Module.frameCount > n, 150, { timeout: 20000 });
await page.touchscreen.tap(shareButton.x, shareButton.y);
await page.waitForFunction(() => window.Module.clipboardText !== undefined, null, { timeout: 20000 }).catch(() => {});
const asked = await page.evaluate(() => window.Module.clipboardText ?? null);
const held = await page.evaluate(() => navigator.clipboard.readText().catch((e) => `(unreadable: ${e.message})`));
run.check('Share asks the page to copy the result', asked === expected, JSON.stringify(asked));
run.check('the clipboard holds it', held === expected, JSON.stringify(held));
run.check('no console error', page.problems.length === 0, page.problems.join('; '));
await page.close();

await run.close();
run.finish();
