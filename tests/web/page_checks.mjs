// Checks of the page around the game, in Debian's chromium: how it is served
// (compressed, cache headers), how a new build reaches a returning player,
// what the player is told when the browser's storage fails, one copy of the
// game at a time across tabs, a hidden page, a notch, and the page's words
// and icon for assistive technology and home screens.
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from "node:fs";
import { createHash } from "node:crypto";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliCompressSync, brotliDecompressSync, gzipSync } from "node:zlib";
import { phone, serve } from "./browser.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const notice = "This browser is not keeping your progress: ";

// The raw answer of the server (no decompression): status, headers, body.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", reject).end();
  });
}

// A copy of the site as the next build would be: its code differs, so the
// code's hashed name, the page's list and the build's version differ. Every
// file gets an old modification time, as a copy or an archive may give it.
export function nextBuild(site, label) {
  const dir = mkdtempSync(join(tmpdir(), "pawvale-build-" + label + "-"));
  cpSync(site, dir, { recursive: true });
  const files = JSON.parse(/<script id="pawvale-files" type="application\/json">([^<]*)</.exec(
    readFileSync(join(dir, "index.html"), "utf8"))[1]);
  const code = Buffer.concat([readFileSync(join(dir, files.js)), Buffer.from(`\n// build ${label}\n`)]);
  const hash = (b) => createHash("sha256").update(b).digest("hex").slice(0, 16);
  for (const name of readdirSync(dir)) if (name.startsWith(files.js)) rmSync(join(dir, name));
  const next = { ...files, js: `pawvale.${hash(code)}.js`, version: hash(Buffer.from(files.version + label)) };
  next.bytes = { ...files.bytes, js: code.length };
  writeFileSync(join(dir, next.js), code);
  writeFileSync(join(dir, next.js + ".br"), brotliCompressSync(code));
  const page = readFileSync(join(dir, "index.html"), "utf8").replace(JSON.stringify(files), JSON.stringify(next));
  writeFileSync(join(dir, "index.html"), page);
  writeFileSync(join(dir, "index.html.br"), brotliCompressSync(Buffer.from(page)));
  writeFileSync(join(dir, "index.html.gz"), gzipSync(Buffer.from(page)));
  const old = new Date("2001-01-01T00:00:00Z");
  for (const name of readdirSync(dir)) utimesSync(join(dir, name), old, old);
  return { dir, files: next };
}

// Python's plain file server: only Last-Modified, no cache headers, so the
// browser's HTTP cache guesses how long files stay fresh.
async function plainServer(dir, port) {
  const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", String(port), "--directory", dir], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => /port/.test(String(d)) && resolve());
    server.on("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
  server.stderr.resume();
  const stop = () => new Promise((r) => {
    if (server.exitCode !== null || server.signalCode !== null) return r();
    server.once("exit", r);
    server.kill();
  });
  return { url: `http://127.0.0.1:${port}/`, stop };
}

async function phonePage(context, check) {
  const page = await context.newPage();
  await page.emulate({
    viewport: phone,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
  });
  page.on("pageerror", (e) => check(false, "no script error on the page: " + e.message));
  return page;
}
const started = (page, ms = 20000) =>
  page.waitForFunction(() => window.pawvale && pawvale.events.includes("started"), { timeout: ms });
const loadedFiles = (page) => page.evaluate(() =>
  performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1)).filter((n) => /^pawvale\./.test(n)));
const noticeText = (page) => page.evaluate(() => {
  const n = document.getElementById("storage-notice");
  return getComputedStyle(n).display === "none" ? "" : n.getAttribute("data-text") || "";
});
async function tapName(page, name) {
  const r = await page.waitForFunction((n) => pawvale.locate(n), { timeout: 10000 }, name).then((h) => h.jsonValue());
  await page.touchscreen.tap(r.cx, r.cy);
  await sleep(150);
}
const active = (page, name) => page.evaluate((n) => !!pawvale.locate(n), name);
// A new player's first run opens with a card; a tap (once the tap on Play has settled) goes on.
async function passFirstRunOpening(page) {
  const up = await page.waitForFunction(() => pawvale.locate("FirstRunOpening"), { timeout: 3000 })
    .then(() => true, () => false);
  if (!up) return;
  await sleep(500);
  await tapName(page, "FirstRunOpening");
  await page.waitForFunction(() => !pawvale.locate("FirstRunOpening"), { timeout: 5000 });
}

