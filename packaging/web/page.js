// The page around the game: loads the data with a progress bar, keeps the
// player's folder (settings, replays) in the browser's IndexedDB, sizes the
// canvas sharply to the window, unlocks the sound on the first click or key,
// and goes full screen by Alt+Enter or the button. Every address is relative,
// so the folder works from wherever a static web server puts it.
(function () {
  'use strict';

  var HOME = '/home/web_user';  // the program's $HOME: its settings and replays
  var REPLAY_FILE = '/tmp/watch.replay';
  var TRACE_FILE = '/tmp/trace.txt';
  var WIDTH = 640, HEIGHT = 480;

  var byId = function (id) { return document.getElementById(id); };
  var canvas = byId('canvas');
  var query = new URLSearchParams(location.search);
  var stopped = false;

  function showMessage(text) {
    stopped = true;
    byId('loading').hidden = true;
    byId('start').hidden = true;
    var box = byId('message');
    box.textContent = text;
    box.hidden = false;
  }

  function setProgress(loaded, total) {
    byId('bar-fill').style.width = (total > 0 ? Math.min(100, 100 * loaded / total) : 0) + '%';
  }

  // A whole multiple of 640 x 480 device pixels where one fits, else the
  // largest size that fits; centred by the stage.
  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var w = window.innerWidth, h = window.innerHeight;
    var whole = Math.floor(Math.min(w * ratio / WIDTH, h * ratio / HEIGHT));
    var scale = whole >= 1 ? whole / ratio : Math.min(w / WIDTH, h / HEIGHT);
    canvas.style.width = (WIDTH * scale) + 'px';
    canvas.style.height = (HEIGHT * scale) + 'px';
  }

  // The game's pause menu asks through these (window_manager_web.cpp).
  var fullscreenWanted = false;
  function setPageFullscreen(on) {
    fullscreenWanted = on;
    if (on && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function (err) {
        fullscreenWanted = !!document.fullscreenElement;
        console.warn('orq: the browser did not go full screen: ' + err.message);
      });
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    }
    return 1;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  function fetchBytes(url, onProgress) {
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url);
      xhr.responseType = 'arraybuffer';
      xhr.onprogress = function (e) { if (onProgress) onProgress(e.loaded, e.lengthComputable ? e.total : 0); };
      xhr.onload = function () {
        if (xhr.status === 200 || (xhr.status === 0 && xhr.response)) resolve(xhr.response);
        else reject(new Error(url + ': ' + xhr.status + ' ' + xhr.statusText));
      };
      xhr.onerror = function () { reject(new Error(url + ': the server did not answer')); };
      xhr.send();
    });
  }

  // The data and the program are sent packed with gzip, as any static server
  // can send them; a server that unpacked them on the way already is fine too.
  function gunzip(buffer) {
    var bytes = new Uint8Array(buffer);
    if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return Promise.resolve(buffer);
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  function loadScript(url) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = url;
      s.onload = resolve;
      s.onerror = function () { reject(new Error('The game could not be loaded: ' + url + ' is missing.')); };
      document.body.appendChild(s);
    });
  }

  // The player's folder lives in IndexedDB: read before the game starts,
  // written back after every file the game closes, renames or deletes there.
  function keepPlayerFolder(Module) {
    var FS = Module.FS;
    FS.mount(Module.IDBFS, {}, HOME);
    Module.addRunDependency('player-folder');
    FS.syncfs(true, function (err) {
      if (err) console.warn('orq: the saved settings and replays cannot be read: ' + err);
      Module.removeRunDependency('player-folder');
    });
    var saving = false, again = false;
    function save() {
      if (saving) { again = true; return; }
      saving = true;
      FS.syncfs(false, function (err) {
        saving = false;
        if (err) console.warn('orq: the settings and replays cannot be saved: ' + err);
        if (again) { again = false; save(); }
      });
    }
    Module.savePlayerFolder = save;
    var mine = function (path) { return typeof path === 'string' && path.indexOf(HOME + '/') === 0; };
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) !== 0 && mine(stream.path);
      var result = close.apply(this, arguments);
      if (written) save();
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (mine(from) || mine(to)) save();
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      if (mine(path)) save();
      return result;
    };
  }

  // The first click or key lets the browser play sound.
  function waitForFirstGesture(Module) {
    var context = function () { return Module.SDL2 && Module.SDL2.audioContext; };
    var prompt = byId('start');
    var done = false;
    function unlock() {
      if (done) return;
      done = true;
      prompt.hidden = true;
      var ctx = context();
      if (ctx && ctx.state !== 'running') ctx.resume();
      canvas.focus();
    }
    ['pointerdown', 'keydown', 'touchstart'].forEach(function (type) {
      window.addEventListener(type, unlock, true);
    });
    // Only while the browser holds the sound back is the prompt shown.
    var watch = function () {
      var ctx = context();
      if (!ctx) return;
      var update = function () { prompt.hidden = done || stopped || ctx.state === 'running'; };
      ctx.addEventListener('statechange', update);
      update();
    };
    setTimeout(watch, 0);
  }

  // The tracks the title does not play come while it plays. One that is
  // asked for before it is in begins when it arrives.
  function fetchOtherTracks(Module) {
    fetch('music/index.json').then(function (r) {
      if (!r.ok) throw new Error('music/index.json: ' + r.status);
      return r.json();
    }).then(function (names) {
      return names.reduce(function (done, name) {
        return done.then(function () { return fetchBytes('music/' + name); }).then(function (bytes) {
          Module.FS.writeFile('/data/music/' + name, new Uint8Array(bytes));
        });
      }, Promise.resolve());
    }).then(function () {
      Module.musicComplete = true;
      keepForOffline(Module);
    }).catch(function (err) {
      console.warn('orq: some of the music could not be loaded (' + err.message + '); those tracks stay silent');
    });
  }

  // A service worker keeps every file of the build as the page fetches it,
  // so the next visit works without the network too. On the first visit it
  // comes before anything else is fetched: each file then comes once.
  var keeping = 'serviceWorker' in navigator && /^https?:$/.test(location.protocol);
  var WORKER_WAIT_MS = 1000;  // past this, the page loads without it

  function serviceWorkerReady() {
    if (!keeping) return Promise.resolve();
    var workers = navigator.serviceWorker;
    var registered = workers.register('sw.js').catch(function (err) {
      keeping = false;
      console.warn('orq: the page cannot be kept for play offline: ' + err.message);
    });
    if (workers.controller) return Promise.resolve();
    return new Promise(function (resolve) {
      workers.addEventListener('controllerchange', resolve);
      registered.then(function (registration) {
        if (!registration) return resolve();
        // A worker already there (after a reload that passed it by) takes the page when asked.
        return workers.ready.then(function (ready) { ready.active.postMessage('claim'); });
      });
      setTimeout(resolve, WORKER_WAIT_MS);
    });
  }

  // Once everything has come, the worker fetches what passed it by (the
  // page itself, on the first visit); Module.keptOffline says it is done.
  function keepForOffline(Module) {
    if (!keeping) return;
    navigator.serviceWorker.ready.then(function (registration) {
      return new Promise(function (resolve, reject) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function (e) { if (e.data === true) resolve(); else reject(new Error(e.data)); };
        registration.active.postMessage('keep', [channel.port2]);
      });
    }).then(function () { Module.keptOffline = true; }).catch(function (err) {
      console.warn('orq: the page cannot be kept for play offline: ' + err.message);
    });
  }

  // Files that arrived damaged are not kept: reloading fetches them again.
  function forgetKeptFiles() {
    if (!keeping || !window.caches) return;
    caches.keys().then(function (keys) {
      keys.forEach(function (key) { if (key.indexOf('orq-') === 0) caches.delete(key); });
    }).catch(function () {});
  }

  function failedToLoad(text) {
    forgetKeptFiles();
    showMessage(text);
  }

  function start(data, program, replay) {
    var args = [];
    if (replay) args.push('--replay', REPLAY_FILE);
    else if (replayLink) args.push('--replay-link', replayLink);
    if ((replay || replayLink) && query.has('trace')) args.push('--trace', TRACE_FILE);
    if (query.has('seed')) args.push('--seed', query.get('seed'));
    var Module = {
      canvas: canvas,
      arguments: args,
      print: function (text) { console.log(text); },
      // The program was fetched with the data, packed.
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(program, imports).then(function (made) {
          program = null;
          receive(made.instance, made.module);
        }).catch(function (err) { failedToLoad('The game could not be started: ' + err.message); });
        return {};
      },
      printErr: function (text) { console.warn(text); },
      showMessage: showMessage,
      setPageFullscreen: setPageFullscreen,
      pageFullscreen: function () { return fullscreenWanted; },
      // The data package was fetched by the page, with its progress shown.
      // One of another size is not this game's: the program is not loaded.
      getPreloadedPackage: function (name, size) {
        var bytes = data;
        data = null;
        if (bytes.byteLength !== size) {
          damaged = 'The game\'s data arrived damaged (' + name + ' has ' + bytes.byteLength + ' bytes, not ' +
            size + ').\n\nReloading the page fetches it again.';
          return new ArrayBuffer(0);
        }
        return bytes;
      },
      preRun: [function () {
        keepPlayerFolder(Module);
        if (replay) Module.FS.writeFile(REPLAY_FILE, new Uint8Array(replay));
      }],
      onRuntimeInitialized: function () {
        byId('loading').hidden = true;
        byId('fullscreen').hidden = false;
        // After the game has made its 640 x 480 canvas.
        setTimeout(fitCanvas, 0);
        waitForFirstGesture(Module);
        fetchOtherTracks(Module);
      },
      onAbort: function (what) {
        showMessage('ORQ stopped: ' + what + '\n\nReloading the page starts it again.');
      },
      traceFile: TRACE_FILE,
    };
    window.orqShare.addTo(Module);
    var damaged = null;
    window.Module = Module;
    return loadScript('data.js').then(function () {
      if (damaged) throw new Error(damaged);
      return loadScript('orq.js');
    });
  }

  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', function () {
    fullscreenWanted = !!document.fullscreenElement;
    fitCanvas();
  });
  byId('fullscreen').addEventListener('click', toggleFullscreen);
  // Alt+Enter is the page's, not the game's: browsers allow full screen only
  // from within the key's own event.
  window.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat) toggleFullscreen();
    }
  }, true);
  window.addEventListener('error', function (e) {
    if (!stopped) showMessage('ORQ stopped: ' + e.message + '\n\nReloading the page starts it again.');
  });

  var replayUrl = query.get('replay');
  // A replay shared as a link (share.js), watched once the player starts it.
  var replayLink = null;
  var progress = {};
  var track = function (name) {
    return function (loaded, total) {
      progress[name] = [loaded, total];
      var sum = [0, 0];
      Object.keys(progress).forEach(function (k) { sum[0] += progress[k][0]; sum[1] += progress[k][1]; });
      setProgress(sum[0], sum[1]);
    };
  };
  var packed = function (url) {
    return fetchBytes(url, track(url)).then(gunzip).catch(function (err) {
      throw new Error('The game\'s data could not be loaded (' + err.message + ').\n\n' +
        'The page needs data.data.gz, data.js, orq.js and orq.wasm.gz beside index.html.');
    });
  };
  serviceWorkerReady().then(function () {
    return Promise.all([
      packed('data.data.gz'),
      packed('orq.wasm.gz'),
      replayUrl ? fetchBytes(replayUrl).catch(function (err) {
        throw Object.assign(new Error('The replay could not be loaded (' + err.message + ').'), { replay: true });
      }) : null,
      loadScript('share.js'),  // through the worker, as the rest
    ]);
  }).then(function (loaded) {
    if (!replayUrl) replayLink = window.orqShare.linkInAddress();
    return (replayLink ? window.orqShare.waitForStart() : Promise.resolve()).then(function () {
      byId('loading-text').textContent = 'Starting ORQ';
      return start(loaded[0], loaded[1], loaded[2]);
    });
  }).catch(function (err) {
    if (err.replay) showMessage(err.message);
    else failedToLoad(err.message);
  });
})();
