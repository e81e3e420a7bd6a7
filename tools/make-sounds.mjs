#!/usr/bin/env node
// Builds the game's sounds, data/sounds/<name>.ogg, from the small synthesizer below: every sound effect of
// the game's moments and the music loop. Our own sounds, nothing sampled.
//
//   coin          a coin counted (two quick bright notes)       coin_done     the last coin lands (sparkle)
//   pickup        a pickup caught (rising sweep)                beep          a radar beep
//   validate      a position validated (two notes up)           circle_reach  the death circle reaches someone
//   elimination   a contestant eliminated (falling buzz)        flag          a flag planted (flap and knock)
//   tap           a tap in the final battle                     victory       the match won (fanfare)
//   defeat        the match lost (falling notes)                gacha_hop     the gacha's highlight moves
//   gacha_reveal  the gacha shows its skin                      click         a button pressed
//   music         the music loop of the menu and the rounds    music_battle  the final battle's loop
//   guide         Guide me's soft tone (the game sets its pitch per play)
//
// Each sound is synthesized as 22050 Hz mono 16-bit samples here (plain arithmetic and a seeded noise
// generator, so the samples are the same on every run), then encoded to Ogg Vorbis by SoX in its repeatable
// mode (-R: fixed stream serial number), so the files are the same bytes on every run of the same SoX.
// Needs `sox` with its Ogg Vorbis format (Debian: sox, libsox-fmt-base); the game and its tests do not.
//
// Usage: node tools/make-sounds.mjs            writes the files
//        node tools/make-sounds.mjs --check    fails if a committed file differs from what it would write
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync, mkdirSync, existsSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
// build-data.sh --check points GR_DATA_OUT at a scratch copy of data/ and compares afterwards.
const dataRoot = process.env.GR_DATA_OUT || join(here, '..', 'data');
const outDir = join(dataRoot, 'sounds');
const check = process.argv.includes('--check');

const RATE = 22050;
const TAU = 2 * Math.PI;

function fail(message) {
    console.error(`make-sounds: ${message}`);
    process.exit(1);
}

// ---- synthesis -------------------------------------------------------------------------------------------

// Seeded xorshift32 in [-1, 1): the noise of one sound depends on its seed only.
function noiseSource(seed) {
    let s = seed >>> 0 || 1;
    return () => {
        s ^= s << 13;
        s >>>= 0;
        s ^= s >>> 17;
        s ^= s << 5;
        s >>>= 0;
        return s / 2147483648 - 1;
    };
}

const midi = (n) => 440 * Math.pow(2, (n - 69) / 12);

const waves = {
    sine: (p) => Math.sin(TAU * p),
    triangle: (p) => 1 - 4 * Math.abs((p % 1) - 0.5),
    // Soft square: the first three odd harmonics, bright without the aliasing of a hard edge.
    square: (p) => (Math.sin(TAU * p) + Math.sin(3 * TAU * p) / 3 + Math.sin(5 * TAU * p) / 5) * 0.8,
    saw: (p) => (Math.sin(TAU * p) - Math.sin(2 * TAU * p) / 2 + Math.sin(3 * TAU * p) / 3 - Math.sin(4 * TAU * p) / 4) * 0.7,
};

class Track {
    constructor(seconds) {
        this.samples = new Float64Array(Math.round(seconds * RATE));
    }

    // A tone from `start` for `length` seconds: frequency glides from f0 to f1 (exponentially), attack then
    // exponential decay (`decay` seconds to 1/e), a short release at the end so no tone ends on a click.
    tone({ start = 0, length, f0, f1 = f0, wave = 'sine', gain = 0.5, attack = 0.005, decay = 1e9, vibrato = 0 }) {
        const first = Math.round(start * RATE);
        const count = Math.round(length * RATE);
        const release = Math.min(0.01, length / 4);
        const shape = waves[wave];
        let phase = 0;
        for (let i = 0; i < count && first + i < this.samples.length; i++) {
            const t = i / RATE;
            const f = f0 * Math.pow(f1 / f0, t / length) * (1 + vibrato * Math.sin(TAU * 6 * t));
            phase += f / RATE;
            let env = Math.min(1, t / attack) * Math.exp(-t / decay);
            if (t > length - release) env *= (length - t) / release;
            this.samples[first + i] += gain * env * shape(phase);
        }
    }

    // Noise through a one-pole low-pass (cutoff in Hz), with the same envelope rules as a tone.
    noise({ start = 0, length, seed, cutoff = 4000, gain = 0.3, attack = 0.002, decay = 1e9 }) {
        const next = noiseSource(seed);
        const first = Math.round(start * RATE);
        const count = Math.round(length * RATE);
        const a = 1 - Math.exp((-TAU * cutoff) / RATE);
        const release = Math.min(0.01, length / 4);
        let y = 0;
        for (let i = 0; i < count && first + i < this.samples.length; i++) {
            const t = i / RATE;
            y += a * (next() - y);
            let env = Math.min(1, t / attack) * Math.exp(-t / decay);
            if (t > length - release) env *= (length - t) / release;
            this.samples[first + i] += gain * env * y;
        }
    }

