// The web page in Debian's chromium on a phone held in landscape, played with
// touches as a player would: the age question, a run with a swipe, pause and
// resume, a purchase through the store's stand-in, a reload that keeps the
// treats, export and import of the save file (checked by the native game),
// the privacy page, the "turn your phone" screen, and the same seeded
// scenario script giving the same scene dump here and natively; then the
// checks of page_checks.mjs: compressed serving, a new build reaching a
// returning player, failing storage, two tabs, a hidden page, a notch, the
// page's words and its maskable icon; and the phone layout on three phone
// sizes, every screen (phone_sizes.mjs).
//
//   node tests/web/browser_test.mjs [SITE_DIR]      (default build/web/site)
//
// $PAWVALE is the native game (default build/release/pawvale); screenshots go
// to $PAWVALE_WEB_SHOTS (default build/web/shots).
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, phone, serve } from "./browser.mjs";
import { lookChecks, servingChecks, storageChecks, tabChecks, updateChecks } from "./page_checks.mjs";
import { checkPhoneSizes } from "./phone_sizes.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const site = resolve(process.argv[2] || join(root, "build/web/site"));
const native = process.env.PAWVALE || join(root, "build/release/pawvale");
const shots = process.env.PAWVALE_WEB_SHOTS || join(root, "build/web/shots");
const work = mkdtempSync(join(tmpdir(), "pawvale-web-test-"));
mkdirSync(shots, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- helpers over the page's small API (window.pawvale) ----------------------
const dump = (page) => page.evaluate(() => pawvale.dump());
function object(d, nameOrPath) {
  return d.objects.find((o) => o.path === nameOrPath || o.path.endsWith("/" + nameOrPath) && o.activeInHierarchy)
    || d.objects.find((o) => o.path.split("/").pop() === nameOrPath);
}
async function until(page, what, test, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const d = await dump(page);
    if (test(d)) return d;
    if (Date.now() > end) {
      check(false, what + " (timed out)");
      throw new Error("gave up waiting: " + what);
    }
    await sleep(50);
  }
}
function textOf(d, name) {
  const o = object(d, name);
  return o && o.text ? o.text.text : undefined;
}
async function tap(page, name) {
  const r = await page.evaluate((n) => pawvale.locate(n), name);
  if (!r) throw new Error(name + " is not on screen");
  await page.touchscreen.tap(r.cx, r.cy);
  await sleep(120);
}
async function swipe(page, dy) {
  const vw = phone.width, vh = phone.height;
  const x = vw / 2, y = vh / 2;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 4; i++) {
    await sleep(20);
    await page.touchscreen.touchMove(x, y + (dy * i) / 4);
  }
  await page.touchscreen.touchEnd();
}
async function started(page) {
  await page.waitForFunction(() => window.pawvale && pawvale.events.includes("started"), { timeout: 20000 });
}
async function shot(page, name) {
  await page.screenshot({ path: join(shots, name + ".png") });
}

// --- the run -----------------------------------------------------------------
const server = await serve(site);
const profile = mkdtempSync(join(tmpdir(), "pawvale-profile-"));
const { browser, close } = await launch(profile);
const outside = [];
const storeFailures = [];
async function newPhonePage() {
  const page = await browser.newPage();
  await page.emulate({
    viewport: phone,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
  });
  page.on("request", (r) => {
    const u = new URL(r.url());
    if (!["127.0.0.1", ""].includes(u.hostname) && !["data:", "blob:"].includes(u.protocol)) outside.push(r.url());
  });
  page.on("pageerror", (e) => check(false, "no script error on the page: " + e.message));
  page.on("console", (m) => {
    if (/error/i.test(m.text())) console.log("  page: " + m.text());
    if (/could not store the game/.test(m.text())) storeFailures.push(m.text());
  });
  return page;
}

