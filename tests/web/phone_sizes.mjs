// The page on three phones held in landscape (667×375, 844×390 and 932×430
// CSS px at density 3), played with touches through every screen a new
// player reaches: on each screen the page's own measurement (pawvale.layout)
// must find every control answering a finger over at least 44×44 CSS px and
// no text under 12 CSS px. A tap just beside a small check box reaches it.
// Screenshots of every screen at 667×375 go to the shots folder.
import { join } from "node:path";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const phoneSizes = [
  { width: 667, height: 375 },
  { width: 844, height: 390 },
  { width: 932, height: 430 },
];

export async function checkPhoneSizes({ browser, url, check, shots }) {
  for (const size of phoneSizes) {
    const name = `${size.width}x${size.height}`;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      await page.emulate({
        viewport: { ...size, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
        userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
      });
      page.on("pageerror", (e) => check(false, `${name}: no script error on the page: ${e.message}`));
      await page.goto(url, { waitUntil: "load" });
      await page.waitForFunction(() => window.pawvale && pawvale.events.includes("started"), { timeout: 20000 });
      await walk(page, name, size.width === 667 ? shots : null, check);
    } catch (e) {
      check(false, `${name}: the walk through every screen ran to its end: ${(e && e.stack) || e}`);
    } finally {
      await context.close();
    }
  }
}

