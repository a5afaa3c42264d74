// Keeps the whole game on the device, so that it starts and plays without a network: every file
// of one build in a cache named after that build's content (app/web/publish.mjs fills in BUILD).
// A new build is fetched whole in the background while the old one plays on, and taken at the
// next launch: when no page of the game is left, or when the only one loads again. A page is
// never served from two builds.
const BUILD = %GAME_SERVICE_WORKER%;
const PREFIX = 'style-stars-';
const CACHE = PREFIX + BUILD.version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

// Resolves once `worker` is the active one (or after a few seconds, whatever it did).
function activated(worker) {
  return new Promise((resolve) => {
    const done = () => ['activated', 'redundant'].includes(worker.state) && resolve();
    worker.addEventListener('statechange', done);
    setTimeout(resolve, 5000);
    done();
  });
}

async function answer(request) {
  const scope = new URL(self.registration.scope);
  const url = new URL(request.url);
  const isPage = request.mode === 'navigate' &&
    (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  if (isPage) {
    // A newer build is ready and this is the only page of the game, loading again: the new
    // build takes over, and the page loads once more, from it.
    const waiting = self.registration.waiting;
    if (waiting && (await self.clients.matchAll({type: 'window', includeUncontrolled: true})).length < 2) {
      waiting.postMessage('take-over');
      await activated(waiting);
      return new Response('<!doctype html><meta http-equiv="refresh" content="0"><body style="background:#1b0f24">',
        {headers: {'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store'}});
    }
  }
  const cache = await caches.open(CACHE);
  const kept = isPage ? await cache.match(new URL('index.html', scope).href) : await cache.match(request);
  return kept || fetch(request);
}
