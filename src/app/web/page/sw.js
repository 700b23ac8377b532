// Keeps the game's files for playing offline. The build writes its version
// into this file, so a new build makes a new cache and the old one goes.
"use strict";
const version = "@PAWVALE_VERSION@";
const cacheName = "pawvale-" + version;
const files = ["./", "index.html", "pawvale.js", "pawvale.wasm", "pawvale.data", "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("pawvale-") && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's own files from the cache (they change only with the version);
// anything else, such as the privacy page, goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(cacheName).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
