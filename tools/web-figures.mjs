#!/usr/bin/env node
// Measures the web build in headless Chromium (SwiftShader) on this machine:
//   - the bytes a first visit transfers, as ./play --web serves them (gzip), counted on the server's sockets
//     (headers included), with the service worker's downloads;
//   - the time from the start of the navigation to the first frame the game draws, on a first visit (empty
//     profile) and on a second one (files from the service worker's cache);
//   - frames per second at 540x960 (pixel ratio 1) at the menu and through a match started with Play and
//     left to the auto-validation, second by second;
//   - frames per second through the final battle, the busiest scene (both armies, the ranking, the battle's
//     bars): the autoplayer (?autoplay=1) plays fast up to it, then at real time (one game frame a drawn
//     frame) until the match ends;
//   - with each rate, the CPU time Chromium's GPU process (where SwiftShader draws) and the page's renderer
//     process spent per drawn frame: a figure that moves less with the machine's load than the rate does.
//
//   node tools/web-figures.mjs [--root build-web/src/app] [--seconds 60] [--size 540x960] [--seed 4]
//
// Figures only, nothing asserted: the machine is shared, so frame rates move with its load.

import fs from 'node:fs';
import path from 'node:path';

import { createServer } from './serve-web.mjs';
import { chromiumArgs, parseArgs } from '../tests/web/harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const seconds = Number(args.seconds ?? 60);
const [width, height] = (args.size ?? '540x960').split('x').map(Number);
const seed = Number(args.seed ?? 4);
const { chromium } = await import('playwright-core');
const executablePath = process.env.CHROMIUM ??
  ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((candidate) => fs.existsSync(candidate));

// Every socket the server opened, so that the bytes of the ones still kept alive count too.
const sockets = new Set();
const server = createServer(root);
server.on('connection', (socket) => sockets.add(socket));
const bytesSent = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs });

// CPU seconds used so far by the processes of one type (gpu-process, renderer) of the browser this script
// started (its descendants), from /proc.
const ticksPerSecond = 100;  // USER_HZ on Linux
function processCpuSeconds(type) {
  const parents = new Map();
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      stats.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
    } catch {
      // the process ended meanwhile
    }
  }
  const ours = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 16; p = parents.get(p) ?? 0, ++hops)
      if (p === process.pid) return true;
    return false;
  };
  let total = 0;
  for (const [pid, seconds] of stats) {
    if (!ours(pid)) continue;
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`--type=${type}`)) total += seconds;
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}
const cpuNow = () => ({ gpu: processCpuSeconds('gpu-process'), page: processCpuSeconds('renderer') });

// The first drawn frame, in milliseconds after the navigation started; and the time each animation frame
// callback takes on the page's thread (the game's update and its GL calls; SwiftShader draws them in the
// GPU process afterwards).
const firstFrameProbe = () => {
  const request = window.requestAnimationFrame.bind(window);
  window.frameCallbackMs = [];
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    window.frameCallbackMs.push(performance.now() - start);
  });
  const look = () => {
    if (window.Module && window.Module.frameCount >= 1) window.firstFrameAt = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

async function visit(context) {
  const page = await context.newPage();
  await page.addInitScript(firstFrameProbe);
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrameAt !== undefined, null, { timeout: 120000 });
  const at = await page.evaluate(() => window.firstFrameAt);
  return { page, at };
}

try {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1,
    hasTouch: true, isMobile: true });
  const first = await visit(context);
  await first.page.waitForFunction(() => navigator.serviceWorker.controller && window.Module.frameCount > 30);
  await first.page.waitForTimeout(1000);  // the service worker's cache writes
  await first.page.close();
  const firstBytes = bytesSent();
  console.log(`first visit: ${(firstBytes / 1e6).toFixed(2)} MB transferred (gzip, headers included)`);
  console.log(`first visit: first frame ${first.at.toFixed(0)} ms after the navigation started`);
  const second = await visit(context);
  console.log(`second visit: first frame ${second.at.toFixed(0)} ms (files from the service worker)`);

  const page = second.page;
  // Frames drawn in each second of `count` (or while keepGoing() holds), with the page's callback time and
  // the CPU time of the GPU and renderer processes per drawn frame.
  const sample = async (page, count, keepGoing = async () => true) => {
    await page.evaluate(() => { window.frameCallbackMs = []; });
    const rates = [];
    const cpuStart = cpuNow();
    const framesStart = await page.evaluate(() => window.Module.frameCount);
    let last = framesStart;
    for (let i = 0; i < count && await keepGoing(); ++i) {
      await page.waitForTimeout(1000);
      const now = await page.evaluate(() => window.Module.frameCount);
      rates.push(now - last);
      last = now;
    }
    const cpuEnd = cpuNow();
    const frames = Math.max(1, last - framesStart);
    const ms = await page.evaluate(() => window.frameCallbackMs);
    rates.callbackMs = ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length);
    rates.gpuMs = (cpuEnd.gpu - cpuStart.gpu) * 1000 / frames;
    rates.pageMs = (cpuEnd.page - cpuStart.page) * 1000 / frames;
    return rates;
  };
  const summary = (rates) => {
    if (rates.length === 0) return 'no whole second measured';
    const sorted = [...rates].sort((a, b) => a - b);
    const mean = rates.reduce((a, b) => a + b, 0) / rates.length;
    return `mean ${mean.toFixed(1)}, median ${sorted[Math.floor(sorted.length / 2)]}, ` +
      `lowest second ${sorted[0]}, highest ${sorted.at(-1)} frames/s over ${rates.length} s; ` +
      `${rates.callbackMs.toFixed(1)} ms a frame in the page's callbacks; CPU per drawn frame: ` +
      `GPU process ${rates.gpuMs.toFixed(1)} ms, page ${rates.pageMs.toFixed(1)} ms`;
  };
  await page.waitForTimeout(1000);
  console.log(`menu at ${width}x${height}: ${summary(await sample(page, 5))}`);
  await page.touchscreen.tap(width / 2, height * 0.77);  // Play
  const match = await sample(page, seconds);
  console.log(`match at ${width}x${height}: ${summary(match)}`);
  console.log(`match, second by second: ${match.join(' ')}`);
  await page.close();

  // The final battle: fast to it, then one game frame a drawn frame until the match is over.
  const battle = await context.newPage();
  await battle.addInitScript(firstFrameProbe);
  await battle.goto(`${url}?autoplay=1&seed=${seed}&cohort=NoRewardedPowerUp&speed=16`);
  await battle.waitForFunction(() => window.Module.autoplayProgress && window.Module.autoplayProgress.battle,
    null, { timeout: 300000, polling: 50 });
  await battle.evaluate(() => { window.Module.autoplaySpeed = 1; });
  await battle.waitForTimeout(500);  // the slow frames of the change go by
  const fight = await sample(battle, 600, () => battle.evaluate(() =>
    !window.Module.autoplay && window.Module.autoplayProgress.battle));
  console.log(`final battle at ${width}x${height}: ${summary(fight)}`);
  console.log(`final battle, second by second: ${fight.join(' ')}`);
} finally {
  await browser.close();
  server.close();
}
