// The game's service worker: every file the page loads from its own address is kept in one cache, so that
// after one visit the game starts and plays with no network at all.
//
// Network first: online, each file comes fresh from the server (a new build is never mixed with pieces of
// an old one) and replaces its cached copy; offline, or when the server is gone, the cached copy answers.
// The page waits for this worker before it loads the game (web/index.html), so the first visit's
// downloads already pass through here and are kept: nothing is downloaded twice. Install keeps the page
// itself, the manifest and the icons; activation takes over the open page at once.

const CACHE = 'globerush-v1';
const SHELL = ['./', 'index.html', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok && response.status === 200) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.open(CACHE)
    // The page's query (?autoplay=1...) does not change the files.
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached || Response.error())));
});
