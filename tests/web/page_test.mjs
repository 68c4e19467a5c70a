// The browser build's page as players meet it, in a headless Chromium served from a local
// port (each group below prints one line when it passes):
// - a desktop player: the splash and the prologue; in level 1 a click fires the egg's weapon
//   and starts the sound, silent until then; the gold the bot wins is there after a reload;
// - a phone (390 x 844 CSS pixels at 3 device pixels each): upright it shows the hint to turn
//   it and the battle waits; turned, the canvas draws at the phone's pixel density and a tap on
//   the pause button opens the pause dialog (and, as the first tap, takes the whole screen);
// - two tabs of one browser: the second says the game is open in the other one and starts only
//   when that one is closed, with the progress the first one made; where the browser has no
//   locks, a stale tab that plays on saves nothing over the other tab's newer progress;
// - what goes wrong shows on the page: a bad option, a quote left open, a failed download,
//   a refused storage (the game plays on, saying that progress will not be kept); a value
//   in quotes is one option;
// - installed and offline: the page can be installed; after one load (each game file
//   downloaded once, at most 8 MB on the wire) the page starts with the server gone; an
//   updated build replaces the cache and nothing of the old one is left.
// Screenshots of each step land in SCREENSHOT_FOLDER. Fails on any console error.
//
// Usage: node page_test.mjs PAGE_FOLDER SCREENSHOT_FOLDER  (the folder holding index.html)
// Chromium is the one on PATH, or the one CHROMIUM names. PAGE_TEST_ONLY=GROUP runs one group
// (desktopPlayer, phonePlayer, twoTabs, staleTab, failures, offline).

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";

const folder = path.resolve(process.argv[2] ?? ".");
const shots = path.resolve(process.argv[3] ?? path.join(folder, "..", "screenshots"));
const designWidth = 1136;
const designHeight = 640;
// Where SDL keeps the program's preferences in the page's file system.
const profilePath = "/libsdl/nestguard/nestguard/profile.json";
// The battle's pause button, in design points (origin bottom left).
const pauseButton = { x: 43, y: 597 };
// The largest canvas the program draws (BrowserRunner::kMaxBackingStore).
const maxBackingStore = { width: 2 * designWidth, height: 2 * designHeight };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString().trim();
}

function fail(message) {
  throw new Error(message);
}

// The page's console: the game's event-log lines, parsed, and every error.
class PageWatch {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.errors = [];
    this.allowedErrors = [];
    page.on("console", (message) => {
      const text = message.text();
      if (message.type() === "error" && !this.allowedErrors.some((e) => text.includes(e))) {
        this.errors.push(text);
      }
      if (text.startsWith("{\"event\"")) this.events.push(JSON.parse(text));
    });
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  clear() {
    this.events = [];
  }

  check() {
    if (this.errors.length > 0) fail(`console error: ${this.errors[0]}`);
  }

