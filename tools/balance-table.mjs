#!/usr/bin/env node
// Win rate of the headless bot by level band and aim error: the figure the level ramp is tuned against.
//
//   node tools/balance-table.mjs [--bin build/src/app/globerush] [--seeds 40] [--levels 40]
//                                [--skills 1,4,10] [--bands 1-3,4-8,9-15,16-] [--cohort NAME]
//                                [--data-dir DIR] [--tap-hz 5-8] [--jobs 8]
//
// Each (seed, aim error) pair is one application run of `--levels` matches from a fresh save:
// `globerush --headless --autoplay --matches L --seed S --skill E`, so every run plays the levels 1, 2, 3 ...
// in order (the player level goes up after every match, won or lost) with the coins, unlocks and revives a
// player would have. A cell of the table is the share of won matches among the matches of its band, over
// every seed; a match won after a revive counts as won, and the revives are counted apart. Levels are
// numbered as the player sees them (level index + 1). Any warning a run prints (a level the generator
// could not fill, a timeout) is reported after the table and makes the exit status 1.
//
// The final battle is won by tapping: `--tap-hz` gives the bot a human thumb (taps per second, or a range
// drawn per battle) instead of its own lazy-to-frantic one. Two more tables split the result in two: how
// often the bot was still there for the final battle (the aim's doing) and how often it won the battles it
// reached (mostly the thumb's).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');

