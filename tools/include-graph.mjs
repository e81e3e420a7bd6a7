#!/usr/bin/env node
// The include graph of src/ by folder, and the layering rule it must follow.
//   node tools/include-graph.mjs            one line per edge: "from -> to  count"
//   node tools/include-graph.mjs --check    exit 1 on an include against the layer order, a circle between
//                                           folders of one layer, a platform header in the game, or a
//                                           README folder map that differs from the folders of src/
import { readdirSync, readFileSync, statSync, existsSync } from 'node:fs';
import { join, dirname, relative, posix } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const src = join(root, 'src');

// Highest first; a folder may include folders of lower layers and, without circles, of its own.
const layers = [
  ['app (main)'], ['app'], ['ui'], ['meta'], ['match'], ['actors'], ['core'], ['toolkit'],
  ['platform/render', 'platform/os'],
  ['platform/globe', 'platform/publisher', 'platform/analytics'],
  ['platform/ui'], ['platform/engine'],
];
const layerOf = (folder) => {
  for (let i = 0; i < layers.length; i++)
    for (const top of layers[i]) if (folder === top || folder.startsWith(top + '/')) return i;
  return -1;
};
// The game never sees the machine it runs on: only platform/os and platform/render (and app's main) may.
const systemHeader = /^(unistd|fcntl|dirent|sys\/.*|GLFW\/.*|GLES\d?\/.*|EGL\/.*|AL\/.*|emscripten.*)\.h$/;
const mayUseSystem = (folder) => /^(platform\/os|platform\/render|app)(\/| |$)/.test(folder);

function* files(dir) {
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) yield* files(p);
    else if (/\.(h|cpp)$/.test(name)) yield p;
  }
}

const edges = new Map();
const problems = [];
for (const file of files(src)) {
  const path = relative(src, file).split('\\').join('/');
  // main() sits on top of everything, the application scene and the headless runner included.
  const from = path === 'app/Main.cpp' ? 'app (main)' : posix.dirname(path);
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    let m = line.match(/^\s*#\s*include\s+"([^"]+)"/);
    if (m) {
      const inc = m[1];
      const target = existsSync(join(src, inc)) ? inc : relative(src, join(dirname(file), inc));
      const to = posix.dirname(target.split('\\').join('/'));
      if (to !== from) edges.set(`${from} -> ${to}`, (edges.get(`${from} -> ${to}`) || 0) + 1);
      continue;
    }
    m = line.match(/^\s*#\s*include\s+<([^>]+)>/);
    if (m && systemHeader.test(m[1]) && !mayUseSystem(from))
      problems.push(`${relative(root, file)}: includes <${m[1]}>, a platform header`);
  }
}

const sorted = [...edges.entries()].sort(([a], [b]) => a.localeCompare(b));
if (!process.argv.includes('--check')) {
  for (const [edge, n] of sorted) console.log(`${edge}  ${n}`);
  process.exit(0);
}

const graph = new Map();
for (const [edge] of sorted) {
  const [from, to] = edge.split(' -> ');
  const lf = layerOf(from), lt = layerOf(to);
  if (lf < 0 || lt < 0) problems.push(`${edge}: folder outside the layer map`);
  else if (lt < lf) problems.push(`${edge}: includes a higher layer`);
  else if (lt === lf) {
    if (!graph.has(from)) graph.set(from, []);
    graph.get(from).push(to);
  }
}
// Circles inside a layer: strongly connected components of more than one folder (Tarjan).
let index = 0;
const idx = new Map(), low = new Map(), stack = [], on = new Set();
const visit = (v) => {
  idx.set(v, index); low.set(v, index); index++; stack.push(v); on.add(v);
  for (const w of graph.get(v) || []) {
    if (!idx.has(w)) { visit(w); low.set(v, Math.min(low.get(v), low.get(w))); }
    else if (on.has(w)) low.set(v, Math.min(low.get(v), idx.get(w)));
  }
  if (low.get(v) === idx.get(v)) {
    const scc = [];
    let w;
    do { w = stack.pop(); on.delete(w); scc.push(w); } while (w !== v);
    if (scc.length > 1) problems.push(`circle between ${scc.sort().join(', ')}`);
  }
};
for (const v of graph.keys()) if (!idx.has(v)) visit(v);

// The README's folder map names every folder of src/ and nothing else.
const readme = readFileSync(join(root, 'README.md'), 'utf8');
const block = readme.match(/## Folders\n[\s\S]*?```\n([\s\S]*?)\n```/);
if (!block) problems.push('README.md: no folder map under "## Folders"');
else {
  const mapped = new Set();
  const stack = [];
  for (const line of block[1].split('\n')) {
    const m = line.match(/^( *)(\S+\/)(\s|$)/);
    if (!m) continue;  // a description's second line
    const depth = m[1].length / 2;
    stack.length = depth;
    stack.push(m[2].replace(/\/$/, ''));
    mapped.add(stack.join('/'));
  }
  const actual = new Set();
  const walk = (dir) => {
    actual.add(relative(root, dir).split('\\').join('/'));
    for (const name of readdirSync(dir)) if (statSync(join(dir, name)).isDirectory()) walk(join(dir, name));
  };
  walk(src);
  for (const folder of [...actual].sort())
    if (!mapped.has(folder)) problems.push(`README.md: the folder map lacks ${folder}/`);
  for (const folder of [...mapped].sort())
    if (folder.startsWith('src') && !actual.has(folder))
      problems.push(`README.md: the folder map names ${folder}/, which does not exist`);
}

for (const p of problems) console.log(p);
console.log(problems.length ? `${problems.length} layering problem(s)` : 'layering: ok');
process.exit(problems.length ? 1 : 0);
