// The app's icons, rendered in chromium from the page's own inline icon (bright white on black,
// the underline cursor): 192 and 512 pixels, and a maskable 512 whose drawing keeps to the
// middle that every mask shape leaves.
// Usage: node make_icons.mjs SHELL_HTML CHROMIUM OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(new URL('./tests/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const [shell, executablePath, out] = process.argv.slice(2);
const icon = fs.readFileSync(shell, 'utf8').match(/<link rel="icon" href="([^"]+)">/);
if (!icon) throw new Error(`no inline icon in ${shell}`);

// [file, size, share of the side the drawing takes]
const kIcons = [['icon-192.png', 192, 1], ['icon-512.png', 512, 1], ['icon-maskable-512.png', 512, 0.7]];

fs.mkdirSync(out, { recursive: true });
const browser = await chromium.launch({ executablePath });
try {
  for (const [file, size, share] of kIcons) {
    const page = await browser.newPage({ viewport: { width: size, height: size } });
    const side = Math.round(size * share);
    await page.setContent(`<body style="margin:0;background:#000"><img src="${icon[1]}" style="` +
      `position:absolute;width:${side}px;height:${side}px;left:${(size - side) / 2}px;top:${(size - side) / 2}px">`);
    await page.waitForFunction(() => document.images[0].complete);
    await page.screenshot({ path: path.join(out, file) });
    await page.close();
  }
} finally {
  await browser.close();
}
