// The page offline: every file of the build is cached at the first visit, in a cache named by the
// build, and served from it; a new build's worker replaces the cache at the next visit.
const kBuild = "@BUILD@";
const kFiles = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kBuild).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== kBuild).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(kBuild).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((found) => found ?? fetch(event.request))));
});