  async waitFor(what, predicate, seconds) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const found = this.events.find(predicate);
      if (found) return found;
      if (this.errors.length > 0) fail(`console error while waiting for ${what}: ${this.errors[0]}`);
      if (Date.now() > deadline) {
        fail(`no ${what} within ${seconds} s; last events: ${JSON.stringify(this.events.slice(-5))}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async open(base, args) {
    this.clear();
    const query = args ? `?args=${encodeURIComponent(args)}` : "";
    await this.page.goto(`${base}/index.html${query}`);
  }
}

// Where design point (x, y) (origin bottom left) is on the page's letterboxed canvas.
async function designPointOnPage(page, x, y) {
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + (x / designWidth) * box.width,
           y: box.y + (1 - y / designHeight) * box.height };
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

// The panel the page shows its messages in, once it is visible: its whole text.
async function pageMessage(page, selector = "#message") {
  await page.locator(selector).waitFor({ state: "visible", timeout: 60000 });
  return page.locator(selector).innerText();
}

// The canvas's pixel size and its size on the page (CSS pixels).
async function canvasSize(page) {
  return page.evaluate(() => {
    const element = document.getElementById("canvas");
    const box = element.getBoundingClientRect();
    return { width: element.width, height: element.height, cssWidth: box.width,
             cssHeight: box.height };
  });
}

async function savedProfile(page) {
  return page.evaluate((file) => JSON.parse(FS.readFile(file, { encoding: "utf8" })), profilePath);
}

// The profile's copy into the page's storage has finished.
async function profileStored(page) {
  await page.waitForFunction(() => (Module.nestguardStorage.copies ?? 0) > 0 &&
                                   !Module.nestguardStorage.running, null, { timeout: 10000 });
}

async function desktopPlayer(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const watch = new PageWatch(page);

  // A fresh player: the splash, then the prologue battle.
  await watch.open(base, "");
  await watch.waitFor("splash", (e) => e.event === "scene" && e.name === "LoadingScene", 60);
  await page.waitForTimeout(300);
  await shot(page, "splash");
  await watch.waitFor("battle", (e) => e.event === "scene" && e.name === "GameScene", 30);
  await page.waitForTimeout(1500);
  await shot(page, "prologue");
  const drawn = await canvasSize(page);
  if (drawn.width !== Math.round(drawn.cssWidth) || drawn.height !== Math.round(drawn.cssHeight)) {
    fail(`at a pixel ratio of 1 the canvas draws ${drawn.width} x ${drawn.height} pixels for ` +
         `${drawn.cssWidth} x ${drawn.cssHeight} on the page`);
  }

  // Level 1: a click on the field makes the egg fire (its weapon's sound is logged).
  await watch.open(base, "--level 1");
  await watch.waitFor("level 1", (e) => e.event === "battle_start" && e.level === 1, 60);
  await page.waitForTimeout(2500);
  if (watch.events.some((e) => e.event === "sound" && e.name === "0.ogg")) {
    fail("the egg fired before the click");
  }
  if (await page.evaluate(() => Module.SDL2?.audioContext !== undefined)) {
    fail("the sound started before the first touch");
  }
  const field = await designPointOnPage(page, 700, 500);
  await page.mouse.click(field.x, field.y);
  await watch.waitFor("shot", (e) => e.event === "sound" && e.name === "0.ogg", 5);
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === "running", null,
                             { timeout: 5000 });
  if (await page.evaluate(() => document.fullscreenElement !== null)) {
    fail("a mouse click took the page to fullscreen");
  }
  await page.waitForTimeout(150);
  await shot(page, "level1-fired");

  // The bot wins level 1; the gold it earned is saved, and still there after a reload.
  await watch.open(base, "--level 1 --autoplay --seed 1");
  const credit = await watch.waitFor("gold credited",
                                     (e) => e.event === "profile" && e.key === "gold", 90);
  await watch.waitFor("win dialog", (e) => e.event === "dialog", 10);
  await shot(page, "level1-won");
  await profileStored(page);
  await watch.open(base, "");
  await watch.waitFor("splash after the reload", (e) => e.event === "scene", 60);
  const saved = await savedProfile(page);
  if (saved.gold !== credit.value) {
    fail(`after the reload the profile holds gold ${saved.gold}, not ${credit.value}`);
  }
  watch.check();
  await context.close();
  console.log(`page_test: splash, battle, a fired shot and gold ${saved.gold} kept across a reload`);
}

async function phonePlayer(browser, base) {
  const pixelRatio = 3;
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: pixelRatio, isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const watch = new PageWatch(page);

  // Upright: the hint, and the battle waits for the phone to turn.
  await watch.open(base, "--level 1");
  const hint = await pageMessage(page, "#turn");
  if (!hint.includes("Turn your phone")) fail(`the upright phone shows "${hint}"`);
  await page.waitForFunction(() => Module.calledRun === true, null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  await shot(page, "phone-upright");
  if (watch.events.some((e) => e.event === "battle_start")) {
    fail("the battle started on a phone held upright");
  }

  // Turned: the hint goes, the battle starts, the canvas has the phone's pixels.
  await page.setViewportSize({ width: 844, height: 390 });
  await watch.waitFor("level 1 on the turned phone",
                      (e) => e.event === "battle_start" && e.level === 1, 30);
  if (await page.locator("#turn").isVisible()) fail("the hint stays on the turned phone");
  await page.waitForFunction(() => canvas.width > 1136, null, { timeout: 5000 });
  const drawn = await canvasSize(page);
  const wanted = { width: Math.round(drawn.cssWidth * pixelRatio),
                   height: Math.round(drawn.cssHeight * pixelRatio) };
  if (wanted.width > maxBackingStore.width) fail(`the test's phone needs no cap: ${wanted.width}`);
  if (drawn.width !== wanted.width || drawn.height !== wanted.height) {
    fail(`the canvas draws ${drawn.width} x ${drawn.height} pixels for ` +
         `${drawn.cssWidth} x ${drawn.cssHeight} CSS pixels at a ratio of ${pixelRatio}`);
  }
  await page.waitForTimeout(1500);
  await shot(page, "phone-landscape");

  // A tap on the pause button opens the pause dialog (a miss would fire instead).
  const pause = await designPointOnPage(page, pauseButton.x, pauseButton.y);
  await page.touchscreen.tap(pause.x, pause.y);
  await watch.waitFor("pause dialog", (e) => e.event === "dialog" && e.type === "pause", 10);
  // That first tap asked for the whole screen.
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement, null,
                             { timeout: 5000 });
  await page.waitForTimeout(500);
  await shot(page, "phone-paused");

  // Upright again: the hint is back. Turned on a smaller screen, in fullscreen now, the
  // canvas follows: 639 x 360 CSS pixels.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.locator("#turn").waitFor({ state: "visible", timeout: 5000 });
  await page.setViewportSize({ width: 740, height: 360 });
  await page.waitForFunction((ratio) => canvas.width === 639 * ratio &&
                                        canvas.height === 360 * ratio, pixelRatio,
                             { timeout: 5000 });
  watch.check();
  await context.close();
  console.log(`page_test: a phone upright shows the hint; turned, it draws ${drawn.width} x ` +
              `${drawn.height} pixels and a tap pauses the battle`);
}

async function twoTabs(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const first = await context.newPage();
  const firstWatch = new PageWatch(first);
  await firstWatch.open(base, "--level 1 --autoplay --seed 1");
  const credit = await firstWatch.waitFor("gold credited in the first tab",
                                          (e) => e.event === "profile" && e.key === "gold", 90);
  await profileStored(first);

  // The second tab waits while the first one plays: it starts no game of its own.
  const second = await context.newPage();
  const secondWatch = new PageWatch(second);
  await secondWatch.open(base, "");
  const waiting = await pageMessage(second);
  if (!waiting.includes("open in another tab")) fail(`the second tab says "${waiting}"`);
  await shot(second, "second-tab");
  if (await second.evaluate(() => typeof Module.callMain === "function")) {
    fail("the second tab started the game while the first one plays");
  }

  // Once the first tab is closed the second one plays, with the first one's progress.
  await first.close();
  await secondWatch.waitFor("the second tab's game", (e) => e.event === "scene", 60);
  if (await second.locator("#message").isVisible()) fail("the second tab still says it waits");
  const saved = await savedProfile(second);
  if (saved.gold !== credit.value) {
    fail(`the second tab starts with gold ${saved.gold}, not the first tab's ${credit.value}`);
  }
  secondWatch.check();
  firstWatch.check();
  await context.close();
  console.log(`page_test: a second tab waits for the first and starts with its gold ${saved.gold}`);
}

// Two tabs where the browser has no locks: the old fault, a tab opened before another one made
// progress, playing on and writing its older profile over the newer one, cannot come back.
async function staleTab(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(() => { delete Navigator.prototype.locks; });
  const stale = await context.newPage();
  const staleWatch = new PageWatch(stale);
  await staleWatch.open(base, "--level 2 --autoplay --seed 1");
  await staleWatch.waitFor("the stale tab's battle", (e) => e.event === "battle_start", 60);
  const notice = await pageMessage(stale, "#notice");
  if (!notice.includes("play in one tab at a time")) fail(`with no locks the page says "${notice}"`);
  await stale.evaluate(() => Module.pauseMainLoop());

  // The other tab wins level 1 and saves it.
  const fresh = await context.newPage();
  const freshWatch = new PageWatch(fresh);
  await freshWatch.open(base, "--level 1 --autoplay --seed 1");
  await freshWatch.waitFor("gold credited in the other tab",
                           (e) => e.event === "profile" && e.key === "gold", 90);
  await freshWatch.waitFor("the other tab's win", (e) => e.event === "dialog", 10);
  await profileStored(fresh);
  const newer = await savedProfile(fresh);
  await fresh.close();

  // The stale tab plays on and wins with its own, older profile: it saves none of it.
  await stale.evaluate(() => Module.resumeMainLoop());
  await staleWatch.waitFor("gold credited in the stale tab",
                           (e) => e.event === "profile" && e.key === "gold", 90);
  const overtaken = await pageMessage(stale);
  if (!overtaken.includes("played in another tab")) fail(`the stale tab says "${overtaken}"`);
  await shot(stale, "stale-tab");
  const older = await savedProfile(stale);
  if (JSON.stringify(older) === JSON.stringify(newer)) {
    fail("the two tabs made the same progress: the test cannot tell whose is kept");
  }
  await stale.close();

  const later = await context.newPage();
  const laterWatch = new PageWatch(later);
  await laterWatch.open(base, "");
  await laterWatch.waitFor("a later tab's game", (e) => e.event === "scene", 60);
  const kept = await savedProfile(later);
  if (JSON.stringify(kept) !== JSON.stringify(newer)) {
    fail(`the stale tab wrote over the newer progress: ${JSON.stringify(kept)}, not ` +
         `${JSON.stringify(newer)}`);
  }
  staleWatch.check();
  freshWatch.check();
  laterWatch.check();
  await context.close();
  console.log(`page_test: with no locks a stale tab saves nothing over the newer gold ${kept.gold}`);
}

// What goes wrong before or while the game starts, as the page shows it.
async function failures(browser, base) {
  const badOptions = [
    { args: "--level 999", shows: "--level wants 0 (endless), 1 to 60 or 500" },
    { args: "--clock \"2026-12-25 10:00:00", shows: "a quote (\") is not closed" },
    { args: "--clock 2026-12-25 10:00:00", shows: "--clock wants a local time" },
  ];
  for (const { args, shows } of badOptions) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const watch = new PageWatch(page);
    await watch.open(base, args);
    const message = await pageMessage(page);
    if (!message.includes("could not start") || !message.includes(shows)) {
      fail(`with ${args} the page says "${message}", not "${shows}"`);
    }
    watch.check();
    if (args === badOptions[0].args) await shot(page, "bad-option");
    await context.close();
  }

