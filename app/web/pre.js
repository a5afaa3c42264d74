// The page's side of the game (linked in front of the emscripten runtime): the data folder
// /data lives in the browser's IndexedDB, read before the game starts and written back after
// every change and whenever the page is hidden or left.
var gameStorage = {syncing: false, again: false, timer: null, syncs: 0, failures: 0};

function gameStorageSync() {
  if (gameStorage.syncing) {
    gameStorage.again = true;
    return;
  }
  gameStorage.syncing = true;
  FS.syncfs(false, function (err) {
    gameStorage.syncing = false;
    if (err) {
      gameStorage.failures++;
      console.warn('Stored data could not be written to the browser: ' + err);
    } else {
      gameStorage.syncs++;
    }
    if (gameStorage.again) {
      gameStorage.again = false;
      gameStorageSync();
    }
  });
}

// Writes happen inside a frame; the sync runs right after it, once for all of them.
function gameStorageChanged() {
  if (gameStorage.timer === null)
    gameStorage.timer = setTimeout(function () {
      gameStorage.timer = null;
      gameStorageSync();
    }, 0);
}

// True once every change has reached IndexedDB.
Module.storageSettled = function () {
  return !gameStorage.syncing && !gameStorage.again && gameStorage.timer === null;
};

function gameStorageWatchWrites() {
  var inData = function (path) {
    return typeof path === 'string' && path.indexOf('/data/') === 0;
  };
  // Every file the game stores is written to a temporary file and renamed into place; the
  // other changes are closes of files written in place and deletions.
  var rename = FS.rename, unlink = FS.unlink, close = FS.close;
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    if (inData(from) || inData(to)) gameStorageChanged();
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(this, arguments);
    if (inData(path)) gameStorageChanged();
    return result;
  };
  FS.close = function (stream) {
    var written = stream && (stream.flags & 3) !== 0 && inData(stream.path);
    var result = close.apply(this, arguments);
    if (written) gameStorageChanged();
    return result;
  };
}

function gameStoragePageHidden() {
  // Stored settings not yet saved by the game are saved now: the page may not come back.
  if (Module._GamePageHidden) Module._GamePageHidden();
  gameStorageSync();
}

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
