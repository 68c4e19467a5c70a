// The browser build's page as a player meets it, in a headless Chromium served from a local
// port: a fresh page shows the splash and then the prologue battle; in level 1 a click on the
// field fires the egg's weapon and starts the sound, silent until then; a profile the game
// writes in one page load is there after a reload. Screenshots of each step land in
// <build>/screenshots. Fails on any console error.
//
// Usage: node page_test.mjs BUILD_FOLDER   (the folder holding index.html)
// Chromium is the one on PATH, or the one CHROMIUM names.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";

const folder = path.resolve(process.argv[2] ?? ".");
const shots = path.join(folder, "screenshots");
const designWidth = 1136;
const designHeight = 640;
// Where SDL keeps the program's preferences in the page's file system.
const profilePath = "/libsdl/nestguard/nestguard/profile.json";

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
    this.events = [];
    this.errors = [];
    page.on("console", (message) => {
      if (message.type() === "error") this.errors.push(message.text());
      const text = message.text();
      if (text.startsWith("{\"event\"")) this.events.push(JSON.parse(text));
    });
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  clear() {
    this.events = [];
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
}

// A click at design point (x, y) (origin bottom left) on the letterboxed canvas.
async function clickDesignPoint(page, x, y) {
  const box = await page.locator("#canvas").boundingBox();
  await page.mouse.click(box.x + (x / designWidth) * box.width,
                         box.y + (1 - y / designHeight) * box.height);
}

async function open(page, watch, args) {
  watch.clear();
  const query = args ? `?args=${encodeURIComponent(args)}` : "";
  await page.goto(`${baseUrl}/index.html${query}`);
}

const server = await serve(folder);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
fs.mkdirSync(shots, { recursive: true });
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--disable-quic", "--use-angle=swiftshader",
         "--enable-unsafe-swiftshader"],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const watch = new PageWatch(page);

  // A fresh player: the splash, then the prologue battle.
  await open(page, watch, "");
  await watch.waitFor("splash", (e) => e.event === "scene" && e.name === "LoadingScene", 60);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shots, "splash.png") });
  await watch.waitFor("battle", (e) => e.event === "scene" && e.name === "GameScene", 30);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shots, "prologue.png") });

  // Level 1: a click on the field makes the egg fire (its weapon's sound is logged).
  await open(page, watch, "--level 1");
  await watch.waitFor("level 1", (e) => e.event === "battle_start" && e.level === 1, 60);
  await page.waitForTimeout(2500);
  if (watch.events.some((e) => e.event === "sound" && e.name === "0.ogg")) {
    fail("the egg fired before the click");
  }
  if (await page.evaluate(() => Module.SDL2?.audioContext !== undefined)) {
    fail("the sound started before the first touch");
  }
  await clickDesignPoint(page, 700, 500);
  await watch.waitFor("shot", (e) => e.event === "sound" && e.name === "0.ogg", 5);
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === "running", null,
                             { timeout: 5000 });
  await page.waitForTimeout(150);
  await page.screenshot({ path: path.join(shots, "level1-fired.png") });

  // The bot wins level 1; the gold it earned is saved, and still there after a reload.
  await open(page, watch, "--level 1 --autoplay --seed 1");
  const credit = await watch.waitFor("gold credited",
                                     (e) => e.event === "profile" && e.key === "gold", 90);
  await watch.waitFor("win dialog", (e) => e.event === "dialog", 10);
  await page.screenshot({ path: path.join(shots, "level1-won.png") });
  await page.waitForFunction(() => (Module.nestguardStorage.copies ?? 0) > 0 &&
                                   !Module.nestguardStorage.running, null, { timeout: 10000 });
  await open(page, watch, "");
  await watch.waitFor("splash after the reload", (e) => e.event === "scene", 60);
  const saved = await page.evaluate((file) => JSON.parse(FS.readFile(file, { encoding: "utf8" })),
                                    profilePath);
  if (saved.gold !== credit.value) {
    fail(`after the reload the profile holds gold ${saved.gold}, not ${credit.value}`);
  }
  if (watch.errors.length > 0) fail(`console error: ${watch.errors[0]}`);
  console.log(`page_test: splash, battle, a fired shot and gold ${saved.gold} kept across a reload`);
} finally {
  await browser.close();
  server.close();
}