  // Asked for its options, the program prints them and ends: the page shows what it printed.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const watch = new PageWatch(page);
    await watch.open(base, "--help");
    const message = await pageMessage(page);
    if (!message.includes("options") || !message.includes("--headless")) {
      fail(`with --help the page says "${message}", not the options`);
    }
    watch.check();
    await context.close();
  }

  // A value in quotes is one option.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const watch = new PageWatch(page);
    await watch.open(base, "--clock \"2026-12-25 10:00:00\" --level 1");
    await watch.waitFor("level 1 at a set time", (e) => e.event === "battle_start", 60);
    watch.check();
    await context.close();
  }

  // A download that fails.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.route("**/index.data", (route) => route.abort("connectionrefused"));
    const page = await context.newPage();
    const watch = new PageWatch(page);
    watch.allowedErrors.push("net::ERR_CONNECTION_REFUSED");
    await watch.open(base, "");
    const message = await pageMessage(page);
    if (!message.includes("could not be downloaded") || !message.includes("index.data")) {
      fail(`with no game data the page says "${message}"`);
    }
    await shot(page, "download-failed");
    await context.close();
  }

  // A browser that refuses the page its storage: the game plays on and says so.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(() => {
      const refusing = { open() { throw new DOMException("storage is off", "SecurityError"); } };
      Object.defineProperty(window, "indexedDB", { value: refusing, configurable: true });
    });
    const page = await context.newPage();
    const watch = new PageWatch(page);
    watch.allowedErrors.push("storage is off");
    await watch.open(base, "--level 1");
    const notice = await pageMessage(page, "#notice");
    if (!notice.includes("progress will not be kept")) fail(`with no storage the page says "${notice}"`);
    await watch.waitFor("level 1 without storage", (e) => e.event === "battle_start", 60);
    await page.waitForTimeout(1000);
    await shot(page, "storage-refused");
    watch.check();
    await context.close();
  }
  console.log("page_test: bad options, a failed download and refused storage show on the page; " +
              "a quoted value is one option");
}

