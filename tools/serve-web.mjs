// Serves the web build (or any folder) over HTTP for a browser on this machine or on the same network.
//
//   node tools/serve-web.mjs [--root build-web/src/app] [--host 127.0.0.1] [--port 8080]
//
// Static files only: the right MIME types for the game's files (a browser compiles .wasm while it streams
// only when it comes as application/wasm), gzip when the browser accepts it (compressed once per file and
// kept while the file is unchanged), 404 for anything outside the served folder. Loopback unless --host says
// otherwise: a phone on the same network needs an explicit --host 0.0.0.0.

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

export const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.ogg': 'audio/ogg',
  '.txt': 'text/plain; charset=utf-8',
};
// Pictures and sounds are compressed already: gzip would only cost time.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.svg', '.css',
  '.txt']);

// The file under root that a request path names, or null when it names nothing there (a missing file, a
// folder, or a path that climbs out of root, however it is spelled).
export function resolveInRoot(root, requestUrl) {
  let urlPath;
  try {
    urlPath = decodeURIComponent(new URL(requestUrl, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (urlPath.includes('\0')) return null;
  if (urlPath.endsWith('/')) urlPath += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + urlPath));
  if (!file.startsWith(root + path.sep)) return null;
  let real;
  try {
    real = fs.realpathSync(file);
  } catch {
    return null;
  }
  // A symbolic link inside the folder must not lead out of it either.
  const realRoot = fs.realpathSync(root);
  if (!real.startsWith(realRoot + path.sep) || !fs.statSync(real).isFile()) return null;
  return real;
}

// Accept-Encoding is a list of codings with optional weights ("gzip, deflate, br" or "gzip;q=0, *"):
// gzip goes out when it, or "*", is listed with a weight above 0.
export function acceptsGzip(header) {
  const weights = new Map();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    let q = 1;
    for (const param of params) {
      const [key, value] = param.trim().split('=');
      if (key === 'q') q = Number(value);
    }
    weights.set(name.trim(), Number.isFinite(q) ? q : 0);
  }
  const q = weights.has('gzip') ? weights.get('gzip') : weights.get('*');
  return q !== undefined && q > 0;
}

export function createServer(rootFolder, { log = () => {} } = {}) {
  const root = path.resolve(rootFolder);
  const gzipped = new Map();  // file -> { mtimeMs, size, body }

  function gzipOf(file, stat) {
    const kept = gzipped.get(file);
    if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.body;
    const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
    gzipped.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, body });
    return body;
  }

  return http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolveInRoot(root, request.url);
    if (!file) {
      log(`404 ${request.url}`);
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    const ext = path.extname(file).toLowerCase();
    const stat = fs.statSync(file);
    const headers = {
      'Content-Type': mimeTypes[ext] ?? 'application/octet-stream',
      // The build changes under the server while someone develops: always ask again.
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    let body;
    if (compressible.has(ext) && acceptsGzip(request.headers['accept-encoding'])) {
      body = gzipOf(file, stat);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = fs.readFileSync(file);
    }
    // A gzipped body goes without its length (chunked): a page's download progress counts the bytes it
    // receives decoded, and would set them against the compressed length (the loading bar full at 60 %).
    // Without one, the game's loader takes the data package's own size.
    if (!headers['Content-Encoding']) headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
}

function parseArgs(argv) {
  const options = { root: 'build-web/src/app', host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    if (arg === '--root') options.root = value();
    else if (arg === '--host') options.host = value();
    else if (arg === '--port') {
      const text = value();
      options.port = Number(text);
      if (!/^\d+$/.test(text) || options.port > 65535) throw new Error(`--port wants a number 0-65535, not ${text}`);
    } else if (arg === '--help' || arg === '-h') {
      options.help = true;
    } else throw new Error(`unknown option ${arg}`);
  }
  return options;
}

function addressesToShow(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host.includes(':') ? `[${host}]` : host}:${port}/`];
  const urls = [`http://127.0.0.1:${port}/`];
  for (const entries of Object.values(os.networkInterfaces())) {
    for (const entry of entries ?? []) {
      if (entry.family === 'IPv4' && !entry.internal) urls.push(`http://${entry.address}:${port}/`);
    }
  }
  return urls;
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (error) {
    console.error(`serve-web: ${error.message}`);
    process.exit(2);
  }
  if (options.help) {
    console.log('usage: node tools/serve-web.mjs [--root FOLDER] [--host 127.0.0.1] [--port 8080]');
    process.exit(0);
  }
  if (!fs.existsSync(path.join(options.root, 'index.html'))) {
    console.error(`serve-web: ${path.join(options.root, 'index.html')} is missing: build the web version first`);
    process.exit(1);
  }
  const server = createServer(options.root, { log: (line) => console.error(line) });
  server.on('error', (error) => {
    console.error(`serve-web: cannot listen on ${options.host}:${options.port}: ${error.message}`);
    process.exit(1);
  });
  server.listen(options.port, options.host, () => {
    const urls = addressesToShow(options.host, server.address().port);
    console.log(`Globe Rush is served at ${urls.join('  ')}`);
    console.log('Ctrl+C stops the server.');
  });
}
