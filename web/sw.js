// The site's service worker: after the first visit the game starts without the network. The
// program and its data are kept when the worker is installed, each track of music once it has
// been played; a new build is a new worker with a cache of its own, and the old one goes.
'use strict';
const CACHE = 'crystal-@CRYSTAL_VERSION@';
const KEPT = @CRYSTAL_PRECACHE@;

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page has just downloaded these: 'no-cache' asks the server whether they are still
      // the same and takes the browser's own copy if so, rather than a second download.
      await cache.addAll(KEPT.map((url) => new Request(url, { cache: 'no-cache' })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith('crystal-') && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page is the same whatever its query says (?trace_rooms=1).
      const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      if (kept) return kept;
      const response = await fetch(request);
      if (response.ok && /\/audio\/[^/]+\.ogg$/.test(url.pathname))
        await cache.put(request, response.clone());
      return response;
    })(),
  );
});
