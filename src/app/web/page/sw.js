// Keeps the game's files for playing offline, and lets a new build in.
//
// The page (index.html) is asked of the server on every visit, bypassing the
// browser's HTTP cache (cache: "reload"), so a new build is seen at once even
// when its files carry old modification times; only when the server cannot be
// reached in time is the kept page used. The page names the game's other files
// by their content's hash (pawvale.<hash>.js, .wasm, .data): a page only ever
// loads the files of its own build, and those never change, so they are served
// from the cache. The files of the current and the previous page are kept.
"use strict";
const pages = "pawvale-page";
const kept = "pawvale-files";
const pageTimeout = 4000;

// The hashed files a page names (make_site.mjs writes them into it).
function filesOf(html) {
  const m = /<script id="pawvale-files" type="application\/json">([^<]*)<\/script>/.exec(html);
  if (!m) return null;
  const f = JSON.parse(m[1]);
  return { version: f.version, names: [f.js, f.wasm, f.data] };
}

// Keeps `response` (the page) and every file it names, then drops the files
// that neither it nor the page before it names.
async function keepPage(response) {
  const html = await response.clone().text();
  const files = filesOf(html);
  if (!files) return null;
  const pageCache = await caches.open(pages);
  const before = await pageCache.match("./");
  const previous = before ? filesOf(await before.text()) : null;
  // The same build as kept: its files are kept already.
  if (previous && previous.version === files.version) return files.version;
  const fileCache = await caches.open(kept);
  await Promise.all(files.names.map(async (name) => {
    if (await fileCache.match(name)) return;
    const r = await fetch(name);
    if (!r.ok) throw new Error(name + ": " + r.status);
    await fileCache.put(name, r);
  }));
  await pageCache.put("./", response);
  const wanted = new Set([...files.names, ...(previous ? previous.names : [])]);
  for (const request of await fileCache.keys()) {
    if (!wanted.has(new URL(request.url).pathname.split("/").pop())) await fileCache.delete(request);
  }
  return files.version;
}

async function fetchPage(url) {
  const response = await fetch(url, { cache: "reload" });
  if (!response.ok) throw new Error("the page: " + response.status);
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil(fetchPage(new URL("./", self.location).href).then(keepPage)
    .then(() => caches.open(pages)).then((c) => c.addAll(["manifest.webmanifest", "icon.svg", "icon-maskable.svg", "audio-worklet.js"]))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("pawvale-") && n !== pages && n !== kept)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page: the server's newest, else (offline, or no answer in time) the kept
// one; a newer page that arrives late is kept for the next visit, and the
// player is told.
function page(event) {
  const fresh = fetchPage(event.request.url);
  const keptPage = caches.open(pages).then((c) => c.match("./"));
  // Cloned before the page goes to the browser, which reads the original.
  const keeping = fresh.then((response) => keepPage(response.clone()));
  event.waitUntil(keeping.catch(() => {}));
  const late = new Promise((resolve) => setTimeout(resolve, pageTimeout, null));
  return Promise.race([fresh.catch(() => null), late]).then(async (response) => {
    if (response) return response;
    const old = await keptPage;
    if (!old) return fresh;
    const oldVersion = filesOf(await old.clone().text())?.version;
    keeping.then(async (version) => {
      if (!version || version === oldVersion) return;
      const client = await self.clients.get(event.resultingClientId || event.clientId);
      if (client) client.postMessage({ type: "updated", version });
    }).catch(() => {});
    return old;
  });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const name = url.pathname.split("/").pop();
  if (request.mode === "navigate" || name === "" || name === "index.html") {
    event.respondWith(page(event));
  } else if (/^pawvale\.[0-9a-f]{16}\./.test(name)) {
    event.respondWith(caches.open(kept).then((c) => c.match(name)).then((hit) => hit || fetch(request)));
  } else {
    // The manifest, the icon, the privacy page: the server's, else a kept copy.
    event.respondWith(fetch(request, { cache: "no-cache" }).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(pages).then((c) => c.put(request, copy)));
      }
      return response;
    }).catch(() => caches.open(pages).then((c) => c.match(request, { ignoreSearch: true }))
      .then((hit) => hit || Response.error())));
  }
});
