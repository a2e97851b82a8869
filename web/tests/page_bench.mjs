// The page's rows of the performance record (bench/record): navigation to the first screen
// beside a static page of the same text, and main-thread time over 5 s of waiting for a key
// beside an empty page, each pair measured in the same run.
// Usage: node page_bench.mjs PAGE.html [CHROMIUM [STATIC_FROM.html]]; the static page is
// PAGE.html (or STATIC_FROM.html, for an older page that had no text of its own) without its
// scripts.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

import { first_paint, metrics_of, without_scripts } from './measure.mjs';

const [page_file, executablePath = '/usr/bin/chromium', static_from = page_file] = process.argv.slice(2);
const kRuns = 9;
const kWaits = 3;
const html = fs.readFileSync(page_file, 'utf8');
const still = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'veltrano-bench-')), 'static.html');
fs.writeFileSync(still, without_scripts(fs.readFileSync(static_from, 'utf8')));
const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
// The waiting starts once the last update is on the screen.
const painted = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
const waiting = (page) => page.waitForFunction(() => document.body.dataset.state === 'waiting');

const browser = await chromium.launch({ executablePath });
try {
  // A page whose first screen the program draws shows it at the first paint after that.
  const drawn_by_program = !html.includes('<div class="row">');
  const first_screen = [];
  const static_screen = [];
  for (let run = 0; run < kRuns; ++run) {
    for (const [file, out] of [[page_file, first_screen], [still, static_screen]]) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await context.newPage();
      await page.goto(pathToFileURL(file).href);
      let shown = await first_paint(page);
      if (file === page_file) {
        await waiting(page);
        if (drawn_by_program) {
          shown = Math.max(shown, await page.evaluate(
            () => performance.getEntriesByName('veltrano-first-screen')[0].startTime));
        }
      }
      out.push(shown);
      await context.close();
    }
  }
  const a = median(first_screen);
  const b = median(static_screen);
  console.log(`| page: navigation to the first screen / a static page of the same text (median of ${kRuns}, from disk) | ${a.toFixed(0)} / ${b.toFixed(0)} ms = ${(a / b).toFixed(2)}x |`);

  const idle = [[], []];
  for (let run = 0; run < kWaits; ++run) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(pathToFileURL(page_file).href);
    await waiting(page);
    await page.keyboard.press('i');
    await page.keyboard.press('Enter');
    await waiting(page);
    await painted(page);
    const blank = await context.newPage();
    const work = [await metrics_of(page), await metrics_of(blank)];
    const before = await Promise.all(work.map((w) => w()));
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const after = await Promise.all(work.map((w) => w()));
    for (const i of [0, 1]) idle[i].push((after[i].TaskDuration - before[i].TaskDuration) * 1000);
    await context.close();
  }
  const [c, d] = idle.map(median);
  console.log(`| page: main-thread time over 5 s of waiting at the menu / an empty page (median of ${kWaits}) | ${c.toFixed(2)} / ${d.toFixed(2)} ms = ${(c / d).toFixed(2)}x |`);
} finally {
  await browser.close();
  fs.rmSync(path.dirname(still), { recursive: true, force: true });
}
