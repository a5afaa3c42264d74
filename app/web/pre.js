// The page's side of the game (linked in front of the emscripten runtime): the data folder
// /data lives in the browser's IndexedDB; the assets the splash and the menu do not need come
// after the game has started; sound starts on a gesture.

// --- Stored data ------------------------------------------------------------------------------
// /data is read whole from IndexedDB before the game starts. Each change the game makes (it
// writes a file beside its place and renames it there) is written to IndexedDB in the same task
// as the frame that made it, one transaction for all of a frame's changes, so that it is kept
// as soon as the browser has committed it, a few milliseconds later, even if the browser is
// killed then. (A whole-folder sync, which first reads back what IndexedDB holds, took 25 ms
// and more.) A whole-folder sync still runs when the page is hidden or left.
var gameStorage = {
  dirty: new Map(),  // path -> when it changed first since the last write
  flushQueued: false, writing: 0, syncing: false, syncAgain: false,
  writes: 0, failures: 0,
  // Milliseconds from a change to its commit, for the tests' figures.
  windows: [],
};

function gameStorageSync() {
  if (gameStorage.syncing) {
    gameStorage.syncAgain = true;
    return;
  }
  gameStorage.syncing = true;
  FS.syncfs(false, function (err) {
    gameStorage.syncing = false;
    if (err) {
      gameStorage.failures++;
      console.warn('Stored data could not be written to the browser: ' + err);
    }
    if (gameStorage.syncAgain) {
      gameStorage.syncAgain = false;
      gameStorageSync();
    }
  });
}

// Writes every changed path of /data as IndexedDB's copy of the folder holds it (IDBFS's own
// records, which the next start reads back): a file or folder that exists is put, one that is
// gone is deleted.
function gameStorageFlush() {
  gameStorage.flushQueued = false;
  var paths = Array.from(gameStorage.dirty.keys()).sort();
  var since = Math.min.apply(null, Array.from(gameStorage.dirty.values()));
  gameStorage.dirty.clear();
  if (!paths.length) return;
  gameStorage.writing++;
  var failed = function (why) {
    gameStorage.writing--;
    gameStorage.failures++;
    console.warn('Stored data could not be written to the browser (' + why + '); writing the whole folder');
    gameStorageSync();
  };
  IDBFS.getDB('/data', function (err, db) {
    if (err) return failed(err);
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', {durability: 'strict'});
    } catch (e) {
      return failed(e);
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    paths.forEach(function (path) {
      IDBFS.loadLocalEntry(path, function (missing, entry) {
        if (missing) store.delete(path);
        else store.put(entry, path);
      });
    });
    transaction.oncomplete = function () {
      gameStorage.writing--;
      gameStorage.writes++;
      gameStorage.windows.push(performance.now() - since);
    };
    transaction.onerror = function (e) {
      e.preventDefault();
      failed(transaction.error || 'the transaction failed');
    };
    transaction.onabort = function () {
      failed(transaction.error || 'the transaction was aborted');
    };
  });
}

// A change inside the frame that is running: written once the frame's task is done, before
// the browser shows that frame.
function gameStorageChanged(path) {
  if (!gameStorage.dirty.has(path)) gameStorage.dirty.set(path, performance.now());
  if (gameStorage.flushQueued) return;
  gameStorage.flushQueued = true;
  queueMicrotask(gameStorageFlush);
}

// True once every change has reached IndexedDB.
Module.storageSettled = function () {
  return !gameStorage.flushQueued && gameStorage.writing === 0 && !gameStorage.syncing &&
    !gameStorage.syncAgain;
};
Module.storageWindows = function () {
  return gameStorage.windows.slice();
};

function gameStorageWatchWrites() {
  var inData = function (path) {
    return typeof path === 'string' && path.indexOf('/data/') === 0;
  };
  // Every file the game stores is written to a temporary file and renamed into place; the
  // other changes are closes of files written in place, deletions and folders.
  var watch = function (name, changedPaths) {
    var original = FS[name];
    FS[name] = function () {
      var paths = changedPaths.apply(null, arguments).filter(inData);
      var result = original.apply(this, arguments);
      paths.forEach(gameStorageChanged);
      return result;
    };
  };
  watch('rename', function (from, to) { return [from, to]; });
  watch('unlink', function (path) { return [path]; });
  watch('mkdir', function (path) { return [path]; });
  watch('rmdir', function (path) { return [path]; });
  watch('close', function (stream) {
    return stream && (stream.flags & 3) !== 0 && stream.path ? [stream.path] : [];
  });
}

function gameStoragePageHidden() {
  // Stored settings not yet saved by the game are saved now: the page may not come back.
  if (Module._GamePageHidden) Module._GamePageHidden();
  gameStorageSync();
}

