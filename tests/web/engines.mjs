// The page in the other engines a phone's browser is built on: Gecko
// (firefox-esr through puppeteer-core, WebDriver BiDi) and WebKit (WebKitGTK's
// MiniBrowser through WebKitWebDriver, plain W3C WebDriver). Both need a
// display: run under xvfb-run. The checks each engine allows here:
//
//   - the page starts, a click answers the age question, Play starts a run and
//     the arrow keys change lanes;
//   - the progress is there after a reload (IndexedDB);
//   - build A visited, then build B served with old file times: B runs;
//   - a second tab says the game is open in another tab, and taking it over
//     stops the first one;
//   - Gecko only (WebKit's WebDriver cannot run a script before the page's
//     own): without IndexedDB the player is told and the game starts.
//
// Touch is left to the chromium test (WebKit's WebDriver sends touches as mouse
// events), and so are sound, safe areas and download checks.
//
//   xvfb-run -a -s "-screen 0 3000x2000x24" node tests/web/engines.mjs firefox|webkit [SITE_DIR]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { nextBuild } from "./page_checks.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const engine = process.argv[2];
const site = resolve(process.argv[3] || join(root, "build/web/site"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phone = { width: 844, height: 390 };

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + `${engine}: ${what}`);
  if (!ok) failures++;
  return ok;
}

// tools/web/serve.py on a given port (0: any); resolves to its port.
function serveOn(dir, port) {
  const server = spawn("python3", ["-u", join(root, "tools/web/serve.py"), "--port", String(port), dir], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  server.stderr.resume();
  return new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({ port: Number(m[1]), stop: () => new Promise((r) => { server.once("exit", r); server.kill(); }) });
    });
    server.on("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
}