async function walk(page, name, shots, check) {
  const dump = () => page.evaluate(() => pawvale.dump());
  const shown = (d, n) => d.objects.some((o) => (o.path === n || o.path.endsWith("/" + n)) && o.activeInHierarchy);
  async function until(what, test, ms = 10000) {
    const end = Date.now() + ms;
    for (;;) {
      if (test(await dump())) return;
      if (Date.now() > end) throw new Error(`${name}: gave up waiting: ${what}`);
      await sleep(50);
    }
  }
  async function tap(n) {
    const r = await page.evaluate((x) => pawvale.locate(x), n);
    if (!r) throw new Error(`${name}: ${n} is not on screen`);
    await page.touchscreen.tap(r.cx, r.cy);
    await sleep(150);
  }
  // Taps `n` and waits for `next` to show.
  async function go(n, next) {
    await tap(n);
    await until(`${next} after ${n}`, (d) => shown(d, next));
  }
  // `tapAnywhere`: a card that a tap anywhere closes has no controls of its own.
  async function measure(screen, tapAnywhere = false) {
    await sleep(400);  // screens fade in
    const l = await page.evaluate(() => pawvale.layout());
    const small = l.controls.filter((c) => Math.min(c.w, c.h) < 43.5)
      .map((c) => `${c.path.split("/").slice(-2).join("/")} ${c.w.toFixed(1)}x${c.h.toFixed(1)}`);
    const tiny = l.texts.filter((t) => t.size < 11.5)
      .map((t) => `${t.path.split("/").slice(-2).join("/")} ${t.size.toFixed(1)}`);
    check(l.phone && (tapAnywhere || l.controls.length > 0) && small.length === 0 && tiny.length === 0,
      `${name}: ${screen}: ${l.controls.length} controls answer over 44 CSS px or more, ${l.texts.length} texts ` +
      `are 12 CSS px or more` + (l.phone ? "" : " (no phone layout)") +
      (small.length ? "; small: " + small.join(", ") : "") + (tiny.length ? "; tiny: " + tiny.join(", ") : ""));
    if (shots) await page.screenshot({ path: join(shots, `phone-${name}-${screen}.png`) });
    return l;
  }

  await until("the age question", (d) => shown(d, "AgeScreenPanel"));
  await measure("age-question");
  await tap("ConfirmOver13Button");
  await until("the home screen", (d) => !shown(d, "AgeScreenPanel"));
  await measure("first-home");

  // A first run, paused and left: every screen of the pause menu.
  await tap("StartGameButton");
  await until("a run", (d) => d.scene === "Game");
  // A new player's first run opens with its card; a tap (once Play's has settled) goes on.
  await until("the first run's card", (d) => shown(d, "FirstRunOpening"));
  await measure("first-run-opening", true);
  await tap("FirstRunOpening");
  await until("the run after the card", (d) => !shown(d, "FirstRunOpening"));
  await sleep(800);
  await measure("run");
  await go("ButtonPausePlay", "Canvas/PauseMenuBG");
  await measure("pause-pictures");
  await go("SwitchLegendType", "LegendScrollviewVerbose");
  await measure("pause-details");
  await go("Canvas/LegendScrollviewVerbose/NextPageButton", "LegendScrollviewVerbose");
  await measure("pause-details-2");
  await go("ButtonSettings", "EnableForSettingsMenuButton");
  await measure("pause-settings");
  await tap("EnableForSettingsMenuButton");
  await go("ButtonMainMenu", "GoToMainMenuButton");
  await measure("leave-question");
  await tap("GoToMainMenuButton");
  await until("the menu again", (d) => d.scene === "Menu" && shown(d, "SettingsButton"));
  await measure("home");

  await go("ShopButton", "ShopPanel");
  await measure("shop-skins");
  await go("SetScreenBGsButton", "BackgroundsTab");
  await measure("shop-backgrounds");
  await go("SetScreenPickupsButton", "UpgradesTab");
  await measure("shop-upgrades");
  await go("NextRowsButton", "Pickup1");
  await measure("shop-upgrades-more");
  await tap("Canvas/ShopPanel/SetScreenHomeButton");

  await go("SettingsButton", "SettingsPanel");
  const settings = await measure("settings");
  // A tap just under the sound effects' box, outside it but in its touch area, reaches it.
  const box = await page.evaluate(() => pawvale.locate("SoundFXToggle"));
  const area = settings.controls.find((c) => c.path.endsWith("/SoundFXToggle"));
  const canvas = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  const below = (box.y + box.h + canvas.y + area.y + area.h) / 2;
  const before = (await dump()).objects.find((o) => o.path.endsWith("/SoundFXToggle")).toggle.isOn;
  check(area && below > box.y + box.h + 2, `${name}: the sound effects answer a finger under their box ` +
    `(box ${box.h.toFixed(1)} CSS px high, touch area ${area ? area.h.toFixed(1) : "?"})`);
  await page.touchscreen.tap(box.cx, below);
  await until("a tap beside the box toggles it",
    (d) => d.objects.find((o) => o.path.endsWith("/SoundFXToggle")).toggle.isOn !== before, 3000);
  await page.touchscreen.tap(box.cx, below);
  await until("a second tap toggles it back",
    (d) => d.objects.find((o) => o.path.endsWith("/SoundFXToggle")).toggle.isOn === before, 3000);
  // The open list's rows.
  await tap("SpawnModeDropdown");
  const list = await measure("settings-open-list");
  const row = list.controls.find((c) => c.path.endsWith("SpawnModeDropdown#0"));
  if (row) await page.touchscreen.tap(canvas.x + row.x + row.w / 2, canvas.y + row.y + row.h / 2);
  await sleep(200);
  await go("KeysAndTextButton", "KeysAndTextPanel");
  const keys = await dump();
  check(!shown(keys, "KeysCard") && !shown(keys, "MenuKeys"),
    `${name}: on a touch-only phone "Keys and text" says nothing of keys and pads`);
  await measure("keys-and-text");
  await go("KeysBackButton", "SettingsPanel");
  await go("ViewPrivacyPolicyButton", "PrivacyPanel");
  await measure("privacy");
  await tap("PrivacyPageButton");
  await measure("privacy-more");
  await go("PrivacyBackButton", "SettingsPanel");
  await go("ResetProgressButton", "ConfirmResetButton");
  await measure("reset-question");
  await tap("CancelResetButton");
  await tap("Canvas/SettingsPanel/SetScreenHomeButton");

  await go("CreditsButton", "CreditsPanel");
  await measure("credits");
  await tap("Canvas/CreditsPanel/SetScreenHomeButton");
  await go("RecordsButton", "RecordsPanel");
  await measure("records");
  await tap("RecordsBackButton");

  await go("Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton", "Buy50");
  await measure("get-more-treats");
  await go("Buy50", "ConfirmPurchaseButton");
  const dialog = await dump();
  check(!JSON.stringify(dialog).includes("your computer"), `${name}: the store's stand-in says nothing of a computer`);
  await measure("store-question");
  await tap("CancelPurchaseButton");
  await tap("Canvas/GetMoreTreatsPanel/BackButton");
}
