// Draws the README's picture of the program in a terminal from a golden screen:
// 80x25, bright white on black, in a plain terminal window. Run from anywhere:
//   node doc/terminal_picture.mjs
// It needs Debian's chromium and the browser tests' playwright-core (npm ci in web/tests).
import fs from 'node:fs';
import { createRequire } from 'node:module';

const here = new URL('.', import.meta.url);
const require = createRequire(new URL('../web/tests/package.json', here));
const { chromium } = require('playwright-core');

const kGolden = new URL('../tests/golden/lap_time_from_speed_and_length.txt', here);
const kPicture = new URL('terminal.png', here);
const kChromium = process.env.VELTRANO_CHROMIUM || '/usr/bin/chromium';

// The golden screen's rows, each filled out to 80 columns.
const rows = fs.readFileSync(kGolden, 'utf8').replace(/\n$/, '').split('\n');
if (rows.length !== 25) throw new Error(`${kGolden.pathname}: ${rows.length} rows, not 25`);
const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const screen = rows.map((r) => escape(r.padEnd(80))).join('\n');

const html = `<!DOCTYPE html><meta charset="utf-8">
<style>
  body { margin: 0; background: #fff; }
  #window { display: inline-block; margin: 8px; border: 1px solid #555; border-radius: 6px;
            overflow: hidden; background: #000; }
  #title { background: #3c3c3c; color: #ddd; font: 13px "DejaVu Sans", sans-serif;
           text-align: center; padding: 4px 0; }
  pre { margin: 0; padding: 6px 8px; color: #fff; background: #000;
        font: 16px/1.2 "DejaVu Sans Mono", monospace; }
</style>
<div id="window"><div id="title">veltrano &#8212; 80x25</div><pre>${screen}</pre></div>`;

const browser = await chromium.launch({ executablePath: kChromium });
try {
  const page = await browser.newPage({ deviceScaleFactor: 1 });
  await page.setContent(html);
  await page.locator('#window').screenshot({ path: kPicture.pathname });
} finally {
  await browser.close();
}
console.log(`wrote ${kPicture.pathname}`);
