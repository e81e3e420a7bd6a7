// The player's save on IndexedDB, in headless Chromium: what the game writes reaches IndexedDB, and the
// coins an earlier visit left there are what the game starts from after a reload.
//
//   node tests/web/save_reload.mjs --root build-web/src/app
//
// Visit 1, a new browser profile: the game starts with fresh data and saves it; the saved record must
// reach IndexedDB (the page copies the folder out after each save). Between the visits, with the page
// closed, the stored record is given 4321 coins, as a visit that won them would have left it. Visit 2: the
// game must find that file when it first reads its save (it is loaded from IndexedDB before main() runs;
// read too early, the game would start with fresh data and save 0 coins over it), and once its start-up
// writes are copied out the stored coins are still 4321. No console error on either visit.

import fs from 'node:fs';
import path from 'node:path';

import { createServer } from '../../tools/serve-web.mjs';

import { persistentFolder, readStored, writeStored } from './harness.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => {
    if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
    return pairs;
  }, []),
);
const root = path.resolve(args.root ?? 'build-web/src/app');
const folder = persistentFolder;
const saveFile = `${folder}/SavedData.json`;
const coinsLeft = 4321;
const currencyKey = { type: 0, id: '' };  // the coins' key in the saved inventory

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
function stop(message) {
  console.error(`web_save_reload: ${message}`);
  process.exit(1);
}

for (const file of ['index.html', 'globerush.js', 'globerush.wasm']) {
  if (!fs.existsSync(path.join(root, file))) stop(`${path.join(root, file)} is missing: build the web version first`);
}
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  stop('playwright-core is not installed: run `PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci` at the repository root.');
}
const executablePath = process.env.CHROMIUM ??
  ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((candidate) => fs.existsSync(candidate));
if (!executablePath) stop('no chromium found (apt-get install chromium, or set CHROMIUM)');

function coinsIn(text) {
  const inventory = JSON.parse(text).inventory;
  const at = inventory.keys.findIndex((k) => k.type === currencyKey.type && k.id === currencyKey.id);
  return at < 0 ? 0 : inventory.values[at];
}
function withCoins(text, coins) {
  const record = JSON.parse(text);
  const at = record.inventory.keys.findIndex((k) => k.type === currencyKey.type && k.id === currencyKey.id);
  if (at < 0) {
    record.inventory.keys.push(currencyKey);
    record.inventory.values.push(coins);
  } else {
    record.inventory.values[at] = coins;
  }
  return JSON.stringify(record);
}

// Loads the page and waits until it draws and every file it wrote so far is on IndexedDB.
async function visit(page, lines, label) {
  lines.length = 0;
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.frameCount >= 20, null, { timeout: 90000 });
  const settled = await page.waitForFunction(() => {
    const f = window.Module.persistentFolder;
    return f && f.loaded && !f.syncing && f.timer === null && f.syncsDone >= 1 && f;
  }, null, { timeout: 20000 }).then((handle) => handle.jsonValue()).catch(() => null);
  check(`${label}: the folder is loaded and its writes are on IndexedDB`, settled !== null,
    JSON.stringify(await page.evaluate(() => window.Module.persistentFolder)));
}

const server = createServer(root);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const problems = [];
try {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2,
    hasTouch: true });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => {
    lines.push(message.text());
    // Failed requests are judged by their address below.
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource'))
      problems.push(`console: ${message.text()}`);
  });
  // The browser asks for /favicon.ico when it shows a file as text: the only miss allowed.
  page.on('response', (response) => {
    if (response.status() >= 400 && new URL(response.url()).pathname !== '/favicon.ico')
      problems.push(`HTTP ${response.status()} for ${response.url()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));

  await visit(page, lines, 'first visit');
  check('first visit: a new profile starts with fresh data', lines.some((l) => l.includes('No saved data yet')));
  const first = await readStored(page, saveFile);
  check('first visit: the game\'s save reached IndexedDB', first !== null && coinsIn(first) === 0,
    first === null ? 'no stored save' : `${coinsIn(first)} coins stored`);
  if (first === null) throw new Error('nothing to reload');

  // The game is gone while the stored record changes, so nothing writes over it: a file of the same origin
  // shown as text, where IndexedDB is the game's.
  await page.goto(`${url}globerush.js`);
  await writeStored(page, saveFile, withCoins(first, coinsLeft));
  check('between visits: the stored record holds the coins', coinsIn(await readStored(page, saveFile)) === coinsLeft);

  await visit(page, lines, 'second visit');
  check('second visit: the game found the stored save when it first read it',
    lines.some((l) => l.includes(`Loading ${saveFile}`)) && !lines.some((l) => l.includes('No saved data yet')),
    lines.filter((l) => /Loading|saved data/i.test(l)).join(' | '));
  const second = await readStored(page, saveFile);
  // At least: the game can gain a coin at the menu before any match (seen here: 4322, on a slow run). A save
  // started afresh would hold next to nothing.
  check(`second visit: the stored coins are still ${coinsLeft} or more`,
    second !== null && coinsIn(second) >= coinsLeft && coinsIn(second) < coinsLeft + 100,
    second === null ? 'no stored save' : `${coinsIn(second)} coins stored`);

  // A tab closed right after a save: the copy to IndexedDB starts inside the pagehide notice (the one the
  // save asked for would wait for a later tick that a closing tab may never run), and what it copies is
  // there when the game's address is opened again.
  const probe = `${folder}/closed-right-after.txt`;
  const during = await page.evaluate((file) => {
    FS.writeFile(file, 'kept');
    window.Module.persistentFolder.requestSync();  // what the game's durable writer does after a file
    const before = window.Module.persistentFolder.syncing;
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    return { before, after: window.Module.persistentFolder.syncing };
  }, probe);
  check('a save just before pagehide starts its copy inside the notice', !during.before && during.after,
    JSON.stringify(during));
  await page.close();
  const again = await context.newPage();
  await again.goto(`${url}globerush.js`);
  const kept = await readStored(again, probe);
  check('the tab closed right after the save: the file is on IndexedDB', kept === 'kept', String(kept));

  check('no error on the page', problems.length === 0, problems.join(' | '));
} catch (error) {
  check('the visits ran', false, error.message);
} finally {
  await browser.close();
  server.close();
}
const failed = results.filter((r) => !r.ok).length;
console.log(`web_save_reload: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
