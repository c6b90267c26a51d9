// What the game needs of the page around it, run before the program starts (--pre-js):
// progress kept in IndexedDB, audio let out on the first touch, the back gesture as the back
// key, and the page told when the game ends.
//
// Progress: SDL gives the save folder under /libsdl/. That folder is an IDBFS mount, filled
// from IndexedDB before main() runs, so the first frame already reads the saved file. The
// game writes the file as on the desktop (a temporary file, flushed, renamed over the old
// one); every rename into the folder is that commit, and each one is copied to IndexedDB in
// one transaction, so a closed tab keeps either the old file or the new one.

Module.crystalSaveRoot = '/libsdl';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = Module.crystalSaveRoot;
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);

  // Syncs run one at a time; a save during one is synced right after it.
  var syncing = false;
  var again = false;
  var waiters = [];
  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('crystal: progress not kept in this browser (' + err + ')');
      if (again) {
        again = false;
        sync();
        return;
      }
      var done = waiters;
      waiters = [];
      done.forEach(function (w) { w(err); });
    });
  }
  // Resolves once everything written so far is in IndexedDB.
  Module.crystalSynced = function () {
    return new Promise(function (resolve) {
      waiters.push(resolve);
      sync();
    });
  };

  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    if (String(to).indexOf(root + '/') === 0) sync();
    return result;
  };

  addRunDependency('crystal-progress');
  FS.syncfs(true, function (err) {
    if (err) console.error('crystal: saved progress cannot be read here (' + err + ')');
    removeRunDependency('crystal-progress');
  });

  // ?trace_rooms=1 names each room on the console as it is entered, as on the desktop.
  if (/[?&]trace_rooms=1(&|$)/.test(location.search)) ENV.CRYSTAL_TRACE_ROOMS = '1';
});

Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  // Browsers keep audio shut until the player touches the page; SDL's own watch listens to
  // touchstart, which mobile browsers do not count, so every gesture that counts tries again
  // until the audio runs. A hidden page is silent, as its game stands still.
  function audio() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  var hiddenSuspended = false;
  function unlock() {
    var ctx = audio();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, unlock, true);
  });
  document.addEventListener('visibilitychange', function () {
    var ctx = audio();
    if (!ctx) return;
    if (document.hidden && ctx.state === 'running') {
      hiddenSuspended = true;
      ctx.suspend();
    } else if (!document.hidden && hiddenSuspended) {
      hiddenSuspended = false;
      ctx.resume();
    }
  });

  // The back gesture and the browser's back button: one history entry of our own stands in
  // front of the page, and going back from it is the phone's back key, which asks whether to
  // leave; the entry is put back each time. A reload finds itself on that entry: it becomes
  // the page's own, and a new one goes in front, so going back stays within this document.
  if (window.history && history.pushState) {
    if (history.state && history.state.crystal) history.replaceState(null, '');
    history.pushState({ crystal: true }, '');
    window.addEventListener('popstate', function () {
      if (Module.crystalEnded) return;
      history.pushState({ crystal: true }, '');
      Module._crystal_web_back();
    });
  }
});

// The game asked to end (the player chose to leave): once what is saved is synced, the page
// says so (a page cannot close its own tab).
Module.onGameEnded = function () {
  Module.crystalEnded = true;
  var done = Module.crystalSynced ? Module.crystalSynced() : Promise.resolve();
  done.then(function () {
    if (Module.onLeft) Module.onLeft();
  });
};
