// Measures the browser build in a headless Chromium: the time from opening the page to its
// first frame, and what a battle frame costs (level 30 as the bot plays it, the second half
// of 20 s: the whole main-loop iteration, updates and drawing). Prints one
// line per figure. Usage: node measure.mjs BUILD_FOLDER (Chromium from PATH or CHROMIUM).

import { execFileSync } from "node:child_process";
import path from "node:path";
import { createRequire } from "node:module";
import { serve } from "./serve.mjs";

const require = createRequire(path.resolve("tests/web/package.json"));
const { chromium } = require("playwright-core");
const folder = path.resolve(process.argv[2] ?? "build/web");
const chromiumPath = process.env.CHROMIUM ??
  execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();

const server = await serve(folder);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
try {
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
  let firstFrameAt = null;
  let renderer = "";
  page.on("console", (message) => {
    const text = message.text();
    if (firstFrameAt === null && text.startsWith("{\"event\"")) firstFrameAt = Date.now();
    if (text.includes("renderer draws the canvas")) renderer = text;
  });
  const opened = Date.now();
  await page.goto(url);
  while (firstFrameAt === null) await page.waitForTimeout(10);
  console.log(`first frame: ${firstFrameAt - opened} ms after the page was asked for`);
  console.log(renderer);

  await page.goto(`${url}?args=${encodeURIComponent("--level 30 --autoplay --seed 3")}`);
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun);
  await page.evaluate(() => {
    const costs = [];
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => { costs.push(performance.now() - start); };
    window.frameCosts = costs;
  });
  await page.waitForTimeout(20000);
  const all = await page.evaluate(() => window.frameCosts.length);
  console.log(`${all} frames in 20 s (${(all / 20).toFixed(0)} a second)`);
  const costs = await page.evaluate(() => window.frameCosts.slice(window.frameCosts.length / 2));
  costs.sort((a, b) => a - b);
  const mean = costs.reduce((sum, cost) => sum + cost, 0) / costs.length;
  console.log(`battle frame (level 30, ${costs.length} frames): mean ${mean.toFixed(2)} ms, ` +
              `median ${costs[costs.length >> 1].toFixed(2)} ms, ` +
              `95th percentile ${costs[Math.floor(costs.length * 0.95)].toFixed(2)} ms`);
} finally {
  await browser.close();
  server.close();
}