// --- Gecko: puppeteer-core over WebDriver BiDi --------------------------------
async function firefox() {
  const profile = mkdtempSync(join(tmpdir(), "pawvale-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: false, // headless Firefox has no WebGL here; under Xvfb it has
    userDataDir: profile,
    extraPrefsFirefox: {
      "media.autoplay.default": 0,
      "ui.primaryPointerCapabilities": 1,
      "ui.allPointerCapabilities": 1,
      "dom.w3c_touch_events.enabled": 1,
      "dom.maxtouchpoints.testing.value": 5,
      "browser.shell.checkDefaultBrowser": false,
      "network.proxy.type": 0,
    },
  });
  const tab = async (page) => {
    await page.setViewport({ ...phone, deviceScaleFactor: 3, hasTouch: true, isLandscape: true });
    page.on("pageerror", (e) => check(false, "no script error on the page: " + e.message));
    return {
      goto: (url) => page.goto(url, { waitUntil: "load" }),
      run: (fn, ...args) => page.evaluate(fn, ...args),
      click: (x, y) => page.mouse.click(x, y),
      key: (k) => page.keyboard.press(k),
      clickElement: (css) => page.click(css),
      front: () => page.bringToFront(),
      beforeScripts: (fn) => page.evaluateOnNewDocument(fn),
    };
  };
  return {
    first: await tab((await browser.pages())[0] || (await browser.newPage())),
    newTab: async () => tab(await browser.newPage()),
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- WebKit: WebKitWebDriver, plain W3C WebDriver over HTTP --------------------
async function webkit() {
  const port = 4400 + Math.floor(Math.random() * 500);
  const driver = spawn(process.env.WEBKIT_DRIVER || "WebKitWebDriver", [`--port=${port}`], { stdio: "ignore" });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    try {
      if ((await (await fetch(base + "/status")).json()).value.ready) break;
    } catch {
      // not listening yet
    }
    if (i > 100) throw new Error("WebKitWebDriver did not start");
    await sleep(100);
  }
  const call = async (method, path, body) => {
    const r = await fetch(base + path, {
      method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const j = await r.json();
    if (j.value && j.value.error) throw new Error(`${path}: ${j.value.error}: ${j.value.message}`);
    return j.value;
  };
  const binary = process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
  const session = await call("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } } },
  });
  const s = `/session/${session.sessionId}`;
  const run = async (fn, ...args) => call("POST", s + "/execute/sync",
    { script: `return (${fn.toString()}).apply(null, arguments);`, args });
  // The outer window is set; the page's size is what is left inside it.
  const size = async () => {
    await call("POST", s + "/window/rect", phone);
    const inner = await run(() => [innerWidth, innerHeight]);
    await call("POST", s + "/window/rect", { width: 2 * phone.width - inner[0], height: 2 * phone.height - inner[1] });
  };
  await size();
  const pointer = (x, y) => call("POST", s + "/actions", {
    actions: [{
      type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
      actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
        { type: "pointerDown", button: 0 }, { type: "pause", duration: 60 }, { type: "pointerUp", button: 0 }],
    }],
  });
  const keys = { ArrowUp: "\uE013", ArrowDown: "\uE015", Escape: "\uE00C" };
  const tab = (handle) => ({
    goto: async (url) => {
      await call("POST", s + "/window", { handle });
      await call("POST", s + "/url", { url });
    },
    run: async (fn, ...args) => {
      await call("POST", s + "/window", { handle });
      return run(fn, ...args);
    },
    click: async (x, y) => {
      await call("POST", s + "/window", { handle });
      await pointer(x, y);
    },
    key: async (k) => {
      await call("POST", s + "/window", { handle });
      const v = keys[k] || k;
      await call("POST", s + "/actions", {
        actions: [{ type: "key", id: "keys", actions: [{ type: "keyDown", value: v }, { type: "keyUp", value: v }] }],
      });
    },
    clickElement: async (css) => {
      await call("POST", s + "/window", { handle });
      const el = await call("POST", s + "/element", { using: "css selector", value: css });
      await call("POST", `${s}/element/${Object.values(el)[0]}/click`, {});
    },
    front: async () => call("POST", s + "/window", { handle }),
    beforeScripts: null,
  });
  return {
    first: tab(await call("GET", s + "/window")),
    newTab: async () => {
      // A window of its own: a tab behind another one gets no animation frames.
      const w = await call("POST", s + "/window/new", { type: "window" });
      const t = tab(w.handle);
      await t.front();
      await size();
      return t;
    },
    close: async () => {
      await call("DELETE", s).catch(() => {});
      driver.kill();
    },
  };
}

// --- the checks ---------------------------------------------------------------
async function until(tab, what, fn, ms = 20000, ...args) {
  const end = Date.now() + ms;
  for (;;) {
    let v = null;
    try {
      v = await tab.run(fn, ...args);
    } catch {
      // the page is loading
    }
    if (v) return v;
    if (Date.now() > end) throw new Error("gave up waiting: " + what);
    await sleep(100);
  }
}
const started = (tab) => until(tab, "the game starts",
  () => window.pawvale && pawvale.events.includes("started") && pawvale.scene === "Menu", 60000);
async function press(tab, name) {
  const r = await until(tab, name + " on screen", (n) => pawvale.locate(n), 10000, name);
  await tab.click(r.cx, r.cy);
  await sleep(200);
}
const located = (tab, name) => tab.run((n) => !!pawvale.locate(n), name);
const filesOf = (dir) => JSON.parse(/<script id="pawvale-files" type="application\/json">([^<]*)</.exec(
  readFileSync(join(dir, "index.html"), "utf8"))[1]);

async function checks(browser) {
  const tab = browser.first;
  let server = await serveOn(site, 0);
  const url = `http://127.0.0.1:${server.port}/`;
  const b = nextBuild(site, "b");
  try {
    await tab.goto(url);
    await started(tab);
    check(await located(tab, "AgeScreenPanel"), "the page starts with the age question");
    await press(tab, "ConfirmOver13Button");
    await until(tab, "the age question goes", () => !pawvale.locate("AgeScreenPanel"), 5000);
    check(true, "a click answers the age question");
    await until(tab, "the answer is stored", () => pawvale.stored > 0, 10000);
    await press(tab, "StartGameButton");
    await until(tab, "a run starts", () => pawvale.scene === "Game", 10000);
    // A new player's first run opens with its card; a key (a lane key too) goes on.
    await until(tab, "the first run opens with its card", () => !!pawvale.locate("FirstRunOpening"), 5000);
    await sleep(600);
    await tab.key("ArrowDown");
    await until(tab, "a key goes on from the first run's card", () => !pawvale.locate("FirstRunOpening"), 5000);
    await sleep(800);
    const lane = () => tab.run(() => pawvale.dump().objects.find((o) => o.path.split("/").pop() === "Cat").position[1]);
    const before = await lane();
    await tab.key("ArrowUp");
    await sleep(700);
    check((await lane()) === before + 2, "Play starts a run and the Up key moves the cat one lane");

    await tab.goto(url);
    await started(tab);
    await sleep(300);
    check(!(await located(tab, "AgeScreenPanel")), "after a reload the progress is there (IndexedDB)");
    await until(tab, "the service worker is ready", () => navigator.serviceWorker.controller !== null ||
      navigator.serviceWorker.ready.then(() => false), 10000).catch(() => {});

    // A new build on the same address, its files with old modification times.
    await server.stop();
    server = await serveOn(b.dir, new URL(url).port);
    await tab.goto(url);
    await started(tab);
    const version = await tab.run(() => pawvale.version);
    const loaded = await tab.run(() => performance.getEntriesByType("resource")
      .map((e) => new URL(e.name).pathname.slice(1)).filter((n) => /^pawvale\./.test(n)));
    const ofB = new Set([b.files.js, b.files.wasm, b.files.data]);
    check(version === b.files.version && loaded.every((n) => ofB.has(n)),
      `the next visit after a new build runs it, with its own files only (${version}; ${loaded.join(" ")})`);

    // Two tabs: the second offers to play there; taking over stops the first.
    const second = await browser.newTab();
    await second.goto(url);
    await until(second, "the second tab sees the first", () => pawvale.events.includes("elsewhere"), 30000);
    const cover = await second.run(() => document.getElementById("elsewhere-text").textContent);
    check(/open in another tab/.test(cover), "a second tab says the game is open in another tab");
    await second.clickElement("#play-here");
    await started(second).catch(async (e) => {
      console.log("second: " + JSON.stringify(await second.run(() => pawvale.events)));
      console.log("first: " + JSON.stringify(await tab.run(() => [pawvale.events, document.hidden])));
      console.log("locks: " + await tab.run(() => navigator.locks.query().then((q) => JSON.stringify(q))));
      throw e;
    });
    await tab.front();
    const stopped = await until(tab, "the first tab stops", () => pawvale.events.includes("stopped") &&
      document.getElementById("elsewhere-text").textContent, 10000).catch(() => "");
    check(/playing in another tab/.test(stopped), "taking over stops the first tab, which says so");

    if (browser.first.beforeScripts) {
      const third = await browser.newTab();
      await third.beforeScripts(() => Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }));
      // The lock is the second tab's: this one takes it over.
      await third.goto(url);
      await until(third, "the third tab sees the second", () => pawvale.events.includes("elsewhere"), 30000);
      await third.clickElement("#play-here");
      await started(third);
      const told = await third.run(() => document.getElementById("storage-notice").getAttribute("data-text") || "");
      check(told.startsWith("This browser is not keeping your progress: "), "without IndexedDB the player is told: " + told);
    }
  } finally {
    await server.stop();
    rmSync(b.dir, { recursive: true, force: true });
  }
}

const open = engine === "firefox" ? firefox : engine === "webkit" ? webkit : null;
if (!open) {
  console.error("usage: node tests/web/engines.mjs firefox|webkit [SITE_DIR]");
  process.exit(2);
}
// A WebKit session under heavy load has been seen to end with a crash or a
// hang of the page: such a session is tried once more.
for (let attempt = 1; ; attempt++) {
  let browser = null;
  const failedBefore = failures;
  try {
    browser = await open();
    await checks(browser);
    break;
  } catch (e) {
    const retry = engine === "webkit" && attempt === 1 && /crash|hang|session/i.test(String(e));
    if (!retry) {
      check(false, "the checks ran to their end: " + (e && e.stack || e));
      break;
    }
    console.log(`${engine}: the session ended (${e.message}); once more`);
    failures = failedBefore;
  } finally {
    if (browser) await browser.close();
  }
}
console.log(failures ? `${engine}: ${failures} check(s) failed` : `${engine}: all checks passed`);
process.exit(failures ? 1 : 0);
