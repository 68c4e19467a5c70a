// Measures the browser build's page in a headless Chromium, served by web/serve.mjs from this
// machine. Prints one line per figure:
// - the bytes on the wire of a first load in a fresh browser profile: everything the server
//   sent (headers included) until the game runs and its service worker has installed;
// - the time from asking for the page to its first frame (the first event-log line), on a
//   first load and on the next one, which the service worker's cache serves;
// - the frame rate of a phone: a 844 x 390 CSS-pixel landscape viewport at 3 device pixels each
//   (a 2076 x 1170 canvas), then at 1, and a 1280 x 800 desktop window: level 30 as the bot
//   plays it for 20 s, with what each frame's work in the page costs (the whole main-loop
//   iteration, updates and the drawing handed to WebGL) in its second half.
// Usage: node web/measure.mjs [PAGE_FOLDER] (default build/web/page; Chromium from PATH or
// CHROMIUM).

import { execFileSync } from "node:child_process";
import path from "node:path";
import { createRequire } from "node:module";
import { serve } from "./serve.mjs";

const require = createRequire(path.resolve("tests/web/package.json"));
const { chromium } = require("playwright-core");
const folder = path.resolve(process.argv[2] ?? "build/web/page");
const chromiumPath = process.env.CHROMIUM ??
  execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();

const server = await serve(folder);
const asked = new Map();
server.on("request", (request) => {
  const name = new URL(request.url, "http://x").pathname;
  asked.set(name, (asked.get(name) ?? 0) + 1);
});
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--disable-quic", "--use-angle=swiftshader",
         "--enable-unsafe-swiftshader"],
});

// Milliseconds from asking for the page to its first event-log line.
async function timeToFirstFrame(page, address) {
  let firstFrameAt = null;
  const listener = (message) => {
    if (firstFrameAt === null && message.text().startsWith("{\"event\"")) firstFrameAt = Date.now();
  };
  page.on("console", listener);
  const opened = Date.now();
  await page.goto(address);
  while (firstFrameAt === null) await page.waitForTimeout(10);
  page.off("console", listener);
  return firstFrameAt - opened;
}

function megabytes(bytes) {
  return (bytes / 1e6).toFixed(2);
}

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const firstLoad = await timeToFirstFrame(page, url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 30000 });
  const onTheWire = server.bytesSent();
  const files = [...asked].map(([name, times]) => `${name} ${times}`).join(", ");
  console.log(`first load on the wire: ${megabytes(onTheWire)} MB (requests: ${files})`);
  const secondLoad = await timeToFirstFrame(page, url);
  console.log(`first frame: ${firstLoad} ms after the page was asked for on a first load, ` +
              `${secondLoad} ms on the next load (from the service worker's cache)`);
  await context.close();

  // The phone at its pixel ratio, then at 1 for comparison (a 692 x 390 canvas): the
  // difference is what filling three times as many pixels each way costs the renderer. Then a
  // desktop window.
  const viewports = [
    { name: "phone", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true },
    { name: "phone", viewport: { width: 844, height: 390 }, deviceScaleFactor: 1,
      isMobile: true, hasTouch: true },
    { name: "desktop", viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
  ];
  for (const { name, ...options } of viewports) {
    const phone = await browser.newContext(options);
    const phonePage = await phone.newPage();
    await phonePage.goto(`${url}?args=${encodeURIComponent("--level 30 --autoplay --seed 3")}`);
    await phonePage.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun);
    const canvas = await phonePage.evaluate(() => {
      const costs = [];
      let start = 0;
      Module.preMainLoop = () => { start = performance.now(); };
      Module.postMainLoop = () => { costs.push(performance.now() - start); };
      window.frameCosts = costs;
      return `${canvas.width} x ${canvas.height}`;
    });
    await phonePage.waitForTimeout(20000);
    const all = await phonePage.evaluate(() => window.frameCosts.length);
    const costs = await phonePage.evaluate(() => window.frameCosts.slice(window.frameCosts.length / 2));
    costs.sort((a, b) => a - b);
    const mean = costs.reduce((sum, cost) => sum + cost, 0) / costs.length;
    console.log(`${name} viewport ${options.viewport.width} x ${options.viewport.height} at a ` +
                `pixel ratio of ${options.deviceScaleFactor} (${canvas} canvas): ` +
                `${all} frames in 20 s (${(all / 20).toFixed(0)} a second); a battle frame ` +
                `(level 30, ${costs.length} frames): mean ${mean.toFixed(2)} ms, ` +
                `median ${costs[costs.length >> 1].toFixed(2)} ms, ` +
                `95th percentile ${costs[Math.floor(costs.length * 0.95)].toFixed(2)} ms`);
    await phone.close();
  }
} finally {
  await browser.close();
  server.close();
}