export async function servingChecks(site, check) {
  const server = await serve(site);
  try {
    const files = JSON.parse(/<script id="pawvale-files" type="application\/json">([^<]*)</.exec(
      readFileSync(join(site, "index.html"), "utf8"))[1]);
    for (const name of [files.wasm, files.data, files.js]) {
      const r = await get(server.url + name, { "Accept-Encoding": "gzip, deflate, br" });
      check(r.status === 200 && r.headers["content-encoding"] === "br" && /immutable/.test(r.headers["cache-control"]) &&
        Buffer.compare(brotliDecompressSync(r.body), readFileSync(join(site, name))) === 0,
      `${name} is sent pre-compressed with brotli and kept for good (${r.headers["content-encoding"]}, ` +
        `${r.body.length} of ${statSync(join(site, name)).size} bytes, ${r.headers["cache-control"]})`);
    }
    const wasm = await get(server.url + files.wasm, { "Accept-Encoding": "gzip" });
    check(wasm.headers["content-encoding"] === "gzip" && wasm.headers["content-type"] === "application/wasm",
      "a browser without brotli gets gzip, with the wasm's own type");
    const plain = await get(server.url + files.wasm);
    check(!plain.headers["content-encoding"] && plain.body.length === statSync(join(site, files.wasm)).size,
      "a client that accepts no encoding gets the file as it is");
    for (const name of ["", "index.html", "sw.js", "manifest.webmanifest"]) {
      const r = await get(server.url + name, { "Accept-Encoding": "br" });
      check(r.headers["cache-control"] === "no-cache" && r.headers.etag && r.headers.vary === "Accept-Encoding",
        `/${name} is sent with no-cache and an ETag (${r.headers["cache-control"]})`);
    }
  } finally {
    server.stop();
  }
}