try {
  const page = await newPhonePage();
  await page.goto(server.url, { waitUntil: "load" });
  await started(page);
  let d = await until(page, "the age question shows", (x) => object(x, "AgeScreenPanel")?.activeInHierarchy);
  check(d.scene === "Menu", "the page opens on the menu");
  await shot(page, "1-age-question");

  const scroll = await page.evaluate(() => ({
    x: scrollX, y: scrollY, w: document.documentElement.scrollWidth, h: document.documentElement.scrollHeight,
    touch: getComputedStyle(document.body).touchAction, over: getComputedStyle(document.body).overscrollBehaviorY,
  }));
  check(scroll.w <= phone.width && scroll.h <= phone.height && scroll.touch === "none" && scroll.over === "none",
    "the page cannot scroll, zoom or pull to refresh");
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { cw: c.clientWidth, ch: c.clientHeight, w: c.width, h: c.height };
  });
  check(canvas.cw === phone.width && canvas.ch === phone.height && canvas.w === phone.width * 3,
    `the canvas fills the screen at the phone's pixel density (${canvas.w}x${canvas.h})`);

  await tap(page, "ConfirmOver13Button");
  d = await until(page, "a tap answers the age question", (x) => !object(x, "AgeScreenPanel")?.activeInHierarchy);
  await sleep(300);
  await shot(page, "2-menu");

  await tap(page, "StartGameButton");
  d = await until(page, "Play starts a run", (x) => x.scene === "Game");
  // A new player's first run opens with the card of the items and the controls; a tap goes on.
  d = await until(page, "the first run opens with its card", (x) => object(x, "Canvas/FirstRunOpening")?.activeInHierarchy);
  check(textOf(d, "Canvas/FirstRunOpening/Card/Controls") === "Swipe up or down to change lanes",
    "the opening tells the controls of a touch screen");
  await sleep(300);
  await shot(page, "3-opening");
  await tap(page, "FirstRunOpening");
  d = await until(page, "a tap closes the opening", (x) => !object(x, "Canvas/FirstRunOpening")?.activeInHierarchy);
  await sleep(600);
  d = await dump(page);
  const lane = object(d, "Cat").position[1];
  check(lane === 0, "the cat starts in the middle lane");
  await swipe(page, -phone.height / 4);
  d = await until(page, "a swipe up moves the cat", (x) => object(x, "Cat").position[1] !== lane, 3000);
  await sleep(300);
  d = await dump(page);
  check(object(d, "Cat").position[1] === lane + 2, "a swipe moves the cat exactly one lane");
  await shot(page, "3-run");
  await page.keyboard.press("ArrowDown");
  d = await until(page, "the Down key moves the cat back", (x) => object(x, "Cat").position[1] === lane, 3000);

  await tap(page, "ButtonPausePlay");
  d = await until(page, "the pause button pauses", (x) => object(x, "Canvas/PauseMenuBG")?.activeInHierarchy);
  const pausedScore = textOf(d, "ScoreText");
  await sleep(500);
  await shot(page, "4-paused");
  await tap(page, "ButtonPausePlay");
  d = await until(page, "the pause button resumes", (x) => !object(x, "Canvas/PauseMenuBG")?.activeInHierarchy);
  // A point every 8 s or so at the start of an easy run.
  d = await until(page, "the score ticks again", (x) => textOf(x, "ScoreText") !== pausedScore, 15000);

  await tap(page, "ButtonPausePlay");
  await until(page, "paused again", (x) => object(x, "Canvas/ButtonMainMenu")?.activeInHierarchy);
  await tap(page, "ButtonMainMenu");
  await until(page, "leaving asks first", (x) => object(x, "GoToMainMenuButton")?.activeInHierarchy);
  await tap(page, "GoToMainMenuButton");
  d = await until(page, "the run can be left for the menu", (x) => x.scene === "Menu");
  await sleep(300);
  const before = Number(textOf(await dump(page), "TreatsAmountInMainMenu"));

  await tap(page, "Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton");
  await until(page, "the treats screen opens", (x) => object(x, "Buy50")?.activeInHierarchy);
  await tap(page, "Buy50");
  await until(page, "the store's stand-in asks", (x) => object(x, "ConfirmPurchaseButton")?.activeInHierarchy);
  await sleep(200);
  await shot(page, "5-store-dialog");
  const storedBefore = await page.evaluate(() => pawvale.stored);
  await tap(page, "ConfirmPurchaseButton");
  await until(page, "the purchase is confirmed", (x) => !object(x, "ConfirmPurchaseButton")?.activeInHierarchy);
  await tap(page, "Canvas/GetMoreTreatsPanel/BackButton");
  d = await until(page, "the purchase adds 50 000 treats",
    (x) => Number(textOf(x, "TreatsAmountInMainMenu")) === before + 50000, 5000);
  await page.waitForFunction((n) => pawvale.stored > n, { timeout: 5000 }, storedBefore);

  await page.reload({ waitUntil: "load" });
  await started(page);
  d = await until(page, "after a reload the treats are still there",
    (x) => x.scene === "Menu" && Number(textOf(x, "TreatsAmountInMainMenu")) === before + 50000);
  check(!object(d, "AgeScreenPanel")?.activeInHierarchy, "after a reload the age question is not asked again");

  // Export: the download is the save file, and the native game takes it.
  const downloads = join(work, "downloads");
  mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await tap(page, "SettingsButton");
  await until(page, "the settings open", (x) => object(x, "ExportProgressButton")?.activeInHierarchy);
  await sleep(200);
  await shot(page, "6-settings");
  await tap(page, "ExportProgressButton");
  const exported = join(downloads, "data");
  for (let i = 0; i < 100 && !existsSync(exported); i++) await sleep(50);
  if (check(existsSync(exported), "Export progress downloads a file named data")) {
    const stored = await page.evaluate(() => Array.from(FS.readFile("/pawvale/data")));
    check(Buffer.compare(readFileSync(exported), Buffer.from(stored)) === 0, "the download holds the save's bytes");
    let ok = true;
    try {
      execFileSync(native, ["save", "check", exported], { stdio: "pipe" });
    } catch (e) {
      ok = false;
      console.log(String(e.stdout) + String(e.stderr));
    }
    check(ok, "the exported file passes `pawvale save check`");
    const shown = JSON.parse(execFileSync(native, ["save", "show", exported]).toString());
    check(shown.treats === before + 50000, "the exported file holds the treats");
  }

  // Import of something that is not a save: refused, nothing changes.
  const junk = join(work, "junk");
  writeFileSync(junk, "not a save file");
  let chooser = page.waitForFileChooser({ timeout: 5000 });
  await tap(page, "ImportProgressButton");
  await (await chooser).accept([junk]);
  d = await until(page, "a file that is no save is refused",
    (x) => /nothing was changed/.test(textOf(x, "TransferStatus") || ""), 5000);
  await shot(page, "7-import-refused");

  // Import of a save made by the desktop game.
  const desktopDir = join(work, "desktop");
  mkdirSync(desktopDir);
  const script = join(work, "desktop.pvs");
  writeFileSync(script, [
    "scene Menu", "frames 1", "press ConfirmOver13Button", "frames 1",
    "press Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton", "frames 1",
    "press Buy300", "frames 1", "store approve", "frames 3", "press Buy300", "frames 1", "store approve", "frames 3",
    "expect TreatsAmountInMainMenu text 600000", "press Canvas/GetMoreTreatsPanel/BackButton", "frames 1",
    "press StartGameButton", "scene Game", "wait 2", "key pause", "frames 2", "press ButtonMainMenu", "frames 2",
    "press GoToMainMenuButton", "scene Menu", "frames 1", "",
  ].join("\n"));
  execFileSync(native, ["--headless", "--data-dir", desktopDir, "--script", script], { stdio: "inherit", env: { ...process.env, DISPLAY: "" } });
  chooser = page.waitForFileChooser({ timeout: 5000 });
  await tap(page, "ImportProgressButton");
  const reloaded = page.waitForNavigation({ waitUntil: "load", timeout: 10000 });
  await (await chooser).accept([join(desktopDir, "data")]);
  await reloaded;
  await started(page);
  d = await until(page, "a save made by the desktop game imports and shows its treats",
    (x) => x.scene === "Menu" && Number(textOf(x, "TreatsAmountInMainMenu")) >= 600000);
  const files = await page.evaluate(() => FS.readdir("/pawvale"));
  check(files.some((f) => /^data\.before-import-\d{8}-\d{6}/.test(f)), "the replaced save is kept aside: " + files.join(" "));
  const importedBytes = await page.evaluate(() => Array.from(FS.readFile("/pawvale/data")));
  check(Buffer.compare(readFileSync(join(desktopDir, "data")), Buffer.from(importedBytes)) === 0,
    "the imported save is the desktop's file, byte for byte");
  await shot(page, "8-imported");

  await tap(page, "SettingsButton");
  await until(page, "the settings open again", (x) => object(x, "ViewPrivacyPolicyButton")?.activeInHierarchy);
  // The privacy statement: shown in the game, the same in the window and the page.
  await tap(page, "ViewPrivacyPolicyButton");
  d = await until(page, "the privacy statement shows", (x) => object(x, "PrivacyText")?.activeInHierarchy);
  check((textOf(d, "PrivacyText") || "").length > 100, "the privacy statement has its text");
  await shot(page, "9a-privacy");
  await tap(page, "PrivacyBackButton");
  await until(page, "back from the privacy statement", (x) => object(x, "ResetProgressButton")?.activeInHierarchy);
  await page.bringToFront();
  await sleep(200);

  // Held upright: the game covers itself and pauses.
  await page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: false });
  await sleep(400);
  check(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display === "flex"),
    "a phone held upright shows the \"turn your phone\" screen");
  await shot(page, "9-portrait");
  await page.setViewport(phone);
  await sleep(400);
  check(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display === "none"),
    "turned back, the game shows again");

  // Offline: the service worker keeps this build's page and the files it names.
  const built = JSON.parse(/<script id="pawvale-files" type="application\/json">([^<]*)</.exec(
    readFileSync(join(site, "index.html"), "utf8"))[1]);
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const files = [];
    for (const n of await caches.keys()) for (const k of await (await caches.open(n)).keys()) files.push(new URL(k.url).pathname);
    return files;
  });
  check([built.js, built.wasm, built.data].every((f) => cached.includes("/" + f)) && cached.includes("/"),
    "the service worker keeps the page and this build's files: " + cached.join(" "));

  // Resetting progress closes the game; played again, it starts afresh.
  if (!(await page.evaluate(() => pawvale.locate("ResetProgressButton")))) await tap(page, "SettingsButton");
  await until(page, "the settings open for a reset", (x) => object(x, "ResetProgressButton")?.activeInHierarchy);
  await tap(page, "ResetProgressButton");
  await until(page, "the reset asks first", (x) => object(x, "ConfirmResetButton")?.activeInHierarchy);
  await tap(page, "ConfirmResetButton");
  await page.waitForFunction(() => getComputedStyle(document.getElementById("closed")).display === "flex", { timeout: 5000 });
  await page.waitForFunction(() => !Module.pvStorage.busy, { timeout: 5000 });
  await shot(page, "10-closed");
  const again = page.waitForNavigation({ waitUntil: "load" });
  await page.tap("#again");
  await again;
  await started(page);
  d = await until(page, "after a reset the game starts afresh",
    (x) => object(x, "AgeScreenPanel")?.activeInHierarchy && Number(textOf(x, "TreatsAmountInMainMenu")) === 0);

  // A desktop browser: the mouse clicks as in the window.
  await page.close();
  const desk = await browser.newPage();
  await desk.setViewport({ width: 1280, height: 720 });
  await desk.goto(server.url, { waitUntil: "load" });
  await started(desk);
  await until(desk, "the desktop page asks the age question", (x) => object(x, "AgeScreenPanel")?.activeInHierarchy);
  const yes = await desk.evaluate(() => pawvale.locate("ConfirmOver13Button"));
  await desk.mouse.click(yes.cx, yes.cy);
  await until(desk, "a mouse click answers it", (x) => !object(x, "AgeScreenPanel")?.activeInHierarchy);
  await shot(desk, "11-desktop-menu");
  await desk.close();

  // The same seeded scenario script in the page and natively.
  // Each script gets a fresh page, as each native run gets a fresh process.
  const parity = await newPhonePage();
  for (const name of ["world_lanes", "run_pause_and_resume", "menu_shop_purchases", "web_parity"]) {
    await parity.goto(server.url + "?scenario", { waitUntil: "load" });
    await parity.waitForFunction(() => window.pawvale && pawvale.ready, { timeout: 20000 });
    const file = existsSync(join(root, "tests/scenarios", name + ".pvs"))
      ? join(root, "tests/scenarios", name + ".pvs") : join(root, "tests/web", name + ".pvs");
    const text = readFileSync(file, "utf8");
    const web = await parity.evaluate((t) => pawvale.runScenario(t, 1, "2026-06-01T12:00:00"), text);
    const dir = join(work, "native-" + name);
    mkdirSync(dir);
    const out = join(work, name + ".json");
    execFileSync(native, ["--headless", "--seed", "1", "--clock", "2026-06-01T12:00:00", "--data-dir", dir,
      "--script", file, "--dump", out], { stdio: "pipe", env: { ...process.env, DISPLAY: "" } });
    const mine = readFileSync(out, "utf8");
    check(web.status === "finished", `${name}: the script passes in the page (${web.status} ${web.why || ""})`);
    if (!check(web.dump === mine, `${name}: the page's scene dump is the native one, byte for byte`)) {
      writeFileSync(join(shots, name + ".web.json"), web.dump || "");
      writeFileSync(join(shots, name + ".native.json"), mine);
    }
  }
  await parity.close();

  await servingChecks(site, check);
  await updateChecks(browser, site, check, shot);
  await storageChecks(browser, server.url, check, shot, work);
  await tabChecks(browser, server.url, check, shot);
  await lookChecks(browser, server.url, check);

  // Three phones, every screen: touch areas and text sizes as the page measures them.
  await checkPhoneSizes({ browser, url: server.url, check, shots });
  check(storeFailures.length === 0, "every copy of the game to the browser's storage succeeded");
  check(outside.length === 0, "nothing but 127.0.0.1 was asked for" + (outside.length ? ": " + outside.join(" ") : ""));
} catch (e) {
  check(false, "the test ran to its end: " + (e && e.stack || e));
} finally {
  await close();
  server.stop();
  rmSync(profile, { recursive: true, force: true });
  rmSync(work, { recursive: true, force: true });
}
console.log(failures ? `${failures} check(s) failed` : "all checks passed");
process.exit(failures ? 1 : 0);
