// What the browser checks share: their command line, a pass/fail list, the game's folder served as
// ./play --web serves it, and Debian's Chromium under playwright-core (WebGL through SwiftShader).
//
//   const run = new BrowserCheck('web_autoplay');
//   const { browser, url } = await run.open(root);
//   run.check('the thing holds', ok, detail);
//   await run.close();  run.finish();

import fs from 'node:fs';
import path from 'node:path';

import { createServer } from '../../tools/serve-web.mjs';

export function parseArgs(argv = process.argv.slice(2)) {
  return Object.fromEntries(argv.reduce((pairs, arg, i, all) => {
    if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
    return pairs;
  }, []));
}

export const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];

export class BrowserCheck {
  constructor(name) {
    this.name = name;
    this.results = [];
    this.started = Date.now();
  }

  check(what, ok, detail = '') {
    this.results.push({ what, ok: Boolean(ok) });
    const seconds = ((Date.now() - this.started) / 1000).toFixed(1);
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''} (${seconds} s)`);
    return Boolean(ok);
  }

  stop(message) {
    console.error(`${this.name}: ${message}`);
    process.exit(1);
  }

  // Serves root on a loopback port and starts the browser; { browser, url, server }.
  async open(root) {
    for (const file of ['index.html', 'globerush.js', 'globerush.wasm', 'globerush.data']) {
      if (!fs.existsSync(path.join(root, file))) this.stop(`${path.join(root, file)} is missing: build the web version first`);
    }
    let chromium;
    try {
      ({ chromium } = await import('playwright-core'));
    } catch {
      this.stop('playwright-core is not installed: run `PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci` at the repository root.');
    }
    const executablePath = process.env.CHROMIUM ??
      ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((candidate) => fs.existsSync(candidate));
    if (!executablePath) this.stop('no chromium found (apt-get install chromium, or set CHROMIUM)');
    this.server = createServer(root);
    await new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    this.url = `http://127.0.0.1:${this.server.address().port}/`;
    this.browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs });
    return { browser: this.browser, url: this.url, server: this.server };
  }

  // A phone: 540x960 CSS pixels at a pixel ratio of 2, touch. The page's console lines and its problems
  // (console errors, page errors, failed requests) are collected on page.lines and page.problems.
  async phonePage(context) {
    const page = await context.newPage();
    page.lines = [];
    page.problems = [];
    page.on('console', (message) => {
      page.lines.push(message.text());
      if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
    return page;
  }

  phoneContext(options = {}) {
    return this.browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true,
      isMobile: true, ...options });
  }

  async close() {
    if (this.browser) await this.browser.close();
    if (this.server) this.server.close();
  }

  finish() {
    const failed = this.results.filter((r) => !r.ok).length;
    console.log(`${this.name}: ${this.results.length - failed} passed, ${failed} failed`);
    process.exit(failed || this.results.length === 0 ? 1 : 0);
  }
}

// The game's save folder on the web, an IDBFS database of the same name.
export const persistentFolder = '/persistent/globerush';
export const saveFile = `${persistentFolder}/SavedData.json`;

// Read or replace one file of the IDBFS database, from inside the page (IndexedDB is per origin).
export async function readStored(page, file) {
  return page.evaluate(([db, key]) => new Promise((resolve, reject) => {
    const open = indexedDB.open(db);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const names = open.result.objectStoreNames;
      if (!names.contains('FILE_DATA')) return resolve(null);
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        open.result.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  }), [persistentFolder, file]);
}
export async function writeStored(page, file, text) {
  return page.evaluate(([db, key, value]) => new Promise((resolve, reject) => {
    const open = indexedDB.open(db);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      const get = store.get(key);
      get.onsuccess = () => {
        store.put({ timestamp: new Date(), mode: get.result.mode, contents: new TextEncoder().encode(value) }, key);
      };
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), [persistentFolder, file, text]);
}