const options = {
    bin: join(root, 'build/src/app/globerush'),
    seeds: 40,
    levels: 40,
    skills: [1, 4, 10],
    bands: '1-3,4-8,9-15,16-',
    cohort: null,
    dataDir: null,
    tapHz: null,
    jobs: 8,
};
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i += 2) {
    const key = args[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
    const value = args[i + 1];
    if (!(key in options) || value === undefined) {
        console.error(`usage: balance-table.mjs [--bin PATH] [--seeds N] [--levels N] [--skills A,B,C] ` +
                      `[--bands 1-3,4-8,...] [--cohort NAME] [--data-dir DIR] [--tap-hz HZ|LO-HI] [--jobs N]`);
        process.exit(2);
    }
    if (key === 'skills') options.skills = value.split(',').map(Number);
    else if (key === 'seeds' || key === 'levels' || key === 'jobs') options[key] = Number(value);
    else options[key] = value;
}
if (!existsSync(options.bin)) {
    console.error(`balance-table: no game at ${options.bin} (build it, or give --bin)`);
    process.exit(2);
}

// "4-8" -> [4, 8]; "16-" -> [16, Infinity].
const bands = options.bands.split(',').map((b) => {
    const [lo, hi] = b.split('-');
    return { label: b.endsWith('-') ? `${lo}+` : b, lo: Number(lo), hi: hi === '' ? Infinity : Number(hi ?? lo) };
});

const matchLine = /^match \d+: level (\d+) (\S+), (\d+) rounds?, (won|lost|timeout), rank (\d+)(, revived)?/;

function run(seed, skill) {
    return new Promise((resolve) => {
        const argv = ['--headless', '--autoplay', '--matches', String(options.levels), '--seed', String(seed),
                      '--skill', String(skill)];
        if (options.cohort !== null) argv.push('--cohort', options.cohort);
        if (options.dataDir !== null) argv.push('--data-dir', options.dataDir);
        if (options.tapHz !== null) argv.push('--tap-hz', options.tapHz);
        const child = spawn(options.bin, argv, { stdio: ['ignore', 'pipe', 'pipe'] });
        let out = '';
        let err = '';
        child.stdout.on('data', (d) => (out += d));
        child.stderr.on('data', (d) => (err += d));
        child.on('close', (code) => resolve({ seed, skill, code, out, err }));
    });
}

const jobs = [];
for (const skill of options.skills)
    for (let seed = 1; seed <= options.seeds; ++seed) jobs.push([seed, skill]);

const results = [];
let next = 0;
async function worker() {
    while (next < jobs.length) {
        const [seed, skill] = jobs[next++];
        results.push(await run(seed, skill));
    }
}
const started = Date.now();
await Promise.all(Array.from({ length: Math.max(1, options.jobs) }, worker));

// cells[skill][band] = { played, won, revived }
const cells = new Map();
const problems = [];
const categories = new Map();
for (const r of results) {
    if (!cells.has(r.skill)) cells.set(r.skill, bands.map(() => ({ played: 0, won: 0, revived: 0, final: 0 })));
    const row = cells.get(r.skill);
    for (const line of r.out.split('\n')) {
        const m = matchLine.exec(line);
        if (!m) continue;
        const level = Number(m[1]) + 1;
        categories.set(m[2], (categories.get(m[2]) ?? 0) + 1);
        const b = bands.findIndex((band) => level >= band.lo && level <= band.hi);
        if (b < 0) continue;
        row[b].played += 1;
        if (m[4] === 'won') row[b].won += 1;
        // Rank 1 or 2: the player was still there for the final battle.
        if (Number(m[5]) <= 2) row[b].final += 1;
        if (m[6]) row[b].revived += 1;
    }
    const warnings = r.err.split('\n').filter((l) => l.trim() !== '');
    if (r.code !== 0 || warnings.length > 0)
        problems.push(`seed ${r.seed} skill ${r.skill}: exit ${r.code}${warnings.length ? ': ' + warnings.slice(0, 3).join(' | ') : ''}`);
}

const pct = (c) => (c.played === 0 ? '-' : `${Math.round((100 * c.won) / c.played)}%`);
console.log(`| aim error | ${bands.map((b) => `levels ${b.label}`).join(' | ')} |`);
console.log(`|---|${bands.map(() => '---').join('|')}|`);
for (const skill of options.skills) {
    const row = cells.get(skill);
    console.log(`| ${skill}° | ${row.map((c) => `${pct(c)} (${c.won}/${c.played}, ${c.revived} rev.)`).join(' | ')} |`);
}
// Where the matches are lost: reaching the final battle is the aim's doing, winning it mostly the thumb's.
const share = (n, d) => (d === 0 ? '-' : `${Math.round((100 * n) / d)}%`);
console.log(`\nreached the final battle:\n`);
console.log(`| aim error | ${bands.map((b) => `levels ${b.label}`).join(' | ')} |`);
console.log(`|---|${bands.map(() => '---').join('|')}|`);
for (const skill of options.skills) {
    const row = cells.get(skill);
    console.log(`| ${skill}° | ${row.map((c) => `${share(c.final, c.played)} (${c.final}/${c.played})`).join(' | ')} |`);
}
console.log(`\nwon the final battle, of those reached:\n`);
console.log(`| aim error | ${bands.map((b) => `levels ${b.label}`).join(' | ')} |`);
console.log(`|---|${bands.map(() => '---').join('|')}|`);
for (const skill of options.skills) {
    const row = cells.get(skill);
    console.log(`| ${skill}° | ${row.map((c) => `${share(c.won, c.final)} (${c.won}/${c.final})`).join(' | ')} |`);
}
console.log(`\n${options.seeds} seeds x ${options.levels} levels per aim error` +
            (options.cohort !== null ? `, cohort "${options.cohort}"` : '') +
            (options.tapHz !== null ? `, ${options.tapHz} taps a second in the battle` : '') +
            `; ${((Date.now() - started) / 1000).toFixed(1)} s wall time`);
console.log(`categories played: ${[...categories].sort((a, b) => b[1] - a[1]).map(([c, n]) => `${c} ${n}`).join(', ')}`);
if (problems.length > 0) {
    console.log(`\n${problems.length} runs reported problems:`);
    for (const p of problems.slice(0, 20)) console.log(`  ${p}`);
    process.exit(1);
}
