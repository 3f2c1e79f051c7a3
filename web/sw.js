// Keeps a copy of the game so it starts with no network after the first visit. The build writes
// the version and the file list below. A new version installs beside the old one and takes over
// when the game next starts (the page asks it to, before it loads the game) or once every page of
// the game has closed, so a level in play never changes under the player.
'use strict';
const VERSION = '@VARDO_SITE_VERSION@';
const FILES = [@VARDO_SITE_FILES@];
const CACHE = 'vardo-siege-' + VERSION;

self.addEventListener('install', (event) => {
  // From the server itself, not the browser's HTTP cache: a new version must not keep an old file.
  event.waitUntil(caches.open(CACHE).then((cache) =>
      cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith('vardo-siege-') && name !== CACHE)
          .map((name) => caches.delete(name)))));
});

// The game's own files come from the copy; anything else (remote configuration, the analytics
// collector) goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
