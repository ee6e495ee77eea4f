// Keeps the page working offline and every visit on one release. At installation it stores
// this release's files in a cache named after the release; once it takes over it removes the
// caches of earlier releases. The page itself (index.html) is asked of the server first, so
// that a reload after a new release runs the new one, and taken from the cache only when the
// server cannot be reached; the program's files sit in a folder named after their release,
// so the page of one release never loads another's. The build writes the release and the list.
'use strict';

const CACHE = 'payclause-@RELEASE@';
const FILES = @FILES@;
// How long the page waits for the server before it opens from the cache (a line that
// connects but does not answer).
const NETWORK_WAIT_MS = 4000;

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

// The page from the server, or from the cache when the server gives no answer in time.
async function pageFirstFromServer(request) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), NETWORK_WAIT_MS);
  try {
    // By its address: a navigation's own request cannot be given a signal.
    return await fetch(request.url, { signal: controller.signal });
  } catch (error) {
    const hit = await (await caches.open(CACHE)).match(request, { ignoreSearch: true });
    if (hit)
      return hit;
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  if (request.mode === 'navigate') {
    event.respondWith(pageFirstFromServer(request));
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
