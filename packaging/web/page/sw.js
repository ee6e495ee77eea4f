// Keeps the page working offline: at installation it stores every file of this release in a
// cache named after the release, answers the page's requests from there, and removes the
// caches of earlier releases once it takes over. The build writes the release and the list.
'use strict';

const CACHE = 'payclause-@RELEASE@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const file of FILES) {
      const response = await fetch(file, { cache: 'no-cache' });
      if (!response.ok)
        throw new Error(`${file}: HTTP ${response.status}`);
      // Read whole, then stored: a large streamed response cannot be put as it arrives.
      const body = await response.arrayBuffer();
      const headers = { 'Content-Type': response.headers.get('Content-Type') || '' };
      await cache.put(file, new Response(body, { headers }));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('payclause-') && name !== CACHE)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