    // Scaled so that the loudest sample is at `peak` of full scale.
    normalized(peak = 0.8) {
        let max = 0;
        for (const v of this.samples) max = Math.max(max, Math.abs(v));
        const k = max > 0 ? peak / max : 0;
        const out = Buffer.alloc(this.samples.length * 2);
        for (let i = 0; i < this.samples.length; i++) {
            const v = Math.max(-32768, Math.min(32767, Math.round(this.samples[i] * k * 32767)));
            out.writeInt16LE(v, i * 2);
        }
        return out;
    }
}

// ---- the sounds ------------------------------------------------------------------------------------------

// Four bars of bass on the chord's root, an arpeggio lead an octave up, a kick on each beat and hats between:
// every note ends inside the loop, so it loops without a seam.
function musicLoop({ beat, chords, lead, hats = 1 }) {
    const t = new Track(16 * beat);
    chords.forEach((chord, bar) => {
        const at = bar * 4 * beat;
        const root = chord[0] - 12;
        [0, 2].forEach((b) => t.tone({ start: at + b * beat, length: 2 * beat - 0.02, f0: midi(root), wave: 'triangle', gain: 0.45, decay: 0.5 }));
        for (let step = 0; step < 8; step++) {
            const n = chord[[0, 1, 2, 1][step % 4]] + 12;
            t.tone({ start: at + step * beat / 2, length: beat / 2 - 0.01, f0: midi(n), wave: lead, gain: 0.12, decay: 0.1 });
        }
        for (let b = 0; b < 4; b++) {
            t.tone({ start: at + b * beat, length: 0.12, f0: 120, f1: 50, wave: 'sine', gain: 0.5, decay: 0.05 });
            for (let h = 0; h < hats; h++) {
                const offset = hats === 1 ? beat / 2 : (h + 0.5) * beat / hats;
                t.noise({ start: at + b * beat + offset, length: 0.05, seed: 100 + (bar * 4 + b) * hats + h, cutoff: 9000, gain: 0.1, decay: 0.015 });
            }
        }
    });
    return t;
}


