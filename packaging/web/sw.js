// Keeps the page's files for play without the network: cache first, in a
// cache named after the build's content, so a new build replaces it whole.
// Each file is kept as the page fetches it through this worker, so a first
// visit downloads it once; what the page fetched before the worker was there
// (the page itself, its script and style) is fetched when the page asks.
// The build fills in the version and the file list.
'use strict';
var CACHE = 'orq-@VERSION@';
var FILES = @FILES@;
var SCOPE = self.registration.scope;
var KEPT = FILES.map(function (name) { return new URL(name, SCOPE).href; });
// The page under its two names, the folder and index.html, is one file.
var INDEX = new URL('index.html', SCOPE).href;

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

// Fetches and keeps every file of the build that is not kept yet, the page
// under its other name taken from the cache when it is there.
function keepTheRest(cache) {
  var fetched = {};
  var responseFor = function (url) {
    var file = url === SCOPE ? INDEX : url;
    if (!fetched[file]) {
      var twin = url === SCOPE ? INDEX : url === INDEX ? SCOPE : null;
      fetched[file] = (twin ? cache.match(twin) : Promise.resolve(undefined)).then(function (hit) {
        return hit || fetch(file, { cache: 'no-store' });
      }).then(function (response) {
        if (response.status !== 200) throw new Error(file + ': ' + response.status);
        return response;
      });
    }
    return fetched[file];
  };
  return Promise.all(KEPT.map(function (url) {
    return cache.match(url).then(function (hit) {
      return hit || responseFor(url).then(function (response) { return cache.put(url, response.clone()); });
    });
  }));
}

// The page asks, once it has everything, for the rest to be kept; the answer
// (true, or what went wrong) comes on the port it sends.
self.addEventListener('message', function (event) {
  var port = event.ports[0];
  if (event.data === 'claim') {
    event.waitUntil(self.clients.claim());
  } else if (event.data === 'keep' && port) {
    event.waitUntil(caches.open(CACHE).then(keepTheRest).then(function () { port.postMessage(true); },
      function (err) { port.postMessage(String(err && err.message || err)); }));
  }
});