// Build A visited, then build B served (with old file times) on the same
// address: the next visit runs B, with no file of A. Then build C, whose page
// comes too late for a visit: B runs once more and the player is told that
// C comes next time, and the visit after runs C.
export async function updateChecks(browser, site, check, shot) {
  const b = nextBuild(site, "b");
  const c = nextBuild(b.dir, "c");
  const a = JSON.parse(/<script id="pawvale-files" type="application\/json">([^<]*)</.exec(
    readFileSync(join(site, "index.html"), "utf8"))[1]);
  const first = await serve(site);
  const port = new URL(first.url).port;
  first.stop();
  await sleep(300);
  const context = await browser.createBrowserContext();
  let server = await plainServer(site, port);
  let late = null;
  try {
    const page = await phonePage(context, check);
    await page.goto(server.url, { waitUntil: "load" });
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload({ waitUntil: "load" });
    await started(page);
    check(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker serves the second visit");
    check((await page.evaluate(() => pawvale.version)) === a.version, "build A runs");

    await server.stop();
    server = await plainServer(b.dir, port);
    await page.goto(server.url, { waitUntil: "load" });
    await started(page);
    check((await page.evaluate(() => pawvale.version)) === b.files.version, "the next visit after a new build runs it");
    const loaded = await loadedFiles(page);
    const ofB = new Set([b.files.js, b.files.wasm, b.files.data]);
    check(loaded.length >= 3 && loaded.every((n) => ofB.has(n)), "every file of that visit is the new build's: " + loaded.join(" "));
    await page.reload({ waitUntil: "load" });
    await started(page);
    check((await page.evaluate(() => pawvale.version)) === b.files.version, "a reload runs the new build too");

    // Offline, the kept build plays.
    await server.stop();
    await page.reload({ waitUntil: "load" });
    await started(page);
    check((await page.evaluate(() => pawvale.version)) === b.files.version, "offline, the kept build starts");

    // The same address (the origin of the kept files), answering only after 5 s.
    late = spawn("python3", ["-u", new URL("../../tools/web/serve.py", import.meta.url).pathname, "--port", port,
      "--latency", "5000", c.dir], { stdio: ["ignore", "pipe", "pipe"] });
    await new Promise((r) => late.stdout.on("data", (d) => /port/.test(String(d)) && r()));
    late.stderr.resume();
    await page.goto(server.url, { waitUntil: "load", timeout: 30000 });
    await started(page);
    check((await page.evaluate(() => pawvale.version)) === b.files.version, "a page that comes too late: the kept build starts");
    await page.waitForFunction(() => pawvale.events.includes("updated"), { timeout: 30000 }).catch(() => {});
    const told = await page.evaluate(() => {
      const n = document.getElementById("updated-notice");
      return getComputedStyle(n).display === "none" ? "" : n.textContent;
    });
    check(/updated/i.test(told), "the player is told that the new version starts next time: " + told);
    await shot(page, "12-updated-notice");
    await new Promise((r) => { late.once("exit", r); late.kill(); });
    server = await plainServer(c.dir, port);
    await page.goto(server.url, { waitUntil: "load" });
    await started(page);
    check((await page.evaluate(() => pawvale.version)) === c.files.version, "the visit after runs the new build");
    await page.close();
  } finally {
    if (late) late.kill();
    await server.stop();
    await context.close();
    rmSync(b.dir, { recursive: true, force: true });
    rmSync(c.dir, { recursive: true, force: true });
  }
}

// The browser's storage fails: the player is told at once, plays, and can
// export; a copy that failed is tried again and the notice goes once one works.
const broken = {
  "no IndexedDB at all": () => { Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }); },
  "IndexedDB throws when opened": () => {
    IDBFactory.prototype.open = function () { throw new DOMException("The operation is insecure.", "SecurityError"); };
  },
  "IndexedDB never answers": () => {
    IDBFactory.prototype.open = function () { return {}; };
  },
};
export async function storageChecks(browser, url, check, shot, downloads) {
  for (const [what, patch] of Object.entries(broken)) {
    const context = await browser.createBrowserContext();
    try {
      const page = await phonePage(context, check);
      await page.evaluateOnNewDocument(patch);
      await page.goto(url, { waitUntil: "load" });
      const ok = await started(page, 20000).then(() => true, () => false);
      check(ok, what + ": the game starts all the same");
      if (!ok) continue;
      const text = await noticeText(page);
      check(text.startsWith(notice), what + ": the player is told: " + text);
      await tapName(page, "ConfirmOver13Button");
      check(!(await active(page, "AgeScreenPanel")), what + ": the game plays");
      check((await noticeText(page)).startsWith(notice), what + ": the notice stays");
      await shot(page, "13-storage-" + what.split(" ").slice(-2).join("-"));
      if (downloads && what === "no IndexedDB at all") {
        const dir = mkdtempSync(join(downloads, "export-"));
        const cdp = await page.createCDPSession();
        await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir, browserContextId: context.id });
        // The settings come to the menu after the first run.
        await tapName(page, "StartGameButton");
        await page.waitForFunction(() => pawvale.scene === "Game", { timeout: 10000 });
        await passFirstRunOpening(page);
        await tapName(page, "ButtonPausePlay");
        await tapName(page, "ButtonMainMenu");
        await tapName(page, "GoToMainMenuButton");
        await page.waitForFunction(() => pawvale.scene === "Menu", { timeout: 10000 });
        await tapName(page, "SettingsButton");
        await tapName(page, "ExportProgressButton");
        let got = false;
        for (let i = 0; i < 100 && !got; i++) {
          got = readdirSync(dir).includes("data");
          if (!got) await sleep(50);
        }
        check(got, what + ": the progress can still be exported");
      }
    } finally {
      await context.close();
    }
  }

  // No room left: the first copy fails and is told; once there is room, the
  // next try stores it, the notice goes, and a reload finds the progress.
  const context = await browser.createBrowserContext();
  try {
    const page = await phonePage(context, check);
    const cdp = await page.createCDPSession();
    const origin = new URL(url).origin;
    await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 4096 });
    await page.goto(url, { waitUntil: "load" });
    await started(page);
    await tapName(page, "ConfirmOver13Button");
    await page.waitForFunction(() => pawvale.storage === "failing", { timeout: 15000 }).catch(() => {});
    const text = await noticeText(page);
    check(text.startsWith(notice) && /no room/.test(text), "no room left: the player is told: " + text);
    await shot(page, "14-storage-full");
    await cdp.send("Storage.overrideQuotaForOrigin", { origin });
    await page.waitForFunction(() => pawvale.storage === "kept", { timeout: 15000 }).catch(() => {});
    check((await noticeText(page)) === "", "with room again, a later try stores the progress and the notice goes");
    await page.reload({ waitUntil: "load" });
    await started(page);
    await sleep(300);
    check(!(await active(page, "AgeScreenPanel")), "that progress is there after a reload");
  } finally {
    await context.close();
  }
}