const sounds = {
    coin() {
        const t = new Track(0.22);
        t.tone({ length: 0.06, f0: midi(83), wave: 'square', gain: 0.4, decay: 0.05 });
        t.tone({ start: 0.055, length: 0.16, f0: midi(88), wave: 'square', gain: 0.4, decay: 0.07 });
        return t;
    },
    coin_done() {
        const t = new Track(0.45);
        [84, 88, 91, 96].forEach((n, i) =>
            t.tone({ start: i * 0.045, length: 0.45 - i * 0.045, f0: midi(n), wave: 'sine', gain: 0.35, decay: 0.12 }));
        return t;
    },
    pickup() {
        const t = new Track(0.28);
        t.tone({ length: 0.28, f0: 520, f1: 1560, wave: 'triangle', gain: 0.5, decay: 0.2 });
        t.tone({ length: 0.28, f0: 1040, f1: 3120, wave: 'sine', gain: 0.15, decay: 0.12 });
        return t;
    },
    beep() {
        const t = new Track(0.09);
        t.tone({ length: 0.09, f0: 1200, wave: 'sine', gain: 0.6, attack: 0.003 });
        return t;
    },
    // Guide me's tone: a round sine with a slow attack and no click, so that heard several times a second
    // at any pitch it stays soft. The game sets its pitch and volume per play.
    guide() {
        const t = new Track(0.1);
        t.tone({ length: 0.1, f0: midi(69), wave: 'sine', gain: 0.5, attack: 0.015, decay: 0.06 });
        t.tone({ length: 0.1, f0: midi(81), wave: 'sine', gain: 0.08, attack: 0.015, decay: 0.04 });
        return t;
    },
    validate() {
        const t = new Track(0.32);
        t.tone({ length: 0.12, f0: midi(72), wave: 'triangle', gain: 0.5, decay: 0.1 });
        t.tone({ start: 0.1, length: 0.22, f0: midi(79), wave: 'triangle', gain: 0.5, decay: 0.12 });
        return t;
    },
    circle_reach() {
        const t = new Track(0.4);
        t.noise({ length: 0.4, seed: 7, cutoff: 900, gain: 0.7, attack: 0.04, decay: 0.12 });
        t.tone({ length: 0.3, f0: 220, f1: 110, wave: 'sine', gain: 0.6, decay: 0.1 });
        return t;
    },
    elimination() {
        const t = new Track(0.65);
        t.tone({ length: 0.65, f0: 620, f1: 120, wave: 'saw', gain: 0.5, decay: 0.35, vibrato: 0.03 });
        t.noise({ length: 0.15, seed: 11, cutoff: 2500, gain: 0.3, decay: 0.05 });
        return t;
    },
    flag() {
        const t = new Track(0.3);
        t.noise({ length: 0.18, seed: 23, cutoff: 3000, gain: 0.45, attack: 0.02, decay: 0.05 });
        t.tone({ start: 0.12, length: 0.18, f0: 330, f1: 240, wave: 'triangle', gain: 0.6, decay: 0.05 });
        return t;
    },
    tap() {
        const t = new Track(0.06);
        t.tone({ length: 0.06, f0: 1500, f1: 900, wave: 'sine', gain: 0.6, attack: 0.001, decay: 0.02 });
        t.noise({ length: 0.02, seed: 31, cutoff: 6000, gain: 0.2, attack: 0.001, decay: 0.005 });
        return t;
    },
    victory() {
        const t = new Track(1.5);
        [72, 76, 79].forEach((n, i) => t.tone({ start: i * 0.14, length: 0.16, f0: midi(n), wave: 'square', gain: 0.35, decay: 0.2 }));
        [84, 79, 76, 72].forEach((n) =>
            t.tone({ start: 0.42, length: 1.08, f0: midi(n), wave: n === 84 ? 'square' : 'triangle', gain: 0.3, decay: 0.5, vibrato: 0.004 }));
        return t;
    },
    defeat() {
        const t = new Track(1.4);
        [67, 66, 65].forEach((n, i) => t.tone({ start: i * 0.3, length: 0.3, f0: midi(n), wave: 'saw', gain: 0.4, decay: 0.3 }));
        t.tone({ start: 0.9, length: 0.5, f0: midi(64), f1: midi(62), wave: 'saw', gain: 0.4, decay: 0.4, vibrato: 0.01 });
        return t;
    },
    gacha_hop() {
        const t = new Track(0.08);
        t.tone({ length: 0.08, f0: midi(81), wave: 'square', gain: 0.4, attack: 0.002, decay: 0.04 });
        return t;
    },
    gacha_reveal() {
        const t = new Track(1.1);
        [72, 76, 79, 84, 88].forEach((n, i) =>
            t.tone({ start: i * 0.06, length: 1.1 - i * 0.06, f0: midi(n), wave: 'sine', gain: 0.3, decay: 0.4, vibrato: 0.003 }));
        t.noise({ length: 0.5, seed: 41, cutoff: 8000, gain: 0.12, attack: 0.05, decay: 0.15 });
        return t;
    },
    click() {
        const t = new Track(0.045);
        t.tone({ length: 0.045, f0: 2000, f1: 1200, wave: 'triangle', gain: 0.5, attack: 0.001, decay: 0.012 });
        return t;
    },
    // The menu's and the rounds' loop: 4 bars of 4/4 at 120 beats per minute, C, A minor, F, G.
    music() {
        return musicLoop({ beat: 0.5, chords: [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]], lead: 'square' });
    },
    // The final battle's loop: faster (150 beats per minute), A minor, F, C, E, the hats on every half beat.
    music_battle() {
        return musicLoop({ beat: 0.4, chords: [[57, 60, 64], [53, 57, 60], [48, 52, 55], [52, 56, 59]], lead: 'saw', hats: 2 });
    },
};

// Vorbis quality per sound (SoX -C): the music loops are the long ones, kept the smallest per second.
const quality = { music: 1, music_battle: 1 };

// ---- encoding --------------------------------------------------------------------------------------------

function encode(name, pcm) {
    const args = ['-R', '-t', 'raw', '-r', String(RATE), '-e', 'signed', '-b', '16', '-c', '1', '-',
        '-t', 'ogg', '-C', String(quality[name] ?? 0), '-'];
    const run = spawnSync('sox', args, { input: pcm, maxBuffer: 64 << 20 });
    if (run.error) fail(`cannot run sox (${run.error.message}); Debian: apt-get install sox libsox-fmt-base`);
    if (run.status !== 0) fail(`sox failed for ${name}: ${run.stderr.toString().trim()}`);
    return run.stdout;
}

if (!check) mkdirSync(outDir, { recursive: true });
const wanted = new Set();
let stale = 0;
for (const [name, make] of Object.entries(sounds)) {
    const file = `${name}.ogg`;
    wanted.add(file);
    const bytes = encode(name, make().normalized());
    const path = join(outDir, file);
    if (check) {
        if (!existsSync(path) || !readFileSync(path).equals(bytes)) {
            console.error(`make-sounds: data/sounds/${file} is not what the tool makes`);
            stale++;
        }
    } else {
        writeFileSync(path, bytes);
        console.log(`data/sounds/${file}: ${bytes.length} bytes`);
    }
}
if (check) {
    for (const file of existsSync(outDir) ? readdirSync(outDir) : []) {
        if (file.endsWith('.ogg') && !wanted.has(file)) {
            console.error(`make-sounds: data/sounds/${file} is not made by the tool`);
            stale++;
        }
    }
    if (stale > 0) fail(`${stale} file(s) out of date: run node tools/make-sounds.mjs`);
    console.log(`make-sounds: the ${wanted.size} sounds are up to date`);
}
