// The web page's budgets, measured in headless chromium on a phone held in
// landscape, served from 127.0.0.1:
//   - what the first visit loads, compressed (gzip -9 and brotli, as a server would send it);
//   - from navigation to the first drawn frame of the menu (first visit, and a reload);
//   - the work of one frame in a run (performance.now() around the frame, in the game);
//   - the page's memory after a long autoplay.
//
//   node bench/web/bench.mjs [--minutes M] [--speed N] [SITE_DIR]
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
const minutes = option("--minutes", 10);
const speed = option("--speed", 1);
const site = resolve(args[0] || join(root, "build/web/site"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kb = (n) => (n / 1024).toFixed(0) + " KB";
const mb = (n) => (n / 1048576).toFixed(1) + " MB";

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
  mb(fv.brotli) + " brotli (budget 4 MB compressed)");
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