// The page's own copy served from its own port: a new origin, with nothing kept yet.
async function servedCopy() {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "nestguard-page-"));
  fs.cpSync(folder, copy, { recursive: true });
  const server = await serve(copy);
  const requests = [];
  server.on("request", (request) => requests.push(new URL(request.url, "http://x").pathname));
  return { copy, server, requests, base: `http://127.0.0.1:${server.address().port}` };
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// A new build in the copy: another build id in the page and its worker (served uncompressed).
function updateBuild(copy, id) {
  for (const name of ["index.html", "sw.js"]) {
    const file = path.join(copy, name);
    const text = fs.readFileSync(file, "utf8");
    fs.writeFileSync(file, text.replace(/nestguard-[0-9a-f]{16}|"[0-9a-f]{16}"/g,
                                        (found) => found.replace(/[0-9a-f]{16}/, id)));
    for (const suffix of [".br", ".gz"]) fs.rmSync(file + suffix, { force: true });
  }
}

// Waits until the page's origin keeps exactly the caches `names`.
async function waitForCaches(page, names, seconds) {
  const deadline = Date.now() + seconds * 1000;
  let kept = [];
  while (Date.now() < deadline) {
    kept = await page.evaluate(() => caches.keys());
    if (JSON.stringify(kept) === JSON.stringify(names)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  fail(`the page keeps the caches ${JSON.stringify(kept)}, not ${JSON.stringify(names)}`);
}

async function offline(browser) {
  const served = await servedCopy();
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const watch = new PageWatch(page);
  try {
    await watch.open(served.base, "--level 1");
    await watch.waitFor("level 1", (e) => e.event === "battle_start", 60);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 30000 });
    for (const name of ["/index.js", "/index.wasm", "/index.data"]) {
      const times = served.requests.filter((request) => request === name).length;
      if (times !== 1) fail(`the first load asked for ${name} ${times} times`);
    }
    const onTheWire = served.server.bytesSent();
    if (onTheWire > 8e6) fail(`the first load took ${onTheWire} bytes on the wire`);
    // What Chromium asks of a page before it offers to install it (the test's browser
    // context is an incognito one, which installs nothing, whatever the page).
    const cdp = await context.newCDPSession(page);
    const installabilityErrors = (await cdp.send("Page.getInstallabilityErrors"))
      .installabilityErrors.filter((error) => error.errorId !== "in-incognito");
    if (installabilityErrors.length > 0) {
      fail(`the page cannot be installed: ${JSON.stringify(installabilityErrors)}`);
    }
    const { errors: manifestErrors } = await cdp.send("Page.getAppManifest");
    if (manifestErrors.length > 0) fail(`the manifest has faults: ${JSON.stringify(manifestErrors)}`);

    // Updated: the next load takes the new build, and the old build's cache is gone.
    updateBuild(served.copy, "0123456789abcdef");
    await watch.open(served.base, "--level 1");
    await waitForCaches(page, ["nestguard-0123456789abcdef"], 30);
    await watch.open(served.base, "--level 1");
    await watch.waitFor("level 1 of the new build", (e) => e.event === "battle_start", 60);
    if (await page.evaluate(() => buildId) !== "0123456789abcdef") fail("the new build did not load");

    // With the server gone the page starts all the same.
    await stop(served.server);
    await watch.open(served.base, "--level 1");
    await watch.waitFor("level 1 offline", (e) => e.event === "battle_start", 60);
    await page.waitForTimeout(1000);
    await shot(page, "offline");
    watch.check();
  } finally {
    await context.close();
    if (served.server.listening) await stop(served.server);
    fs.rmSync(served.copy, { recursive: true, force: true });
  }
  console.log("page_test: installable; after one load (each game file asked for once, " +
              "within 8 MB) an updated build replaces the cache and the page starts offline");
}

const server = await serve(folder);
const base = `http://127.0.0.1:${server.address().port}`;
fs.mkdirSync(shots, { recursive: true });
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--disable-quic", "--use-angle=swiftshader",
         "--enable-unsafe-swiftshader"],
});
try {
  const only = process.env.PAGE_TEST_ONLY;
  const groups = { desktopPlayer, phonePlayer, twoTabs, staleTab, failures, offline };
  for (const [name, group] of Object.entries(groups)) {
    if (!only || only === name) await group(browser, base);
  }
} finally {
  await browser.close();
  server.close();
}
