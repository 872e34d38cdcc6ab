// Keeps the page's files for play without the network: cache first, in a
// cache named after the build's content, so a new build replaces it whole.
// Each file is kept as the page fetches it through this worker, so a first
// visit downloads it once; the page itself, which came before the worker,
// is handed over by the page as it came. A new build's worker waits until
// the player takes it (the page asks), so no page mixes two builds' files.
// The build fills in the version and the file list.
'use strict';
var CACHE = 'orq-@VERSION@';
var FILES = @FILES@;
var SCOPE = self.registration.scope;
var KEPT = FILES.map(function (name) { return new URL(name, SCOPE).href; });
// The page under its two names, the folder and index.html, is one file.
var INDEX = new URL('index.html', SCOPE).href;
// What the browser itself asks for beside the page (the web app's manifest
// and icons, a bookmark's icon): kept as it comes through this worker, never
// fetched a second time to be kept.
var BROWSERS_OWN = /^(favicon\.ico|manifest\.webmanifest|icons\/.*)$/;

// The name a response is kept under, or null for a file not of the build
// (a replay to watch, say). The page's own query (a replay, a seed) does not
// change its files.
function keptName(request) {
  var url = new URL(request.url);
  if (request.mode === 'navigate') url.search = '';
  return KEPT.indexOf(url.href) >= 0 ? url.href : null;
}

self.addEventListener('install', function () {
  // The first worker takes the page at once. One of a new build waits until
  // the pages of the one before are closed: no page mixes two builds' files.
  if (!self.registration.active) self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) { return key.indexOf('orq-') === 0 && key !== CACHE; })
      .map(function (key) { return caches.delete(key); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var options = { ignoreSearch: request.mode === 'navigate' };
  var name = keptName(request);
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, options).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        if (name && response.status === 200) event.waitUntil(cache.put(name, response.clone()));
        return response;
      });
    });
  }));
});

// Keeps every file of the build that is not kept yet: the page from what
// the page handed over (else from the cache under its other name), the
// rest fetched.
function keepTheRest(cache, page) {
  var fetched = {};
  var responseFor = function (url) {
    var file = url === SCOPE ? INDEX : url;
    if (!fetched[file]) {
      var twin = url === SCOPE ? INDEX : url === INDEX ? SCOPE : null;
      fetched[file] = (twin ? cache.match(twin) : Promise.resolve(undefined)).then(function (hit) {
        if (hit) return hit;
        if (twin && page) return new Response(page, { headers: { 'Content-Type': 'text/html; charset=utf-8' } });
        return fetch(file, { cache: 'no-store' });
      }).then(function (response) {
        if (response.status !== 200) throw new Error(file + ': ' + response.status);
        return response;
      });
    }
    return fetched[file];
  };
  var wanted = KEPT.filter(function (url, i) { return !BROWSERS_OWN.test(FILES[i]); });
  return Promise.all(wanted.map(function (url) {
    return cache.match(url).then(function (hit) {
      return hit || responseFor(url).then(function (response) { return cache.put(url, response.clone()); });
    });
  }));
}

// The page asks, once it has everything, for the rest to be kept; the answer
// (true, or what went wrong) comes on the port it sends. 'skip' is the
// player's word to take this build.
self.addEventListener('message', function (event) {
  var port = event.ports[0];
  var data = event.data;
  if (data === 'claim') {
    event.waitUntil(self.clients.claim());
  } else if (data === 'skip') {
    event.waitUntil(self.skipWaiting());
  } else if (data && data.keep && port) {
    event.waitUntil(caches.open(CACHE).then(function (cache) { return keepTheRest(cache, data.page); }).then(
      function () { port.postMessage(true); },
      function (err) { port.postMessage(String(err && err.message || err)); }));
  }
});
