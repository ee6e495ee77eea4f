// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Keeps the page working offline and every visit on one release. At installation it stores
// this release's files in a cache named after the page's scope and the release, and only a
// page that names this same release (a server already on the next release makes this
// installation fail, and the next one takes over); once it takes over it removes the caches
// of earlier releases of the same scope, never another copy's on the same host (and those of
// the earlier naming, which no release uses). The page itself is asked of the server first, so
// that a reload after a new release runs the new one, and taken from the cache only when the
// server gives no answer in time or answers with an error; the program's files
// sit in a folder named after their release, so the page of one release never loads another's.
// The build writes the release and the list.
'use strict';

const RELEASE = '@RELEASE@';
const FILES = @FILES@;
const PREFIX = `payclause ${self.registration.scope} `;
const CACHE = PREFIX + RELEASE;
// Releases before caches were named after their scope named them payclause-RELEASE: such a
// cache belongs to no release in use any more, whichever copy of the page stored it.
const EARLIER_NAMING = /^payclause-\S+$/;
// How long the page waits for the server before it opens from the cache (a line that
// connects but does not answer).
const NETWORK_WAIT_MS = 4000;

// A response as the cache keeps it: whole, and not marked as redirected (a redirected
// response cannot answer a navigation).
async function kept(response) {
  const headers = { 'Content-Type': response.headers.get('Content-Type') || '' };
  return new Response(await response.arrayBuffer(), { status: 200, headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Every file first, then all stored: an installation that fails stores nothing.
    const copies = [];
    for (const file of FILES) {
      const response = await fetch(file, { cache: 'no-cache' });
      if (!response.ok)
        throw new Error(`${file}: HTTP ${response.status}`);
      const copy = await kept(response);
      if (file === './' || file === 'index.html') {
        const page = await copy.clone().text();
        if (!page.includes(`data-release="${RELEASE}"`))
          throw new Error(`${file} is not release ${RELEASE}`);
      }
      copies.push([file, copy]);
    }
    const cache = await caches.open(CACHE);
    for (const [file, copy] of copies)
      await cache.put(file, copy);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if ((name.startsWith(PREFIX) && name !== CACHE) || EARLIER_NAMING.test(name))
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function fromCache(request) {
  return (await caches.open(CACHE)).match(request, { ignoreSearch: true });
}

// The page from the server, or from the cache when the server gives no answer in time or an
// error (a proxy's 502 or 504, a 503 while it is down): the stored release beats an error page.
async function pageFirstFromServer(request) {
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve(null), NETWORK_WAIT_MS); });
  const asked = fetch(request).catch(() => null);
  try {
    const answer = await Promise.race([asked, late]);
    if (answer && answer.ok)
      return answer;
    const hit = await fromCache(request);
    return hit || answer || (await asked) || Response.error();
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
  event.respondWith((async () => (await fromCache(request)) || fetch(request))());
});
