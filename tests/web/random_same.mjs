// Runs the random probe natively and under node (the web build's .js + .wasm) and wants the same text.
//
//   node tests/web/random_same.mjs --native build/tests/web/RandomProbe \
//        --web build-web/tests/web/RandomProbe.cjs
//
// Exit status 0 when both outputs are identical; 1 with the differing lines (native and web side by side)
// when they are not; 2 when a probe is missing or does not run.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => {
    if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
    return pairs;
  }, []),
);
const maxShown = 20;

function stop(message) {
  console.error(`random_same_on_web: ${message}`);
  process.exit(2);
}

function run(label, command, commandArgs) {
  const result = spawnSync(command, commandArgs, { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  if (result.error) stop(`the ${label} probe did not start: ${result.error.message}`);
  if (result.status !== 0) {
    // The loader's stack traces quote its one minified line: keep the end of each line only.
    const stderr = result.stderr
      .split('\n')
      .slice(-30)
      .map((line) => (line.length > 300 ? '...' + line.slice(-300) : line))
      .join('\n');
    stop(`the ${label} probe exited with ${result.status ?? result.signal}:\n${stderr}`);
  }
  const lines = result.stdout.split('\n');
  if (lines.at(-1) === '') lines.pop();
  if (lines.length === 0) stop(`the ${label} probe printed nothing`);
  return lines;
}

if (!args.native || !args.web) stop('usage: random_same.mjs --native <executable> --web <RandomProbe.cjs>');
const nativeProbe = path.resolve(args.native);
const webProbe = path.resolve(args.web);
if (!fs.existsSync(nativeProbe)) stop(`the native probe was not built: ${nativeProbe} does not exist`);
if (!fs.existsSync(webProbe)) {
  stop(
    `the web probe was not built: ${webProbe} does not exist ` +
      '(./test builds it; by hand: cmake --build build-web --target gr_random_probe)',
  );
}
const wasm = webProbe.replace(/\.js$/, '.wasm');
if (!fs.existsSync(wasm)) stop(`the web probe is incomplete: ${wasm} does not exist`);

const native = run('native', nativeProbe, []);
const web = run('web', process.execPath, [webProbe]);

const differing = [];
for (let i = 0; i < Math.max(native.length, web.length); ++i) {
  if (native[i] !== web[i]) differing.push(i);
}
if (differing.length === 0) {
  console.log(`random_same_on_web: ${native.length} lines, native and web identical`);
  process.exit(0);
}

console.log(
  `random_same_on_web: native and web differ on ${differing.length} of ${Math.max(native.length, web.length)} ` +
    `lines (native ${native.length} lines, web ${web.length}); first difference on line ${differing[0] + 1}:`,
);
for (const i of differing.slice(0, maxShown)) {
  console.log(`line ${i + 1}:`);
  console.log(`  - native: ${native[i] ?? '(no line)'}`);
  console.log(`  + web:    ${web[i] ?? '(no line)'}`);
}
if (differing.length > maxShown) console.log(`... and ${differing.length - maxShown} more differing lines`);
process.exit(1);