// Two tabs: the second says the game is open in the other and offers to play
// here; taking over stops the first (after its last save is stored).
export async function tabChecks(browser, url, check, shot) {
  const context = await browser.createBrowserContext();
  try {
    const first = await phonePage(context, check);
    await first.goto(url, { waitUntil: "load" });
    await started(first);
    await tapName(first, "ConfirmOver13Button");
    const second = await phonePage(context, check);
    await second.goto(url, { waitUntil: "load" });
    await second.waitForFunction(() => pawvale.events.includes("elsewhere"), { timeout: 20000 });
    const cover = await second.evaluate(() => ({
      shown: getComputedStyle(document.getElementById("elsewhere")).display === "flex",
      text: document.getElementById("elsewhere-text").textContent,
      started: pawvale.events.includes("started"),
    }));
    check(cover.shown && /open in another tab/.test(cover.text) && !cover.started,
      "a second tab says the game is open in another tab, and does not start it: " + cover.text);
    await shot(second, "15-second-tab");
    await second.tap("#play-here");
    await started(second);
    await first.waitForFunction(() => pawvale.events.includes("stopped"), { timeout: 10000 });
    const stoppedText = await first.evaluate(() => document.getElementById("elsewhere-text").textContent);
    check(/playing in another tab/.test(stoppedText), "the first tab stops and says so: " + stoppedText);
    const frame = (await first.evaluate(() => pawvale.dump())).frame;
    await sleep(500);
    check((await first.evaluate(() => pawvale.dump())).frame === frame, "the first tab's game no longer runs");
    await sleep(300);
    check(!(await active(second, "AgeScreenPanel")), "the second tab plays on from the first one's progress");

    // A hidden page pauses the run and stops the sound; shown again, the sound comes back.
    await tapName(second, "StartGameButton");
    await second.waitForFunction(() => pawvale.scene === "Game", { timeout: 10000 });
    await passFirstRunOpening(second);
    await sleep(800);
    const sound = await second.evaluate(async () => {
      const before = pawvale.audio();
      await new Promise((r) => setTimeout(r, 1000));
      return { ...pawvale.audio(), before: before.played, gaps: pawvale.audio().silent - before.silent };
    });
    check(sound.output === "worklet" && sound.state === "running" && sound.played > sound.before,
      `the sound plays through an AudioWorklet (${sound.output}, ${sound.state}, ${sound.played - sound.before} frames ` +
        `and ${sound.gaps} of silence in 1 s)`);
    const setHidden = (hidden) => second.evaluate((h) => {
      Object.defineProperty(document, "hidden", { get: () => h, configurable: true });
      Object.defineProperty(document, "visibilityState", { get: () => (h ? "hidden" : "visible"), configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await sleep(400);
    const hidden = await second.evaluate(() => ({
      paused: !!pawvale.locate("Canvas/PauseMenuBG"), audio: pawvale.audio().state,
    }));
    check(hidden.paused, "a hidden page pauses the run");
    check(hidden.audio === "suspended", "a hidden page stops the sound: " + hidden.audio);
    await setHidden(false);
    await second.waitForFunction(() => pawvale.audio().state === "running", { timeout: 5000 }).catch(() => {});
    check(await second.evaluate(() => pawvale.audio().state === "running"), "shown again, the sound resumes");
    check(await second.evaluate(() => !!pawvale.locate("Canvas/PauseMenuBG")), "shown again, the run waits paused for the player");
  } finally {
    await context.close();
  }
}

// A notch: the letterbox's bars take the safe areas where they are wide
// enough, and the stage gives way only for what is left.
const notches = [
  { w: 844, h: 390, left: 47, right: 47, bottom: 21, game: [693, 390] },
  { w: 932, h: 430, left: 59, right: 59, bottom: 21, game: [764, 430] },
  { w: 800, h: 390, left: 110, right: 110, bottom: 21, game: [580, 326] },
];
export async function lookChecks(browser, url, check) {
  const context = await browser.createBrowserContext();
  try {
    const page = await phonePage(context, check);
    const cdp = await page.createCDPSession();
    await page.goto(url, { waitUntil: "load" });
    await started(page);
    for (const n of notches) {
      await page.setViewport({ ...phone, width: n.w, height: n.h });
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: n.left, right: n.right, bottom: n.bottom, top: 0 } });
      await page.evaluate(() => dispatchEvent(new Event("resize")));
      await sleep(400);
      const r = await page.evaluate(() => pawvale.locate("AgeScreenPanel"));
      const ok = r && Math.abs(r.w - n.game[0]) <= 1.5 && Math.abs(r.h - n.game[1]) <= 1.5 &&
        r.x >= n.left - 0.5 && r.x + r.w <= n.w - n.right + 0.5;
      check(ok, `at ${n.w}x${n.h} with a notch of ${n.left} px the game is ${n.game.join("x")}, clear of it` +
        (r ? ` (${r.w.toFixed(0)}x${r.h.toFixed(0)} at ${r.x.toFixed(0)})` : ""));
    }
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
    await page.setViewport(phone);

    const words = await page.evaluate(() => ({
      label: document.getElementById("canvas").getAttribute("aria-label") || "",
      description: document.querySelector('meta[name="description"]')?.content || "",
    }));
    check(words.label.length > 10 && words.description.length > 30, "the canvas has an accessible name and the page a description");

    // The maskable icon: everything outside the safe zone (a circle of 40% of
    // the size) is the plain background, which a home screen may cut away.
    const outside = await page.evaluate(async () => {
      const manifest = await (await fetch("manifest.webmanifest")).json();
      const icon = manifest.icons.find((i) => /maskable/.test(i.purpose));
      const img = new Image();
      img.src = icon.src;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = c.height = 200;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0, 200, 200);
      const px = g.getImageData(0, 0, 200, 200).data;
      const bg = [px[0], px[1], px[2], px[3]];
      let off = 0;
      for (let y = 0; y < 200; y++) for (let x = 0; x < 200; x++) {
        if (Math.hypot(x + 0.5 - 100, y + 0.5 - 100) <= 80) continue;
        const i = 4 * (200 * y + x);
        if (Math.abs(px[i] - bg[0]) + Math.abs(px[i + 1] - bg[1]) + Math.abs(px[i + 2] - bg[2]) > 6 || px[i + 3] < 250) off++;
      }
      return { off, bg };
    });
    check(outside.off === 0 && outside.bg[3] === 255, `the maskable icon draws only inside its safe zone (${outside.off} pixels outside)`);
  } finally {
    await context.close();
  }
}
