// What the game needs of the page around it, run before the program starts (--pre-js):
// progress kept in IndexedDB, the music fetched as it is played, audio let out on the first
// touch, the back gesture as the back key, and the page told when the game ends.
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

// Music is not in the data package: each track is fetched from the site the first time the
// game asks for it (platform/web/streamed_file.h), into the place the package would have put
// it. A failed fetch is tried again when the player asks the page (Module.onFileFailed).
(function () {
  var files = {}; // path: 'coming', 'here' or 'failed'
  var failed = [];
  function fetchFile(path) {
    files[path] = 'coming';
    var url = path.replace(/^\//, '');
    var got = Module.crystalDownload
      ? Module.crystalDownload(url)
      : fetch(url).then(function (r) {
          if (!r.ok) throw new Error(url + ': ' + r.status);
          return r.arrayBuffer();
        });
    got.then(
      function (buffer) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, new Uint8Array(buffer));
        files[path] = 'here';
      },
      function (e) {
        console.error('crystal: ' + path + ' did not arrive (' + e.message + ')');
        files[path] = 'failed';
        failed.push(path);
        if (Module.onFileFailed) Module.onFileFailed(retry);
      });
  }
  function retry() {
    var again = failed;
    failed = [];
    again.forEach(fetchFile);
  }
  // 0 here, 1 coming, 2 failed.
  Module.crystalFetchFile = function (path) {
    if (files[path] === undefined) {
      if (FS.analyzePath(path).exists) files[path] = 'here';
      else fetchFile(path);
    }
    return { here: 0, coming: 1, failed: 2 }[files[path]];
  };
})();

Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  // The menu's track first: the title plays it.
  Module.crystalFetchFile('/audio/m_titleroom.ogg');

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
