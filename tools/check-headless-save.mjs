#!/usr/bin/env node
// Plays headless runs of the application over one fresh save folder and checks the save against the event
// logs after each run:
//   - the coins in SavedData.json equal the sum of the "coins" deltas of every log so far (every credit minus
//     every cost), and each coins line's total is the previous total plus its delta;
//   - the player level equals the number of matches played so far;
//   - each run starts at the level the previous one ended on.
//
//   node tools/check-headless-save.mjs build/src/app/globerush --matches 200 [--runs 2] [--seed 1]
//
// Prints the figures; exit status 1 when a check fails.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const args = process.argv.slice(2);
const binary = args[0];
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const matches = option('--matches', 20);
const runs = option('--runs', 1);
const seed = option('--seed', 1);
if (!binary || !(matches > 0) || !(runs > 0)) {
  console.error('usage: check-headless-save.mjs GLOBERUSH [--matches N] [--runs R] [--seed S]');
  process.exit(2);
}

const folder = mkdtempSync(join(tmpdir(), 'globerush-save-check-'));
const saveDir = join(folder, 'save');
let failures = 0;
const check = (ok, message) => {
  if (!ok) {
    console.error(`FAIL: ${message}`);
    failures += 1;
  }
};

let played = 0;
let total = 0; // the coins as the logs tell them
let credits = 0;
let costs = 0;
const reasons = {};
try {
  for (let run = 0; run < runs; run += 1) {
    const events = join(folder, `events-${run}.jsonl`);
    const started = process.hrtime.bigint();
    const out = execFileSync(binary, ['--headless', '--autoplay', '--matches', String(matches), '--seed',
      String(seed + run), '--save-dir', saveDir, '--events', events], { encoding: 'utf8', maxBuffer: 1 << 26 });
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    const first = /^match 1: level (\d+)/m.exec(out);
    check(first && Number(first[1]) === played, `run ${run + 1} starts at level ${first && first[1]}, not ${played}`);

    for (const line of readFileSync(events, 'utf8').split('\n')) {
      if (!line) continue;
      const e = JSON.parse(line);
      if (e.event !== 'coins') continue;
      check(e.delta !== 0, `a coins line without change: ${line}`);
      check(e.total === total + e.delta, `coins total ${e.total} is not ${total} + ${e.delta}`);
      total += e.delta;
      if (e.delta > 0) credits += e.delta;
      else costs -= e.delta;
      reasons[e.reason] = (reasons[e.reason] || 0) + e.delta;
    }
    played += matches;

    const save = JSON.parse(readFileSync(join(saveDir, 'SavedData.json'), 'utf8'));
    const count = (type) => {
      const i = save.inventory.keys.findIndex((k) => k.type === type && k.id === '');
      return i >= 0 ? save.inventory.values[i] : 0;
    };
    const coins = count(0);
    const level = count(11);
    check(coins === total, `the save holds ${coins} coins, the logs add up to ${total}`);
    check(level === played, `the save's player level is ${level} after ${played} matches`);
    const summary = out.trim().split('\n').pop();
    console.log(`run ${run + 1}: ${matches} matches in ${seconds.toFixed(1)} s; save: level ${level}, coins ${coins}, ` +
      `${save.playerSkins.customizablesList.filter((s) => s.unlocked).length} skins, ` +
      `${save.props.broughtPropsId.length} props; logs: ${credits} credited - ${costs} spent = ${total}`);
    console.log(`  ${summary}`);
  }
  console.log(`coins by reason: ${JSON.stringify(reasons)}`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
if (failures > 0) process.exit(1);
console.log('save and logs agree');