// --- Assets that come later -------------------------------------------------------------------
// The scenes' art and most sounds are not needed for the splash and the menu: they come in a
// package of their own (publish.mjs), fetched once the game runs, while the player is in the
// menu. A scene tapped before it has arrived waits for it, with the loading bar over the menu.
// A failed download is tried again, at once when the browser is online again.
var gameLater = {arrived: false, loaded: 0, waiting: false, retryIn: 1000};

function gameLaterProgress() {
  if (Module.onLaterAssetsProgress)
    Module.onLaterAssetsProgress(gameLater.loaded, Module.laterAssets.bytes, gameLater.waiting);
}

// Called by the game (app/web/WebMain.cpp) when a scene switch starts or stops waiting.
Module.gameWaitsForAssets = function (waiting) {
  gameLater.waiting = Boolean(waiting);
  gameLaterProgress();
};

function gameLaterUnpack(bytes) {
  var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  var headerLength = view.getUint32(0, true);
  var header = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + headerLength)));
  var at = 4 + headerLength;
  header.files.forEach(function (file) {
    FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
    FS.writeFile(file.path, bytes.subarray(at, at + file.size));
    at += file.size;
  });
  if (at !== bytes.length) throw new Error('the package is ' + bytes.length + ' bytes, its list says ' + at);
  return header.files.length;
}

function gameLoadLaterAssets() {
  var started = performance.now();
  gameLater.loaded = 0;
  fetch(Module.laterAssets.url).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    var reader = response.body.getReader(), parts = [];
    var read = function () {
      return reader.read().then(function (step) {
        if (step.done) return parts;
        parts.push(step.value);
        gameLater.loaded += step.value.length;
        gameLaterProgress();
        return read();
      });
    };
    return read();
  }).then(function (parts) {
    var bytes = new Uint8Array(gameLater.loaded), at = 0;
    parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
    var files = gameLaterUnpack(bytes);
    gameLater.arrived = true;
    console.log('Assets: ' + files + ' more files arrived after ' + Math.round(performance.now() - started) + ' ms');
    if (Module._GameAssetsArrived) Module._GameAssetsArrived();
    gameLaterProgress();
    if (Module.onLaterAssetsArrived) Module.onLaterAssetsArrived();
  }).catch(function (e) {
    console.warn('Assets: the scenes\' art and sounds could not be downloaded (' + e + '); trying again');
    var again = function () {
      window.removeEventListener('online', again);
      clearTimeout(timer);
      gameLoadLaterAssets();
    };
    var timer = setTimeout(again, gameLater.retryIn);
    gameLater.retryIn = Math.min(gameLater.retryIn * 2, 30000);
    window.addEventListener('online', again);
  });
}

// Whether assets are still to come (the game asks when it starts).
Module.laterAssetsPending = function () {
  return Boolean(Module.laterAssets) && !gameLater.arrived;
};

// --- Sound ------------------------------------------------------------------------------------
// Browsers hold sound back until the player's first gesture; the game plays on silently until
// then, and the log says when sound starts. SDL resumes its audio context once, on the first
// touchstart, mousedown or keydown; but a touch only counts as a gesture when it ends, and a
// swipe not at all, so a first swipe would leave the game silent for good. Every later gesture
// tries again, until the sound runs.
var gestureEvents = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];

function gameWatchSound() {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context) return;
  if (context.state === 'running') {
    console.log('Sound started');
    return;
  }
  console.log('Sound waits for the first touch, click or key');
  var resume = function () {
    if (context.state === 'suspended') context.resume();
  };
  var onChange = function () {
    if (context.state !== 'running') return;
    console.log('Sound started');
    context.removeEventListener('statechange', onChange);
    gestureEvents.forEach(function (e) {
      window.removeEventListener(e, resume, true);
    });
  };
  context.addEventListener('statechange', onChange);
  gestureEvents.forEach(function (e) {
    window.addEventListener(e, resume, true);
  });
}

Module.postRun = Module.postRun || [];
Module.postRun.push(gameWatchSound);
Module.postRun.push(function () {
  if (Module.laterAssets) gameLoadLaterAssets();
});

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('stored-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Stored data could not be read from the browser: ' + err);
    gameStorageWatchWrites();
    removeRunDependency('stored-data');
  });
  if (Module.scriptUrl) {
    addRunDependency('script');
    fetch(Module.scriptUrl)
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      })
      .then(function (text) {
        FS.writeFile('/script.txt', text);
        removeRunDependency('script');
      })
      .catch(function (e) {
        console.error('Script ' + Module.scriptUrl + ' could not be loaded: ' + e);
        removeRunDependency('script');
      });
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') gameStoragePageHidden();
  });
  window.addEventListener('pagehide', gameStoragePageHidden);
});
