// Driving the page in chromium, for the page test and the device walk: waiting for the program,
// reading its rows, a phone keyboard that covers the page without shortening the window, and
// the pictures of the page.
import fs from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';

// Until the program waits for a key, or has ended.
export async function settle(page) {
  await page.waitForFunction(() => ['waiting', 'ended'].includes(document.body.dataset.state));
  return page.evaluate(() => document.body.dataset.state);
}

export function rows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#screen .row'), (r) => r.textContent));
}

// A golden screen of the headless tests, each row padded to 80 characters.
export function golden_rows(name, dir = process.env.VELTRANO_GOLDEN_DIR) {
  const text = fs.readFileSync(path.join(dir, name + '.txt'), 'utf8');
  const lines = text.split('\n');
  assert.equal(lines.pop(), '', 'the golden screen ends with a line end');
  return lines.map((line) => line + ' '.repeat(80 - Array.from(line).length));
}

// Two frames: a viewport change has been followed (its resize events run before the frame's
// callbacks) and painted.
export function frames(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Installed before the page's scripts: a visual viewport that a phone's keyboard can shorten
// while the window keeps its height, as some phones do. `window.__keyboard(px)` raises it by
// that many px (0: down again); everything else is the real visual viewport's.
export function keyboard_over_the_page() {
  const real = window.visualViewport;
  if (!real) return;
  let keyboard = 0;
  const view = new EventTarget();
  for (const name of ['width', 'offsetLeft', 'offsetTop', 'pageLeft', 'pageTop', 'scale'])
    Object.defineProperty(view, name, { get: () => real[name] });
  Object.defineProperty(view, 'height', { get: () => Math.max(0, real.height - keyboard / real.scale) });
  for (const type of ['resize', 'scroll']) real.addEventListener(type, () => view.dispatchEvent(new Event(type)));
  Object.defineProperty(window, 'visualViewport', { get: () => view, configurable: true });
  window.__keyboard = (px) => {
    keyboard = px;
    view.dispatchEvent(new Event('resize'));
  };
}

// A picture of the page, in the test's output folder and, with VELTRANO_UPDATE_SCREENSHOTS set,
// in doc/.
export function save_screenshot(page, name) {
  const dirs = [process.env.VELTRANO_OUT_DIR];
  if (process.env.VELTRANO_UPDATE_SCREENSHOTS) dirs.push(process.env.VELTRANO_DOC_DIR);
  return Promise.all(dirs.filter((dir) => dir).map((dir) => page.screenshot({ path: path.join(dir, name) })));
}
