// Keeps the page's files for play without the network: cache first, in a
// cache named after the build's content, so a new build replaces it whole.
// The build fills in the version and the file list.
'use strict';
var CACHE = 'orq-@VERSION@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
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
  // The page's own query (a replay to watch, a seed) does not change its files.
  var options = { ignoreSearch: request.mode === 'navigate' };
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, options).then(function (hit) { return hit || fetch(request); });
  }));
});
