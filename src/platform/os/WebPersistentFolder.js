// The web build's persistent folder on IndexedDB (linked with --pre-js, so it runs inside the page script
// before main()).
//
// The folder (/persistent/globerush, PersistentFolder's path on the web) is an IDBFS mount. Before main()
// starts, a run dependency holds it back until FS.syncfs(true) has copied what IndexedDB keeps into the
// folder: the save is never read before it is there. After that, Module.persistentFolder.requestSync() (the
// durable writer calls it after each file it writes) copies the folder out to IndexedDB with FS.syncfs(false).
// The copy starts on a later tick, not inside the write: IDBFS lists the folder when a sync starts and reads
// the files later, so a file written and removed in the same frame (the save's probe) would fail it, and the
// dozen saves of a busy frame become one copy. Two syncs must never run at once: a request during one asks
// for exactly one more when it ends, so the newest files always reach IndexedDB. A failed sync is logged and
// tried again after a pause. Module.persistentFolder.syncNow() (the page calls it on pagehide) starts the
// copy at once, for a tab closed right after a save. When the first load fails, nothing is ever written out, so a save that
// IndexedDB still holds is not replaced by a new, empty one: this visit plays from memory only.
(function () {
  var mountPoint = '/persistent/globerush';
  var retryMilliseconds = 2000;

  var folder = {
    mountPoint: mountPoint,
    loaded: false,    // the first load finished and the folder is on IndexedDB
    syncing: false,   // an outbound sync is running
    again: false,     // files changed since the running sync listed them
    timer: null,      // a sync is due (the next tick, or a retry)
    syncsDone: 0,
    syncsFailed: 0,
    requestSync: function () {
      if (!folder.loaded || folder.timer !== null) return;  // a sync still to start lists the change too
      if (folder.syncing) {
        folder.again = true;
        return;
      }
      startLater(0);
    },
    // The page is going away (pagehide): a later tick may never come, so the sync starts now, the one due
    // included. A sync already running takes the change along as one more, as usual.
    syncNow: function () {
      if (!folder.loaded) return;
      if (folder.syncing) {
        folder.again = true;
        return;
      }
      if (folder.timer !== null) clearTimeout(folder.timer);
      startSync();
    },
  };

  function warn(text) {
    // printErr: the page shows "[error]" lines; these are warnings for the log only.
    (Module['printErr'] || console.warn)('[warning] ' + text);
  }

  function startLater(milliseconds) {
    folder.timer = setTimeout(startSync, milliseconds);
  }

  function startSync() {
    folder.timer = null;
    folder.syncing = true;
    folder.again = false;
    FS.syncfs(false, function (error) {
      folder.syncing = false;
      if (error) {
        ++folder.syncsFailed;
        warn('The save could not be stored in IndexedDB (' + error + '): trying again in ' +
             retryMilliseconds / 1000 + ' s');
        startLater(retryMilliseconds);
        return;
      }
      ++folder.syncsDone;
      if (folder.again) startLater(0);
    });
  }

  Module['persistentFolder'] = folder;
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    addRunDependency('persistent-folder');
    try {
      FS.mkdirTree(mountPoint);
      FS.mount(IDBFS, {}, mountPoint);
    } catch (error) {
      warn('IndexedDB cannot hold the save (' + error + '): progress lasts until the page closes');
      removeRunDependency('persistent-folder');
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) {
        warn('The save could not be read from IndexedDB (' + error + '): progress lasts until the page closes');
      } else {
        folder.loaded = true;
      }
      removeRunDependency('persistent-folder');
    });
  });
})();
