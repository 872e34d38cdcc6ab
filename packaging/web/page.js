// The page around the game: tells a browser that lacks what the game needs
// before anything large comes, loads the data with a progress bar, keeps
// the player's folder (settings, replays) in the browser's IndexedDB with
// one tab at a time playing, sizes the picture to the window, draws touch
// controls on touch screens, unlocks the sound on the first touch, click or
// key, goes full screen by Alt+Enter or the button, and offers a new build
// once its service worker is waiting. Every address is relative, so the
// folder works from wherever a static web server puts it. Written for old
// browsers too, so that they can say what they lack.
(function () {
  'use strict';

  var HOME = '/home/web_user';  // the program's $HOME: its settings and replays
  var REPLAY_FILE = '/tmp/watch.replay';
  var TRACE_FILE = '/tmp/trace.txt';
  var WIDTH = 640, HEIGHT = 480;

  var byId = function (id) { return document.getElementById(id); };
  var canvas = byId('canvas');
  var view = byId('view');
  var query = null;  // the page's address, once the browser is known to read it
  var stopped = false;
  var Module = null;

  function showMessage(text) {
    stopped = true;
    byId('loading').hidden = true;
    byId('start').hidden = true;
    var box = byId('message');
    box.textContent = text;
    box.hidden = false;
  }

  // A short line over the picture, for what the player should know but
  // that does not stop the game.
  var NOTICE_MS = 6000;
  var noticeTimer = 0;
  function showNotice(text) {
    var box = byId('notice');
    box.textContent = text;
    box.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { box.hidden = true; }, NOTICE_MS);
  }

  function setProgress(loaded, total) {
    byId('bar-fill').style.width = (total > 0 ? Math.min(100, 100 * loaded / total) : 0) + '%';
  }

  // ---- What the browser must have, asked before anything large comes.
  var BROWSERS = 'ORQ plays in current Chrome, Edge, Firefox and Safari ' +
    '(Chrome and Edge 91 or later, Firefox 113 or later, Safari 16.4 or later).';
  // The smallest program with a vector instruction, which the game's own has.
  var VECTOR_PROGRAM = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253,
    15, 253, 98, 11];
  function lacking() {
    var missing = [];
    if (typeof Promise !== 'function' || typeof fetch !== 'function' || typeof URLSearchParams !== 'function') {
      missing.push('it cannot fetch files the way the game does (Promise and fetch)');
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      missing.push('it cannot run programs made for the web (WebAssembly)');
    } else if (!WebAssembly.validate(new Uint8Array(VECTOR_PROGRAM))) {
      missing.push('its WebAssembly has no vector instructions (SIMD)');
    }
    if (typeof DecompressionStream !== 'function') {
      missing.push('it cannot unpack the game\'s files (DecompressionStream)');
    }
    if (!missing.length) return null;
    return 'This browser cannot play ORQ: ' + missing.join('; ') + '.\n\n' + BROWSERS;
  }

  // ---- The picture's size. The canvas holds the game's 640 x 480 picture
  // and the browser scales it. Whole multiples (in CSS pixels) stay square
  // blocks; where none comes near filling the window the picture takes the
  // largest 4:3 size, sharp: each pixel repeated the whole number of device
  // pixels below the scale (the view canvas), then filtered to the size.
  // A browser's window shows the page around the picture, so a whole
  // multiple must fill nearly all of its height to be chosen.
  var WHOLE_FILLS = 0.9;
  var NEAR_WHOLE = 0.01;  // a scale this close to a whole one is taken as whole
  var scaleMode = 'auto';

  // Where the picture goes in a window of w x h CSS pixels: its CSS size,
  // whether it is drawn pixelated (a whole multiple, or within 1 % of one),
  // and else the whole number of device pixels each of its pixels first
  // takes (prescale) before the browser filters it to the size.
  function placePicture(w, h, ratio, mode) {
    var fit = Math.min(w / WIDTH, h / HEIGHT);
    var whole = Math.floor(fit);
    var useWhole = mode === 'integer' ? whole >= 1 :
      mode === 'fit' ? false : whole >= 1 && whole * HEIGHT >= WHOLE_FILLS * h;
    if (useWhole) return { width: whole * WIDTH, height: whole * HEIGHT, pixelated: true, prescale: 1 };
    // Whole device pixels, so the edges stay sharp.
    var width = Math.floor(WIDTH * fit * ratio) / ratio;
    var height = Math.floor(HEIGHT * fit * ratio) / ratio;
    var nearest = Math.round(fit);
    var nearWhole = nearest >= 1 && Math.abs(fit - nearest) <= NEAR_WHOLE * nearest;
    return { width: width, height: height, pixelated: nearWhole, prescale: Math.max(1, Math.floor(fit * ratio)) };
  }

  var placed = null;
  function fitCanvas() {
    var w = window.innerWidth, h = window.innerHeight;
    placed = placePicture(w, h, window.devicePixelRatio || 1, scaleMode);
    var useView = !placed.pixelated && placed.prescale > 1;
    canvas.style.width = placed.width + 'px';
    canvas.style.height = placed.height + 'px';
    canvas.className = placed.pixelated ? 'pixelated' : 'smooth';
    canvas.hidden = useView;
    view.hidden = !useView;
    if (useView) {
      view.width = WIDTH * placed.prescale;
      view.height = HEIGHT * placed.prescale;
      view.style.width = placed.width + 'px';
      view.style.height = placed.height + 'px';
      copyToView();
    }
    placeTouchControls(w, h);
  }

  var viewContext = null;
  function copyToView() {
    if (view.hidden) return;
    if (!viewContext) viewContext = view.getContext('2d', { alpha: false });
    viewContext.imageSmoothingEnabled = false;
    viewContext.drawImage(canvas, 0, 0, view.width, view.height);
  }

  // ---- Keys the page makes: the touch controls press the game's own keys.
  var KEYS = {
    up: ['ArrowUp', 'ArrowUp', 38], down: ['ArrowDown', 'ArrowDown', 40],
    left: ['ArrowLeft', 'ArrowLeft', 37], right: ['ArrowRight', 'ArrowRight', 39],
    back: ['z', 'KeyZ', 90], forward: ['x', 'KeyX', 88],
    pause: ['p', 'KeyP', 80], options: ['Tab', 'Tab', 9], start: ['Enter', 'Enter', 13],
  };
  function sendKey(name, down) {
    var k = KEYS[name];
    var e = new KeyboardEvent(down ? 'keydown' : 'keyup',
      { key: k[0], code: k[1], keyCode: k[2], which: k[2], bubbles: true, cancelable: true });
    window.dispatchEvent(e);
  }
  // A press long enough for the game to see it in a frame of its own.
  var TAP_HOLD_MS = 80;
  function tapKeys(names) {
    names.forEach(function (n) { sendKey(n, true); });
    setTimeout(function () { names.forEach(function (n) { sendKey(n, false); }); }, TAP_HOLD_MS);
  }

  // ---- Touch controls: a stick that appears where the thumb lands on the
  // left half, two fire buttons and a menu button on the right. Drawn on
  // touch screens only, they go when a key or a pad is used and come back
  // with the next touch.
  var touch = byId('touch');
  var STICK_DEAD_PX = 14;    // movement below this is no direction
  var STICK_REACH_PX = 56;   // the base follows a thumb that goes further
  var TAP_MS = 300;          // a touch this short that stays put is a tap: Start
  var held = {};             // key name -> the pointers holding it

  function press(name, pointer, down) {
    var holders = held[name] || (held[name] = {});
    var was = Object.keys(holders).length > 0;
    if (down) holders[pointer] = true; else delete holders[pointer];
    var now = Object.keys(holders).length > 0;
    if (now !== was) sendKey(name, now);
  }

  function showTouch(on) {
    document.body.classList.toggle('touch', on);
    if (on) fitCanvas();
    if (!on) {
      Object.keys(held).forEach(function (name) {
        Object.keys(held[name]).forEach(function (p) { press(name, p, false); });
      });
    }
  }

  // The eight directions as the keys press them, counter-clockwise from right
  // in the page's coordinates (y grows downwards).
  var DIRECTIONS = [['right'], ['right', 'down'], ['down'], ['left', 'down'], ['left'], ['left', 'up'], ['up'],
    ['right', 'up']];
  function directionKeys(dx, dy) {
    if (Math.sqrt(dx * dx + dy * dy) < STICK_DEAD_PX) return [];
    var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
    return DIRECTIONS[(sector + 8) % 8];
  }

  var stick = null;  // { pointer, x, y, keys, since, moved }
  var base = byId('stick-base'), knob = byId('stick-knob');
  function drawStick(x, y) {
    if (!stick) { base.hidden = true; return; }
    base.hidden = false;
    base.style.transform = 'translate(' + stick.x + 'px,' + stick.y + 'px)';
    knob.style.transform = 'translate(' + (x - stick.x) + 'px,' + (y - stick.y) + 'px)';
  }
  function moveStick(x, y) {
    var dx = x - stick.x, dy = y - stick.y, d = Math.sqrt(dx * dx + dy * dy);
    if (d > STICK_DEAD_PX) stick.moved = true;
    if (d > STICK_REACH_PX) {
      stick.x = x - dx * STICK_REACH_PX / d;
      stick.y = y - dy * STICK_REACH_PX / d;
    }
    var keys = directionKeys(x - stick.x, y - stick.y);
    ['up', 'down', 'left', 'right'].forEach(function (k) {
      press(k, 'stick', keys.indexOf(k) >= 0);
    });
    drawStick(x, y);
  }

  function onStickDown(e) {
    if (stick) return;
    e.preventDefault();
    stick = { pointer: e.pointerId, x: e.clientX, y: e.clientY, since: performance.now(), moved: false };
    try { byId('stick-zone').setPointerCapture(e.pointerId); } catch (err) { /* a synthetic pointer */ }
    drawStick(e.clientX, e.clientY);
  }
  function onStickMove(e) {
    if (!stick || e.pointerId !== stick.pointer) return;
    e.preventDefault();
    moveStick(e.clientX, e.clientY);
  }
  function onStickUp(e) {
    if (!stick || e.pointerId !== stick.pointer) return;
    var tap = !stick.moved && performance.now() - stick.since < TAP_MS;
    stick = null;
    ['up', 'down', 'left', 'right'].forEach(function (k) { press(k, 'stick', false); });
    drawStick(0, 0);
    if (tap && e.type === 'pointerup') tapKeys(['start']);
  }

  function holdButton(id, keys) {
    var button = byId(id);
    var down = function (e) {
      e.preventDefault();
      try { button.setPointerCapture(e.pointerId); } catch (err) { /* a synthetic pointer */ }
      button.classList.add('held');
      keys.forEach(function (k) { press(k, e.pointerId, true); });
    };
    var up = function (e) {
      button.classList.remove('held');
      keys.forEach(function (k) { press(k, e.pointerId, false); });
    };
    button.addEventListener('pointerdown', down);
    button.addEventListener('pointerup', up);
    button.addEventListener('pointercancel', up);
  }

  // The buttons sit beside the picture where the window leaves room, and
  // over its lower right corner where it does not: the head-up display's
  // text is along the picture's top left.
  var BUTTON_MIN_PX = 56, BUTTON_MAX_PX = 76, EDGE_PX = 12;
  function placeTouchControls(w, h) {
    if (!document.body.classList.contains('touch') || !placed) return;
    var size = Math.max(BUTTON_MIN_PX, Math.min(BUTTON_MAX_PX, Math.round(Math.min(w, h) * 0.17)));
    touch.style.setProperty('--button', size + 'px');
    var margin = (w - placed.width) / 2;
    var right = margin >= size + 2 * EDGE_PX ? (margin - size) / 2 : EDGE_PX;
    touch.style.setProperty('--right', Math.max(EDGE_PX, right) + 'px');
  }

  function watchTouch() {
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)');
    if (coarse && coarse.matches) showTouch(true);
    window.addEventListener('pointerdown', function (e) {
      if (e.pointerType === 'touch' && !document.body.classList.contains('touch')) showTouch(true);
    }, true);
    window.addEventListener('touchstart', function () {
      if (!document.body.classList.contains('touch')) showTouch(true);
    }, { capture: true, passive: true });
    window.addEventListener('keydown', function (e) {
      if (e.isTrusted && document.body.classList.contains('touch')) showTouch(false);
    }, true);
    window.addEventListener('gamepadconnected', function () { showTouch(false); });
    var zone = byId('stick-zone');
    zone.addEventListener('pointerdown', onStickDown);
    zone.addEventListener('pointermove', onStickMove);
    zone.addEventListener('pointerup', onStickUp);
    zone.addEventListener('pointercancel', onStickUp);
    holdButton('fire-back', ['back']);
    holdButton('fire-forward', ['forward']);
    // P opens the menu in a stage and closes it, Tab opens it on the title.
    holdButton('menu-button', ['pause', 'options']);
    // A pad's press while the controls show puts them away.
    setInterval(function () {
      if (!document.body.classList.contains('touch') || !navigator.getGamepads) return;
      var pads = navigator.getGamepads();
      for (var i = 0; i < pads.length; i++) {
        var pad = pads[i];
        if (!pad) continue;
        var used = pad.buttons.some(function (b) { return b.pressed; }) ||
          pad.axes.some(function (a) { return Math.abs(a) > 0.5; });
        if (used) { showTouch(false); return; }
      }
    }, 250);
  }

  // ---- Full screen: the game's pause menu asks through these
  // (window_manager_web.cpp).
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

  // ---- The player's folder lives in IndexedDB: read before the game
  // starts, written back once the game has closed, renamed or deleted a file
  // there (after the turn that did it, so a file written through a temporary
  // one goes in whole), and at once when the page is hidden or left.
  var saveFailedSaid = false;
  function keepPlayerFolder(Module) {
    var FS = Module.FS, IDBFS = Module.IDBFS;
    FS.mount(IDBFS, {}, HOME);
    Module.addRunDependency('player-folder');
    FS.syncfs(true, function (err) {
      if (err) console.warn('orq: the saved settings and replays cannot be read: ' + err);
      Module.removeRunDependency('player-folder');
    });
    var saving = false, again = false, timer = 0;
    var waiters = [];
    // The game's own writes are in IndexedDB before they count as done:
    // their fsync saves the folder (Emscripten's, waiting through Asyncify).
    // A connection the browser closes (the site's data cleared) or that is
    // asked to give way is forgotten, so the next save opens a new one
    // rather than failing for good.
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      return getDB.call(IDBFS, name, function (err, db) {
        if (db && !db.orqWatched) {
          db.orqWatched = true;
          var forget = function () { if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; };
          db.addEventListener('close', forget);
          db.addEventListener('versionchange', function () { forget(); db.close(); });
        }
        callback(err, db);
      });
    };
    // A read of IndexedDB that the browser cuts short answers with nothing
    // and no error: that is a failed save, not a broken program.
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      if (!src || !dst) return callback(new Error('the browser closed its storage'));
      return reconcile.apply(IDBFS, arguments);
    };
    var retried = false;
    var RETRY_MS = 200;
    function finished(err) {
      saving = false;
      // Once more, on a new connection, before it counts as failed.
      if (err && !retried) {
        retried = true;
        again = false;
        setTimeout(saveNow, RETRY_MS);
        return;
      }
      retried = false;
      if (err) {
        console.warn('orq: the settings and replays cannot be saved: ' + err);
        if (!saveFailedSaid) {
          saveFailedSaid = true;
          showNotice('Your settings and replays could not be saved in this browser (' +
            (err.message || err) + ').');
        }
      }
      if (again) { again = false; saveNow(); return; }
      var done = waiters;
      waiters = [];
      done.forEach(function (w) { w(!err); });
    }
    function saveNow() {
      clearTimeout(timer);
      timer = 0;
      if (saving) { again = true; return; }
      saving = true;
      try {
        FS.syncfs(false, finished);
      } catch (err) {
        finished(err);
      }
    }
    function save() {
      if (!timer) timer = setTimeout(saveNow, 0);
    }
    // Resolves (true when kept) once everything written so far is in IndexedDB.
    Module.savePlayerFolder = function () {
      return new Promise(function (resolve) {
        waiters.push(resolve);
        if (!saving && !timer) saveNow();
        else if (timer) saveNow();
      });
    };
    Module.savesPending = function () { return saving || timer !== 0; };
    var flush = function () { if (timer || again) saveNow(); };
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function () { if (document.hidden) flush(); });
    var mine = function (path) { return typeof path === 'string' && path.indexOf(HOME + '/') === 0; };
    // A save copies only the files whose time differs from the kept one's.
    // A file renamed into place keeps its own time, which can be the very
    // millisecond of the empty file it replaced (a name taken first, then
    // filled): each change gets a time of its own, later than any before.
    var lastStamp = 0;
    var restamp = function (path) {
      lastStamp = Math.max(Date.now(), lastStamp + 1);
      try { FS.utime(path, lastStamp, lastStamp); } catch (err) { /* gone already */ }
    };
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) !== 0 && mine(stream.path);
      var result = close.apply(this, arguments);
      if (written) {
        restamp(stream.path);
        save();
      }
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (mine(to)) restamp(to);
      if (mine(from) || mine(to)) save();
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      if (mine(path)) save();
      return result;
    };
  }

  // ---- One tab at a time plays, so two never write over each other's
  // settings and replays. A second tab offers to take over; the first then
  // stands still, saves and says where the game went.
  var PLAY_LOCK = 'orq-play';
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('orq') : null;
  var releasePlay = null;

  function holdTheLock(resolve) {
    return function (lock) {
      if (!lock) return null;
      resolve();
      return new Promise(function (release) { releasePlay = release; });
    };
  }

  function playHere() {
    if (!navigator.locks || !channel) return Promise.resolve();
    return new Promise(function (resolve) {
      navigator.locks.request(PLAY_LOCK, { ifAvailable: true }, function (lock) {
        if (lock) return holdTheLock(resolve)(lock);
        byId('loading').hidden = true;
        byId('elsewhere-text').textContent = 'ORQ is open in another tab.';
        byId('elsewhere').hidden = false;
        byId('elsewhere-button').onclick = function () {
          byId('elsewhere-button').disabled = true;
          channel.postMessage('take');
          navigator.locks.request(PLAY_LOCK, holdTheLock(function () {
            byId('elsewhere').hidden = true;
            byId('loading').hidden = false;
            resolve();
          }));
        };
        return null;
      });
    });
  }

  function giveUpPlay() {
    if (!releasePlay) return;
    var release = releasePlay;
    releasePlay = null;
    if (Module) {
      Module.framesHeld = true;
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (ctx && ctx.state === 'running') ctx.suspend();
    }
    var saved = Module && Module.savePlayerFolder ? Module.savePlayerFolder() : Promise.resolve(true);
    saved.then(function () {
      release();
      stopped = true;
      byId('start').hidden = true;
      byId('elsewhere-text').textContent = 'ORQ is now playing in another tab.';
      byId('elsewhere-button').disabled = false;
      byId('elsewhere-button').onclick = function () { location.reload(); };
      byId('elsewhere').hidden = false;
    });
  }
  if (channel) channel.onmessage = function (e) { if (e.data === 'take') giveUpPlay(); };

  // ---- The first touch, click or key lets the browser play sound.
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

  // ---- The sound goes out through an AudioWorklet where the browser has
  // one: the game's mixer still fills each block on the main thread, as the
  // worklet asks for it, and the worklet plays the blocks in order. SDL asks
  // its context for a script processor; this context hands it one that
  // feeds the worklet. Without a worklet SDL makes its own context.
  var BLOCKS_AHEAD = 2;  // blocks the worklet keeps queued: about 46 ms of sound
  var WORKLET_SOURCE = [
    'class OrqOutput extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    this.size = options.processorOptions.size;',
    '    this.ahead = options.processorOptions.ahead;',
    '    this.queue = []; this.at = 0; this.asked = 0;',
    '    this.port.onmessage = (e) => { this.queue.push(e.data); this.asked--; };',
    '    this.ask();',
    '  }',
    '  ask() {',
    '    const want = this.ahead - this.queue.length - this.asked;',
    '    if (want > 0) { this.asked += want; this.port.postMessage(want); }',
    '  }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0], n = out[0].length;',
    '    let i = 0;',
    '    while (i < n && this.queue.length) {',
    '      const block = this.queue[0], take = Math.min(n - i, this.size - this.at);',
    '      for (let c = 0; c < out.length; c++) out[c].set(block[c].subarray(this.at, this.at + take), i);',
    '      i += take; this.at += take;',
    '      if (this.at === this.size) { this.queue.shift(); this.at = 0; }',
    '    }',
    '    this.ask();',
    '    return true;',
    '  }',
    '}',
    'registerProcessor("orq-output", OrqOutput);',
  ].join('\n');

  function workletProcessor(context, size, channels) {
    var node = new AudioWorkletNode(context, 'orq-output', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
      processorOptions: { size: size, ahead: BLOCKS_AHEAD },
    });
    var processor = {
      onaudioprocess: null,
      node: node,
      connect: function (to) { return node.connect(to); },
      disconnect: function () { node.disconnect(); node.port.onmessage = null; },
    };
    node.port.onmessage = function (e) {
      for (var i = 0; i < e.data; i++) {
        var block = [];
        for (var c = 0; c < channels; c++) block.push(new Float32Array(size));
        var buffer = { numberOfChannels: channels, length: size, getChannelData: function (c) { return block[c]; } };
        if (processor.onaudioprocess) processor.onaudioprocess({ outputBuffer: buffer });
        node.port.postMessage(block, block.map(function (b) { return b.buffer; }));
      }
    };
    return processor;
  }

  // Resolves once the page's own audio context is ready for SDL (or at once
  // where the browser has no worklet).
  function prepareSound(Module) {
    var Context = window.AudioContext;
    if (!Context || typeof AudioWorkletNode !== 'function') return Promise.resolve();
    var context;
    try { context = new Context(); } catch (err) { return Promise.resolve(); }
    if (!context.audioWorklet) return Promise.resolve();
    var url = URL.createObjectURL(new Blob([WORKLET_SOURCE], { type: 'text/javascript' }));
    return context.audioWorklet.addModule(url).then(function () {
      context.createScriptProcessor = function (size, inputs, channels) {
        return workletProcessor(context, size, channels);
      };
      Module.SDL2 = { audioContext: context };
    }).catch(function (err) {
      console.warn('orq: the sound goes the older way: ' + err.message);
      context.close();
    });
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

  // ---- A service worker keeps every file of the build as the page fetches
  // it, so the next visit works without the network too. On the first visit
  // it comes before anything else is fetched: each file then comes once.
  var keeping = 'serviceWorker' in navigator && /^https?:$/.test(location.protocol);
  var WORKER_WAIT_MS = 1000;  // past this, the page loads without it
  var updating = false;

  // A new build's worker waits while this page runs the old one; the
  // player says when to take it (R or a tap), and the page then reloads
  // under it, so no page ever mixes two builds' files.
  function offerUpdate(registration) {
    var offer = function () {
      if (!registration.waiting || !navigator.serviceWorker.controller || stopped) return;
      byId('update').hidden = false;
    };
    offer();
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () { if (worker.state === 'installed') offer(); });
    });
    // A tab left open looks for a new build whenever it is shown again.
    document.addEventListener('visibilitychange', function () {
      if (!document.hidden) registration.update().catch(function () {});
    });
    var take = function () {
      if (byId('update').hidden || updating || !registration.waiting) return;
      updating = true;
      byId('update').textContent = 'Loading the new version\u2026';
      var saved = Module && Module.savePlayerFolder ? Module.savePlayerFolder() : Promise.resolve(true);
      saved.then(function () { registration.waiting.postMessage('skip'); });
    };
    byId('update').addEventListener('click', take);
    window.addEventListener('keydown', function (e) {
      if ((e.key === 'r' || e.key === 'R') && !e.ctrlKey && !e.metaKey && !e.altKey && !byId('update').hidden) {
        e.preventDefault();
        e.stopImmediatePropagation();
        take();
      }
    }, true);
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (updating) location.reload();
    });
  }

  function serviceWorkerReady() {
    if (!keeping) return Promise.resolve();
    var workers = navigator.serviceWorker;
    var registered = workers.register('sw.js').catch(function (err) {
      keeping = false;
      console.warn('orq: the page cannot be kept for play offline: ' + err.message);
    });
    registered.then(function (registration) { if (registration) offerUpdate(registration); });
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

  // The page as it came, for the worker to keep: on the first visit it came
  // before the worker, and is not fetched a second time. Taken before the
  // script changes anything in it.
  var pageAsItCame = '<!doctype html>\n' + document.documentElement.outerHTML + '\n';

  // Once everything has come, the worker keeps what passed it by (the page
  // itself, on the first visit); Module.keptOffline says it is done.
  function keepForOffline(Module) {
    if (!keeping) return;
    navigator.serviceWorker.ready.then(function (registration) {
      return new Promise(function (resolve, reject) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function (e) { if (e.data === true) resolve(); else reject(new Error(e.data)); };
        registration.active.postMessage({ keep: true, page: pageAsItCame }, [channel.port2]);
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
    if (replay) {
      args.push('--replay', REPLAY_FILE);
      if (query.has('trace')) args.push('--trace', TRACE_FILE);
    }
    if (query.has('seed')) args.push('--seed', query.get('seed'));
    Module = {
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
      // The game's scale mode (the menu's Display page), for fitCanvas.
      setScaleMode: function (mode) {
        if (mode === scaleMode) return;
        scaleMode = mode;
        fitCanvas();
      },
      pictureShown: copyToView,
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
    var damaged = null;
    window.Module = Module;
    return Promise.all([loadScript('data.js'), prepareSound(Module)]).then(function () {
      if (damaged) throw new Error(damaged);
      return loadScript('orq.js');
    });
  }

  var unfit = lacking();
  if (unfit) {
    showMessage(unfit);
    return;
  }
  query = new URLSearchParams(location.search);

  // The page keeps its own title: the game names its window too.
  var title = document.title;
  try {
    Object.defineProperty(document, 'title', {
      configurable: true, get: function () { return title; }, set: function () {},
    });
  } catch (err) { /* the page's title then follows the game's */ }

  window.addEventListener('resize', fitCanvas);
  if (window.screen && screen.orientation) screen.orientation.addEventListener('change', fitCanvas);
  document.addEventListener('fullscreenchange', function () {
    fullscreenWanted = !!document.fullscreenElement;
    fitCanvas();
  });
  byId('fullscreen').addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', function (e) {
    // Alt+Enter is the page's, not the game's: browsers allow full screen
    // only from within the key's own event.
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // The game's keys do nothing else: Space and Enter never scroll the page
    // or press a button, the arrows never scroll, Tab never moves the focus;
    // only the page's own boxes (another tab has the game) take them.
    var inBox = e.target && e.target.closest && e.target.closest('#elsewhere');
    if (!inBox && [' ', 'Enter', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].indexOf(e.key) >= 0) {
      e.preventDefault();
    }
  }, true);
  window.addEventListener('error', function (e) {
    if (!stopped) showMessage('ORQ stopped: ' + e.message + '\n\nReloading the page starts it again.');
  });
  watchTouch();
  fitCanvas();
  byId('loading').hidden = false;

  var replayUrl = query.get('replay');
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
  // The web app's manifest is named once the worker has the page, so that
  // it and its icons come through the worker, once, and are kept.
  var namedManifest = function () {
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
  };
  serviceWorkerReady().then(function () {
    namedManifest();
    return playHere();
  }).then(function () {
    return Promise.all([
      packed('data.data.gz'),
      packed('orq.wasm.gz'),
      replayUrl ? fetchBytes(replayUrl).catch(function (err) {
        throw Object.assign(new Error('The replay could not be loaded (' + err.message + ').'), { replay: true });
      }) : null,
    ]);
  }).then(function (loaded) {
    byId('loading-text').textContent = 'Starting ORQ';
    return start(loaded[0], loaded[1], loaded[2]);
  }).catch(function (err) {
    if (err.replay) showMessage(err.message);
    else failedToLoad(err.message);
  });
})();
