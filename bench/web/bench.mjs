// The web page's budgets, measured in headless chromium on a phone held in
// landscape, served from 127.0.0.1:
//   - what the first visit loads, compressed (gzip -9 and brotli, as a server would send it);
//   - from navigation to the first drawn frame of the menu (first visit, and a reload);
//   - the work of one frame in a run (performance.now() around the frame, in the game);
//   - the page's memory after a long autoplay;
//   - on a phone's line and CPU (--phone, which measures only this): a slow 4G
//     line (tools/web/serve.py paced at 200 kB/s, 150 ms before each answer)
//     and chromium's CPU throttling at 4x: from navigation to the first
//     loading progress (bytes received) and to the first menu frame, on a
//     first visit and a repeat one; then a run at 6x at density 3, and the
//     work of its frames.
//
//   node bench/web/bench.mjs [--minutes M] [--speed N] [--phone] [SITE_DIR]
//
// --minutes: autoplay time (default 10); --speed: game frames per animation
// frame during the autoplay (default 1: real time).
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { launch, phone, serve } from "../../tests/web/browser.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const v = args[i + 1];
  args.splice(i, 2);
  return Number(v);
};
const phoneOnly = args.includes("--phone");
if (phoneOnly) args.splice(args.indexOf("--phone"), 1);
const minutes = option("--minutes", 10);
const speed = option("--speed", 1);
const site = resolve(args[0] || join(root, "build/web/site"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kb = (n) => (n / 1024).toFixed(0) + " KB";
const mb = (n) => (n / 1048576).toFixed(1) + " MB";


// The first loading progress: the loading bar's first width above zero, as a
// player sees it (the page's own record of it may not exist in older builds).
function watchProgress() {
  const start = () => {
    const bar = document.querySelector("#loading .bar div");
    if (!bar) return setTimeout(start, 5);
    new MutationObserver(() => {
      if (!window.pvFirstProgress && parseFloat(bar.style.width) > 0) window.pvFirstProgress = performance.now();
    }).observe(bar, { attributes: true });
  };
  start();
}

async function phoneLine() {
  const line = { rate: 200000, latency: 150 };
  const server = await serve(site, line);
  const { browser, close } = await launch();
  const out = {};
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    await page.evaluateOnNewDocument(watchProgress);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    let bytes = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const visit = async () => {
      await page.waitForFunction(() => window.pawvale && pawvale.firstMenuFrame > 0, { timeout: 120000, polling: 100 });
      return page.evaluate(() => ({ progress: window.pvFirstProgress || 0, menu: pawvale.firstMenuFrame }));
    };
    await page.goto(server.url, { waitUntil: "load", timeout: 120000 });
    out.first = await visit();
    out.firstBytes = bytes;
    // The service worker keeps its copy meanwhile.
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
    await sleep(3000);
    bytes = 0;
    await page.reload({ waitUntil: "load", timeout: 120000 });
    out.repeat = await visit();
    out.repeatBytes = bytes;

    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 6 });
    const tap = async (name) => {
      const r = await page.waitForFunction((n) => pawvale.locate(n), { timeout: 20000 }, name).then((h) => h.jsonValue());
      await page.touchscreen.tap(r.cx, r.cy);
      await sleep(300);
    };
    if (await page.evaluate(() => !!pawvale.locate("ConfirmOver13Button"))) await tap("ConfirmOver13Button");
    await tap("StartGameButton");
    await page.waitForFunction(() => pawvale.scene === "Game", { timeout: 20000 });
    await sleep(2000);
    await page.evaluate(() => pawvale.resetFrameStats());
    for (let i = 0; i < 20; i++) {
      const y = phone.height / 2, x = phone.width / 2, dy = (i % 2 ? 1 : -1) * phone.height / 4;
      await page.touchscreen.touchStart(x, y);
      await page.touchscreen.touchMove(x, y + dy / 2);
      await page.touchscreen.touchMove(x, y + dy);
      await page.touchscreen.touchEnd();
      await sleep(1000);
    }
    out.frames = await page.evaluate(() => pawvale.frameStats());
  } finally {
    await close();
    server.stop();
  }
  const ms = (v) => (v ? v.toFixed(0) + " ms" : "none");
  console.log(`slow 4G (200 kB/s, +150 ms per answer), 4x CPU slowdown, ${site}:`);
  console.log(`  first visit: loading progress at ${ms(out.first.progress)} (budget 500 ms), first menu frame at ` +
    `${ms(out.first.menu)} (budget 5000 ms), ${kb(out.firstBytes)} over the line`);
  console.log(`  repeat visit: loading progress at ${ms(out.repeat.progress)}, first menu frame at ` +
    `${ms(out.repeat.menu)} (budget 1000 ms), ${kb(out.repeatBytes)} over the line`);
  const f = out.frames;
  console.log(`  a run at 6x CPU slowdown, density 3 (${f.frames} frames): work of a frame mean ${f.mean} ms, ` +
    `median ${f.p50}, 95th percentile ${f.p95} (budget 6), max ${f.max} (budget 12)`);
}

