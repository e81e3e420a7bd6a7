// The static server behind `./play --web`: types, gzip, and nothing served from outside its folder.
//
//   node --test tests/web/serve_test.mjs

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { acceptsGzip, createServer } from '../../tools/serve-web.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const serveScript = path.resolve(here, '../../tools/serve-web.mjs');

// top/
//   secret.txt            outside the served folder
//   site-other/leak.txt   a sibling whose name starts like the served folder's
//   site/                 the served folder
const top = fs.mkdtempSync(path.join(os.tmpdir(), 'gr-serve-'));
const root = path.join(top, 'site');
const files = {
  'index.html': '<!doctype html><title>t</title>' + ' padding'.repeat(200),
  'globerush.js': 'var Module = {};' + ' // more'.repeat(200),
  'globerush.wasm': Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, ...new Array(2000).fill(7)]),
  'globerush.data': Buffer.alloc(4000, 3),
  'manifest.json': '{"name":"Globe Rush"}',
  'icon.png': Buffer.from([0x89, 0x50, 0x4e, 0x47, ...new Array(500).fill(1)]),
  'sub/page.html': '<p>inner</p>',
};
fs.mkdirSync(path.join(root, 'sub'), { recursive: true });
for (const [name, content] of Object.entries(files)) fs.writeFileSync(path.join(root, name), content);
fs.writeFileSync(path.join(top, 'secret.txt'), 'secret');
fs.mkdirSync(path.join(top, 'site-other'));
fs.writeFileSync(path.join(top, 'site-other', 'leak.txt'), 'leak');
fs.symlinkSync(path.join(top, 'secret.txt'), path.join(root, 'link.txt'));

