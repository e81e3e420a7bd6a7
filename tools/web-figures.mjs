#!/usr/bin/env node
// Measures the web build in headless Chromium (SwiftShader) on this machine:
//   - the bytes a first visit transfers, as ./play --web serves them (gzip), counted on the server's sockets
//     (headers included), with the service worker's downloads;
//   - the time from the start of the navigation to the first frame the game draws, on a first visit (empty
//     profile) and on a second one (files from the service worker's cache);
//   - frames per second at 540x960 (pixel ratio 1) at the menu and through a match started with Play and
//     left to the auto-validation, second by second, with the match's busiest stretch.
//
//   node tools/web-figures.mjs [--root build-web/src/app] [--seconds 60] [--size 540x960]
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
  const sample = async (count) => {
    await page.evaluate(() => { window.frameCallbackMs = []; });
    const rates = [];
    let last = await page.evaluate(() => window.Module.frameCount);
    for (let i = 0; i < count; ++i) {
      await page.waitForTimeout(1000);
      const now = await page.evaluate(() => window.Module.frameCount);
      rates.push(now - last);
      last = now;
    }
    const ms = await page.evaluate(() => window.frameCallbackMs);
    rates.callbackMs = ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length);
    return rates;
  };
  const summary = (rates) => {
    const sorted = [...rates].sort((a, b) => a - b);
    const mean = rates.reduce((a, b) => a + b, 0) / rates.length;
    return `mean ${mean.toFixed(1)}, median ${sorted[Math.floor(sorted.length / 2)]}, ` +
      `lowest second ${sorted[0]}, highest ${sorted.at(-1)} frames/s over ${rates.length} s; ` +
      `${rates.callbackMs.toFixed(1)} ms a frame in the page's callbacks`;
  };
  await page.waitForTimeout(1000);
  console.log(`menu at ${width}x${height}: ${summary(await sample(5))}`);
  await page.touchscreen.tap(width / 2, height * 0.77);  // Play
  const match = await sample(seconds);
  console.log(`match at ${width}x${height}: ${summary(match)}`);
  console.log(`match, second by second: ${match.join(' ')}`);
} finally {
  await browser.close();
  server.close();
}