if (phoneOnly) {
  await phoneLine();
  process.exit(0);
}

const server = await serve(site);
const { browser, close } = await launch();
const results = {};
try {
  // First visit: every response the page and its service worker asked for.
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  const loaded = new Map();
  page.on("response", (r) => {
    const u = new URL(r.url());
    if (u.hostname === "127.0.0.1") loaded.set(u.pathname, (loaded.get(u.pathname) || 0) + 1);
  });
  await page.goto(server.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.pawvale && pawvale.firstMenuFrame > 0, { timeout: 20000 });
  results.firstMenuFrameMs = await page.evaluate(() => pawvale.firstMenuFrame);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(500);
  let raw = 0, gz = 0, br = 0;
  const files = [];
  for (const path of loaded.keys()) {
    const name = path === "/" ? "index.html" : path.slice(1);
    const bytes = readFileSync(join(site, name));
    const g = gzipSync(bytes, { level: 9 }).length;
    const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += bytes.length; gz += g; br += b;
    files.push(`${name} ${kb(bytes.length)} (gzip ${kb(g)}, brotli ${kb(b)})`);
  }
  results.firstVisit = { files, raw, gzip: gz, brotli: br };

  // A reload: the service worker and the browser's caches serve the files.
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.pawvale && pawvale.firstMenuFrame > 0, { timeout: 20000 });
  results.reloadMenuFrameMs = await page.evaluate(() => pawvale.firstMenuFrame);

  // A run played by touch, then the frames of 15 s of it.
  const tap = async (name) => {
    const r = await page.evaluate((n) => pawvale.locate(n), name);
    await page.touchscreen.tap(r.cx, r.cy);
    await sleep(150);
  };
  await page.waitForFunction(() => pawvale.locate("ConfirmOver13Button"), { timeout: 5000 });
  await tap("ConfirmOver13Button");
  await page.waitForFunction(() => pawvale.locate("StartGameButton"), { timeout: 5000 });
  await tap("StartGameButton");
  await page.waitForFunction(() => pawvale.scene === "Game", { timeout: 10000 });
  await sleep(1000);
  await page.evaluate(() => pawvale.resetFrameStats());
  for (let i = 0; i < 15; i++) {
    const y = phone.height / 2, x = phone.width / 2, dy = (i % 2 ? 1 : -1) * phone.height / 4;
    await page.touchscreen.touchStart(x, y);
    await page.touchscreen.touchMove(x, y + dy / 2);
    await page.touchscreen.touchMove(x, y + dy);
    await page.touchscreen.touchEnd();
    await sleep(1000);
  }
  results.runFrames = await page.evaluate(() => pawvale.frameStats());

  // The autoplay plays on (menu, runs, game over, again) for the given time.
  await page.evaluate((s) => pawvale.autoplay(s), speed);
  const until = Date.now() + minutes * 60000;
  while (Date.now() < until) await sleep(5000);
  results.autoplayFrames = await page.evaluate(() => pawvale.frameStats());
  const cdp = await page.createCDPSession();
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("Performance.enable");
  const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const wasm = await page.evaluate(() => pawvale.memory().wasm);
  results.memory = { jsHeapUsed: metrics.JSHeapUsedSize, jsHeapTotal: metrics.JSHeapTotalSize, wasm };
  const dump = await page.evaluate(() => pawvale.dump());
  results.afterAutoplay = { scene: dump.scene, gameTime: dump.time, frames: dump.frame };
} finally {
  await close();
  server.stop();
}

const r = results;
const fv = r.firstVisit;
console.log("first visit: " + fv.files.length + " files, " + mb(fv.raw) + " raw, " + mb(fv.gzip) + " gzip, " +
  mb(fv.brotli) + " brotli (budget 0.8 MB brotli)");
for (const f of fv.files) console.log("  " + f);
console.log(`navigation to the first menu frame: ${r.firstMenuFrameMs.toFixed(0)} ms first visit, ` +
  `${r.reloadMenuFrameMs.toFixed(0)} ms reload (budget 1500 ms)`);
const rf = r.runFrames;
console.log(`work of a frame in a run (${rf.frames} frames): mean ${rf.mean} ms, median ${rf.p50}, ` +
  `95th percentile ${rf.p95}, max ${rf.max} (budget 8 ms)`);
const m = r.memory;
console.log(`after ${minutes} min of autoplay at ${speed} game frame(s) per animation frame ` +
  `(game time ${r.afterAutoplay.gameTime.toFixed(0)} s, scene ${r.afterAutoplay.scene}): ` +
  `wasm memory ${mb(m.wasm)} + JS heap ${mb(m.jsHeapUsed)} used (${mb(m.jsHeapTotal)} total) = ` +
  `${mb(m.wasm + m.jsHeapTotal)} (budget 150 MB)`);
const a = r.autoplayFrames;
console.log(`  frames during the autoplay: mean ${a.mean} ms, 95th percentile ${a.p95}, max ${a.max}`);
