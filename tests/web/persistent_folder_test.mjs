// The page's persistent folder (src/platform/os/WebPersistentFolder.js) against a fake IDBFS whose syncs
// end when the test says: main() waits for the load, syncs never overlap, the newest files always go out,
// a failure is logged and retried, and a failed load never writes over what IndexedDB holds.
//
//   node --test tests/web/persistent_folder_test.mjs

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = fs.readFileSync(path.resolve(here, '../../src/platform/os/WebPersistentFolder.js'), 'utf8');

// The pre-js in a page script of its own: Module, FS, IDBFS and the run dependencies are fakes; timers are
// run by hand (tick), and each FS.syncfs waits until the test finishes it.
function loadPage({ mountThrows = false } = {}) {
  const page = {
    log: [],
    dependencies: new Set(),
    mounted: [],
    syncs: [],        // every FS.syncfs call: { populate, callback, done }
    timers: [],       // { fn, ms, id }
    timerIds: 0,
    inFlight: 0,
    mostInFlight: 0,
  };
  const FS = {
    mkdirTree(dir) { page.madeDir = dir; },
    mount(type, options, dir) {
      if (mountThrows) throw new Error('no IndexedDB here');
      page.mounted.push({ type, dir });
    },
    syncfs(populate, callback) {
      ++page.inFlight;
      page.mostInFlight = Math.max(page.mostInFlight, page.inFlight);
      page.syncs.push({ populate, callback, done: false });
    },
  };
  const context = {
    Module: { printErr: (text) => page.log.push(text) },
    FS,
    IDBFS: { name: 'IDBFS' },
    addRunDependency: (id) => page.dependencies.add(id),
    removeRunDependency: (id) => page.dependencies.delete(id),
    setTimeout: (fn, ms) => {
      const timer = { fn, ms, id: ++page.timerIds };
      page.timers.push(timer);
      return timer.id;
    },
    clearTimeout: (id) => {
      page.timers = page.timers.filter((t) => t.id !== id);
    },
    console,
  };
  vm.runInNewContext(source, context);
  page.Module = context.Module;
  page.folder = context.Module.persistentFolder;
  page.IDBFS = context.IDBFS;
  // Ends the oldest running sync, with an error or not.
  page.finish = (error = null) => {
    const running = page.syncs.find((s) => !s.done);
    assert.ok(running, 'a sync is running');
    running.done = true;
    --page.inFlight;
    running.callback(error);
  };
  // Runs the timers that are due, as the browser would once the current task ends.
  page.tick = () => {
    const due = page.timers.splice(0);
    for (const timer of due) timer.fn();
    return due.map((t) => t.ms);
  };
  page.outbound = () => page.syncs.filter((s) => !s.populate).length;
  page.start = () => {
    for (const run of page.Module.preRun) run();
  };
  return page;
}

function loaded() {
  const page = loadPage();
  page.start();
  page.finish();
  return page;
}

test('main() waits until IndexedDB has been read into the folder', () => {
  const page = loadPage();
  assert.equal(page.syncs.length, 0, 'nothing before the page runs its preRun');
  page.start();
  assert.deepEqual(page.mounted, [{ type: page.IDBFS, dir: '/persistent/globerush' }]);
  assert.equal(page.madeDir, '/persistent/globerush');
  assert.deepEqual(page.syncs.map((s) => s.populate), [true], 'one load from IndexedDB');
  assert.ok(page.dependencies.has('persistent-folder'), 'main() held back while it loads');
  page.folder.requestSync();
  assert.equal(page.outbound(), 0, 'nothing written out before the load');
  page.finish();
  assert.equal(page.dependencies.size, 0, 'main() may run');
  assert.equal(page.folder.loaded, true);
  assert.deepEqual(page.log, []);
});

test('one sync per burst of writes, started after the current task', () => {
  const page = loaded();
  for (let i = 0; i < 12; ++i) page.folder.requestSync();
  assert.equal(page.outbound(), 0, 'not inside the write: the folder may still change this frame');
  assert.deepEqual(page.tick(), [0]);
  assert.equal(page.outbound(), 1);
  page.finish();
  assert.deepEqual(page.tick(), [], 'nothing changed since: no second sync');
  assert.equal(page.folder.syncsDone, 1);
});

test('writes during a sync ask for exactly one more, never two at once', () => {
  const page = loaded();
  page.folder.requestSync();
  page.tick();
  assert.equal(page.outbound(), 1);
  for (let i = 0; i < 5; ++i) page.folder.requestSync();  // saves while the first sync runs
  assert.deepEqual(page.tick(), [], 'none starts while one runs');
  assert.equal(page.outbound(), 1);
  page.finish();
  assert.deepEqual(page.tick(), [0], 'the one more');
  assert.equal(page.outbound(), 2);
  page.finish();
  assert.deepEqual(page.tick(), []);
  assert.equal(page.outbound(), 2);
  assert.equal(page.mostInFlight, 1);
  assert.equal(page.folder.syncsDone, 2);
});

test('a failed sync is logged and tried again until it goes through', () => {
  const page = loaded();
  page.folder.requestSync();
  page.tick();
  page.finish(new Error('QuotaExceededError'));
  assert.equal(page.log.length, 1);
  assert.match(page.log[0], /^\[warning\] The save could not be stored in IndexedDB \(Error: QuotaExceededError\)/);
  page.folder.requestSync();  // a save while the retry waits: the retry takes it along
  assert.deepEqual(page.tick(), [2000], 'retried after a pause');
  assert.equal(page.outbound(), 2);
  page.finish(new Error('still full'));
  assert.equal(page.log.length, 2);
  assert.deepEqual(page.tick(), [2000], 'and again');
  assert.equal(page.outbound(), 3);
  page.folder.requestSync();  // a save during the retry that goes through
  page.finish();
  assert.deepEqual(page.tick(), [0], 'the save made during the retry still goes out');
  page.finish();
  assert.deepEqual(page.tick(), []);
  assert.equal(page.outbound(), 4);
  assert.equal(page.folder.syncsFailed, 2);
  assert.equal(page.folder.syncsDone, 2);
  assert.equal(page.mostInFlight, 1);
});

test('leaving the page starts the due sync at once, never beside a running one', () => {
  const page = loaded();
  page.folder.requestSync();  // a save just before the tab closes: its sync waits for the next tick
  page.folder.syncNow();      // pagehide
  assert.equal(page.outbound(), 1, 'started inside the notice');
  assert.deepEqual(page.tick(), [], 'the sync that was due is not run a second time');
  page.folder.requestSync();  // one more save while it runs
  page.folder.syncNow();
  assert.equal(page.outbound(), 1, 'never two at once');
  page.finish();
  assert.deepEqual(page.tick(), [0], 'the change made meanwhile still goes out');
  page.finish();
  assert.equal(page.mostInFlight, 1);
  assert.equal(page.folder.syncsDone, 2);

  const loading = loadPage();
  loading.start();
  loading.folder.syncNow();
  assert.equal(loading.outbound(), 0, 'nothing written out before the load');
});

test('a failed load or mount keeps IndexedDB as it was: this visit plays from memory', () => {
  for (const how of ['load', 'mount']) {
    const page = loadPage({ mountThrows: how === 'mount' });
    page.start();
    if (how === 'load') page.finish(new Error('blocked'));
    assert.equal(page.dependencies.size, 0, `${how}: main() still runs`);
    assert.equal(page.log.length, 1, how);
    assert.match(page.log[0], /progress lasts until the page closes/, how);
    page.folder.requestSync();
    page.tick();
    assert.equal(page.outbound(), 0, `${how}: nothing written over the stored save`);
  }
});
