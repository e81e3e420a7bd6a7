// Challenge codes through the page's query, in headless Chromium: ?challenge=CODE offers the code over the
// menu and says at once what is wrong with one that cannot be played; with ?autoplay=1 the bot plays the
// code's match, the same one the native build plays from it.
//
//   node tests/web/challenge.mjs --root build-web/src/app --native build/src/app/globerush
//
// The code is the native build's own: the onWarmup line of its day's match for a fixed date.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { BrowserCheck, parseArgs } from './harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const run = new BrowserCheck('web_challenge');
if (!args.native || !fs.existsSync(args.native)) run.stop(`the native globerush (--native) is missing: ${args.native}`);

// The day's match as the native build draws it, and its code.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'gr-web-challenge-'));
const events = path.join(scratch, 'day.jsonl');
const native = spawnSync(args.native, ['--headless', '--autoplay', '--daily', '--date', '2026-12-25', '--events', events,
  '--save-dir', path.join(scratch, 'save')], { encoding: 'utf8' });
if (native.status !== 0) run.stop(`the native run failed: ${native.stderr}`);
const warmups = fs.readFileSync(events, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l))
  .filter((e) => e.event === 'onWarmup');
fs.rmSync(scratch, { recursive: true, force: true });
const day = warmups[1];
const code = day.code;
// One character off (another one of the alphabet): the check character no longer matches.
const mistyped = code.slice(0, 3) + (code[3] === '7' ? '8' : '7') + code.slice(4);

await run.open(root);
const context = await run.phoneContext();

async function offered(query) {
  const page = await run.phonePage(context);
  await page.goto(`${run.url}?${query}`);
  await page.waitForFunction(() => window.Module && window.Module.frameCount > 10, null, { timeout: 60000 });
  const line = page.lines.find((l) => l.includes('Challenge code'));
  const problems = page.problems;
  await page.close();
  return { line, problems };
}

const good = await offered(`challenge=${code}`);
run.check('a good code is offered over the menu, ready to play', good.line && good.line.includes('ready to play'),
  good.line ?? 'no line');
const bad = await offered(`challenge=${mistyped}`);
run.check('a mistyped code says it is mistyped', bad.line && bad.line.includes('offered: mistyped'), bad.line ?? 'no line');
const foreign = await offered('challenge=HELLO');
run.check('a foreign code says it is no code', foreign.line && foreign.line.includes('not a Globe Rush code'),
  foreign.line ?? 'no line');
run.check('no console error', [...good.problems, ...bad.problems, ...foreign.problems].length === 0,
  [...good.problems, ...bad.problems, ...foreign.problems].join('; '));

// The bot plays the code's match in the page: the same draw as the native day's match.
const page = await run.phonePage(context);
await page.goto(`${run.url}?autoplay=1&seed=1&challenge=${code}&speed=60`);
await page.waitForFunction(() => window.Module && window.Module.autoplay, null, { timeout: 90000 });
const played = await page.evaluate(() => window.Module.autoplay);
const pageWarmups = played.events.split('\n').filter(Boolean).map((l) => JSON.parse(l)).filter((e) => e.event === 'onWarmup');
const strip = (e) => e && JSON.stringify({ ...e, frame: undefined, t: undefined });
run.check('the page plays the code\'s match', pageWarmups.length >= 2 && strip(pageWarmups[1]) === strip(day),
  pageWarmups.length >= 2 ? `${pageWarmups[1].code}, ${pageWarmups[1].targets.map((t) => t.name).join(' ')}` : 'no match');
await page.close();

await run.close();
run.finish();
