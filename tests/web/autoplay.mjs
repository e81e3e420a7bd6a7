// A whole match played by the autoplayer in headless Chromium (?autoplay=1&seed=S), drawn while it plays,
// checked by the rule check of the native scenario tests (gr_event_log_check), and the haptics it asks for.
//
//   node tests/web/autoplay.mjs --root build-web/src/app --checker build/tests/match/gr_event_log_check \
//        [--out DIR] [--seed S]
//
// The page's navigator.vibrate is replaced by one that records, on a page the player has touched: the
// match's vibrations must reach it with the Android lengths (25, 100, 300 ms); before any gesture, none
// (Chrome would refuse them and log an intervention each time). A second page has no navigator.vibrate at all (iOS): the match
// must play the same. The event log must follow every rule; the same log with one score changed must not
// (the check can fail). The cohort is the one without the rewarded-video power-up, whose chance-drawn
// pickups the rule check does not model.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { BrowserCheck, parseArgs } from './harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const checker = args.checker;
const out = path.resolve(args.out ?? '.');
const seed = Number(args.seed ?? 4);
const androidLengths = new Set([25, 100, 300]);
// Game frames per drawn frame: fast enough for a test, still drawn all along.
const speed = 60;

const run = new BrowserCheck('web_autoplay');
if (!checker || !fs.existsSync(checker)) run.stop(`the rule check (--checker) is missing: ${checker}`);
fs.mkdirSync(out, { recursive: true });

function checkLog(file) {
  const result = spawnSync(checker, [file], { encoding: 'utf8' });
  return { status: result.status, output: (result.stdout ?? '') + (result.stderr ?? '') };
}

async function autoplay(context, vibrate, pace = speed) {
  const page = await run.phonePage(context);
  await page.addInitScript((mode) => {
    window.vibrations = [];
    if (mode === 'none') {
      delete Navigator.prototype.vibrate;
      return;
    }
    Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true, value: (pattern) => {
      window.vibrations.push(pattern);
      return true;
    } });
    // 'touched': a player who has tapped the page; 'untouched': no gesture yet. (Said outright: a page that
    // playwright opens counts as activated already.)
    Object.defineProperty(Navigator.prototype, 'userActivation', { configurable: true,
      get: () => ({ hasBeenActive: mode === 'touched', isActive: false }) });
  }, vibrate);
  // What the page said of its progress at each animation frame: did it ever show the final battle?
  await page.addInitScript(() => {
    window.progressSeen = { frames: 0, battle: false };
    const look = () => {
      const progress = window.Module && window.Module.autoplayProgress;
      if (progress) {
        window.progressSeen.frames = Math.max(window.progressSeen.frames, progress.frames);
        window.progressSeen.battle ||= progress.battle;
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(`${run.url}?autoplay=1&seed=${seed}&cohort=NoRewardedPowerUp&speed=${pace}`);
  await page.waitForFunction(() => window.Module && window.Module.autoplay, null, { timeout: 90000 });
  const result = await page.evaluate(() => ({ ...window.Module.autoplay, vibrations: window.vibrations,
    shown: document.getElementById('status').textContent, hasVibrate: 'vibrate' in navigator,
    drawn: window.Module.frameCount, seen: window.progressSeen }));
  result.problems = page.problems;
  await page.close();
  return result;
}

await run.open(root);
try {
  const context = await run.phoneContext();
  const played = await autoplay(context, 'touched');
  const report = played.report.split('\n')[0];
  run.check('the autoplayer plays a whole match to a victory or a game over', played.status === 0 &&
    /^match 1: .*, (won|lost), rank/.test(report), report);
  run.check('the page shows the report', played.shown.includes(report));
  // One drawn frame per `speed` frames played, from the menu to the end: the run is drawn as it plays.
  const playedFrames = Number(/over (\d+) frames/.exec(played.report)?.[1] ?? 0);
  run.check('the match is drawn while it plays, the final battle too',
    playedFrames > 0 && Math.abs(played.drawn - playedFrames / speed) <= 2 && played.seen.battle &&
    played.seen.frames > playedFrames / 2, `${played.drawn} frames drawn for ${playedFrames} played`);

  const logFile = path.join(out, `web-autoplay-seed${seed}.jsonl`);
  fs.writeFileSync(logFile, played.events);
  const judged = checkLog(logFile);
  const summary = judged.output.split('\n').find((line) => line.includes(' events, ')) ?? '';
  run.check('its event log follows the rules of the native scenario tests', judged.status === 0,
    judged.status === 0 ? summary : judged.output);

  // One confirmed contestant given a point too many: the check must see it.
  const lines = played.events.trimEnd().split('\n');
  const at = lines.findIndex((line) => line.includes('"event":"confirm"'));
  const broken = lines.slice();
  const event = JSON.parse(broken[at]);
  event.gained += 1;
  broken[at] = JSON.stringify(event);
  const brokenFile = path.join(out, `web-autoplay-seed${seed}-broken.jsonl`);
  fs.writeFileSync(brokenFile, broken.join('\n') + '\n');
  const refused = checkLog(brokenFile);
  run.check('the same log with one score changed is refused', at >= 0 && refused.status === 1 &&
    refused.output.includes(`line ${at + 1}:`), `status ${refused.status}`);

  const lengths = played.vibrations;
  run.check('the match\'s vibrations reach navigator.vibrate with the Android lengths',
    lengths.length > 0 && lengths.every((ms) => androidLengths.has(ms)) && lengths.includes(300),
    `${lengths.length} calls: ${[...new Set(lengths)].join(', ')} ms`);

  const untouched = await autoplay(context, 'untouched');
  run.check('before the player\'s first gesture nothing is asked of navigator.vibrate',
    untouched.status === 0 && untouched.vibrations.length === 0, `${untouched.vibrations.length} calls`);

  // Drawn at another pace too: the game frames are the same, so is the match.
  const without = await autoplay(context, 'none', 29);
  run.check('without navigator.vibrate the same match plays, with no error', !without.hasVibrate &&
    without.status === 0 && without.report.split('\n')[0] === report && without.problems.length === 0,
    without.report.split('\n')[0]);
  run.check('at 29 frames a drawing instead of 60, the same event log', without.events === played.events &&
    without.drawn > played.drawn * 1.5, `${without.drawn} frames drawn`);
  run.check('no error on the page', played.problems.length === 0, played.problems.join(' | '));
} catch (error) {
  run.check('the autoplay pages ran', false, error.stack);
} finally {
  await run.close();
}
run.finish();