// A raw request: the path goes out exactly as written (no client-side clean-up of "..").
function get(port, rawPath, { encoding, method = 'GET' } = {}) {
  return new Promise((resolve, reject) => {
    const headers = encoding === undefined ? {} : { 'Accept-Encoding': encoding };
    const request = http.request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

describe('serve-web', () => {
  let server;
  let port;
  before(async () => {
    server = createServer(root);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    port = server.address().port;
  });
  after(() => {
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  });

  test('each kind of file comes with its type, whole', async () => {
    const cases = [
      ['/', 'index.html', 'text/html; charset=utf-8'],
      ['/index.html', 'index.html', 'text/html; charset=utf-8'],
      ['/globerush.js', 'globerush.js', 'text/javascript; charset=utf-8'],
      ['/globerush.wasm', 'globerush.wasm', 'application/wasm'],
      ['/globerush.data', 'globerush.data', 'application/octet-stream'],
      ['/manifest.json', 'manifest.json', 'application/json'],
      ['/icon.png', 'icon.png', 'image/png'],
      ['/sub/page.html?v=3#x', 'sub/page.html', 'text/html; charset=utf-8'],
      ['/globe%72ush.js', 'globerush.js', 'text/javascript; charset=utf-8'],
    ];
    for (const [url, name, type] of cases) {
      const response = await get(port, url);
      assert.equal(response.status, 200, url);
      assert.equal(response.headers['content-type'], type, url);
      assert.equal(response.headers['content-encoding'], undefined, url);
      assert.deepEqual(response.body, Buffer.from(files[name]), url);
    }
  });

  test('gzip only where the browser accepts it, and not for pictures', async () => {
    const cases = [
      // encoding header, file, gzipped?
      ['gzip, deflate, br', '/globerush.wasm', true],
      ['br;q=1.0, gzip;q=0.8', '/globerush.data', true],
      ['*', '/globerush.js', true],
      ['GZIP', '/index.html', true],
      ['gzip;q=0', '/globerush.wasm', false],
      ['*, gzip;q=0', '/globerush.wasm', false],
      ['deflate, br', '/globerush.wasm', false],
      ['', '/globerush.wasm', false],
      [undefined, '/globerush.wasm', false],
      ['gzip', '/icon.png', false],
    ];
    for (const [encoding, url, gzipped] of cases) {
      const label = `${url} with Accept-Encoding ${JSON.stringify(encoding)}`;
      const response = await get(port, url, { encoding });
      assert.equal(response.status, 200, label);
      assert.equal(response.headers['content-encoding'], gzipped ? 'gzip' : undefined, label);
      // Gzipped: no length, so that a page's progress is not decoded bytes over compressed ones.
      assert.equal(response.headers['content-length'], gzipped ? undefined : String(response.body.length), label);
      const body = gzipped ? zlib.gunzipSync(response.body) : response.body;
      assert.deepEqual(body, Buffer.from(files[url.slice(1)]), label);
      if (gzipped) assert.ok(response.body.length < body.length, `${label}: compressed is smaller`);
    }
  });

  test('a file changed under the server is served new, gzipped or not', async () => {
    const file = path.join(root, 'manifest.json');
    assert.equal(zlib.gunzipSync((await get(port, '/manifest.json', { encoding: 'gzip' })).body).toString(),
      files['manifest.json']);
    fs.writeFileSync(file, '{"name":"Globe Rush, rebuilt"}');
    try {
      const response = await get(port, '/manifest.json', { encoding: 'gzip' });
      assert.equal(zlib.gunzipSync(response.body).toString(), '{"name":"Globe Rush, rebuilt"}');
    } finally {
      fs.writeFileSync(file, files['manifest.json']);
    }
  });

  test('nothing outside the folder, however the path is spelled', async () => {
    const cases = [
      '/../secret.txt',
      '/../../../../etc/passwd',
      '/%2e%2e/secret.txt',
      '/%2E%2E%2Fsecret.txt',
      '/..%2fsecret.txt',
      '/sub/../../secret.txt',
      '/sub/%2e%2e/%2e%2e/secret.txt',
      '/..%5csecret.txt',
      '/../site-other/leak.txt',
      '/%2e%2e/site-other/leak.txt',
      '//../secret.txt',
      '/link.txt',
      '/secret.txt%00.html',
      '/%zz',
      '/missing.js',
      '/sub',
      '/sub/',
    ];
    for (const url of cases) {
      const response = await get(port, url);
      assert.equal(response.status, 404, url);
      assert.ok(!/secret|leak|root:/.test(response.body.toString()), `${url} leaked ${response.body}`);
    }
  });

  test('only reads: other methods are refused, HEAD has no body', async () => {
    assert.equal((await get(port, '/index.html', { method: 'POST' })).status, 405);
    assert.equal((await get(port, '/index.html', { method: 'PUT' })).status, 405);
    const head = await get(port, '/globerush.wasm', { method: 'HEAD', encoding: 'gzip' });
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-type'], 'application/wasm');
    assert.equal(head.body.length, 0);
  });

  test('acceptsGzip reads weights', () => {
    const cases = [
      ['gzip', true], ['gzip;q=0.001', true], ['gzip; q=0', false], ['gzip;q=0.0', false],
      ['identity', false], ['x-gzip', false], ['*;q=0.5', true], ['*;q=0', false], [undefined, false],
    ];
    for (const [header, expected] of cases) assert.equal(acceptsGzip(header), expected, String(header));
  });
});

describe('serve-web on the command line', () => {
  // Starts the script, waits for the line with the address, and hands it over; stops the script after.
  async function startScript(args) {
    const child = spawn(process.execPath, [serveScript, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stderr.on('data', (chunk) => (err += chunk));
    let timer;
    const line = await new Promise((resolve, reject) => {
      child.stdout.on('data', (chunk) => {
        out += chunk;
        if (out.includes('\n')) resolve(out.split('\n')[0]);
      });
      child.on('exit', (code) => reject(new Error(`exited with ${code}: ${err}`)));
      timer = setTimeout(() => reject(new Error(`no address printed: ${out} ${err}`)), 10000);
    }).finally(() => clearTimeout(timer));
    return { child, line };
  }

  test('prints the loopback URL it serves, on the port asked for', async () => {
    const probe = http.createServer();
    await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
    const free = probe.address().port;
    await new Promise((resolve) => probe.close(resolve));

    const fixture = fs.mkdtempSync(path.join(os.tmpdir(), 'gr-serve-cli-'));
    fs.writeFileSync(path.join(fixture, 'index.html'), 'hello');
    const { child, line } = await startScript(['--root', fixture, '--port', String(free)]);
    try {
      const url = `http://127.0.0.1:${free}/`;
      assert.ok(line.includes(url), line);
      assert.equal((await get(free, '/')).body.toString(), 'hello');
    } finally {
      child.kill();
      fs.rmSync(fixture, { recursive: true, force: true });
    }
  });

  test('refuses bad options and a folder without a page', async () => {
    const cases = [
      [['--port', 'eighty'], /--port/],
      [['--port', '70000'], /--port/],
      [['--port'], /needs a value/],
      [['--colour', 'red'], /unknown option/],
      [['--root', path.join(os.tmpdir(), 'gr-no-such-folder')], /index.html is missing/],
    ];
    for (const [args, message] of cases) {
      const child = spawn(process.execPath, [serveScript, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
      let err = '';
      child.stderr.on('data', (chunk) => (err += chunk));
      const code = await new Promise((resolve) => child.on('exit', resolve));
      assert.notEqual(code, 0, args.join(' '));
      assert.match(err, message, args.join(' '));
    }
  });
});
