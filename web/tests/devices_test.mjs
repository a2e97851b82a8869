// The page on every device of playwright-core's list (its viewport, scale and touch), upright
// and sideways, with the phone's keyboard down and up: all 25 rows and 80 columns in view,
// every key a thumb's size, in view and uncovered, the update notice touchable; with the
// keyboard up (the window shortened, or only the visual viewport) the cursor's row and Enter,
// Bksp, Esc and Where am I in view. One page a device, turned by a viewport change.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium, devices } from 'playwright-core';

import { frames, golden_rows, keyboard_over_the_page, rows, save_screenshot, settle } from './page_driver.mjs';
import { device_table, write_into } from './figures.mjs';

const kPageUrl = pathToFileURL(process.env.VELTRANO_PAGE).href;
const kOutDir = process.env.VELTRANO_OUT_DIR;
const kDocDir = process.env.VELTRANO_UPDATE_SCREENSHOTS ? process.env.VELTRANO_DOC_DIR : null;
// The share of the height a phone's keyboard takes: upright, and held sideways (or on a screen
// wider than tall).
const kKeyboardShare = { upright: 0.4, sideways: 0.55 };
const kFourKeys = ['Enter', 'Bksp', 'Esc', 'Where am I'];
// Devices walked at once: each is a page of its own.
const kAtOnce = 4;

// [{ name, options, turned }]: each device of the list once, with its landscape twin's viewport
// (none for a desktop).
function device_list() {
  const names = Object.keys(devices);
  const landscape = ' landscape';
  const walked = names.filter((name) => !name.endsWith(landscape)).map((name) => {
    const { defaultBrowserType, ...options } = devices[name];
    const twin = devices[name + landscape];
    return { name, options, turned: twin ? twin.viewport : null };
  });
  for (const name of names.filter((n) => n.endsWith(landscape)))
    assert.ok(devices[name.slice(0, -landscape.length)], `${name} has no upright twin`);
  return walked;
}

// What is wrong with the page as it stands with the keyboard down: [] when nothing. With
// `larger` text the rows scroll in the frame: they need not be in view, only whole.
function layout_problems(larger = false) {
  const problems = [];
  const root = document.documentElement;
  const width = root.clientWidth;
  const height = root.clientHeight;
  const frame = document.getElementById('frame');
  const frame_box = frame.getBoundingClientRect();
  const inside = (box, slack = 0.5) => box.left >= -slack && box.top >= -slack &&
    box.right <= width + slack && box.bottom <= height + slack;
  const touched = (box, element) => {
    const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    return hit !== null && element.contains(hit);
  };
  if (root.scrollWidth > width || root.scrollHeight > height)
    problems.push(`the page scrolls: ${root.scrollWidth}x${root.scrollHeight} in ${width}x${height}`);
  const scrolls = frame.scrollWidth > frame.clientWidth || frame.scrollHeight > frame.clientHeight;
  if (scrolls !== larger) problems.push(`the screen ${scrolls ? 'scrolls' : 'does not scroll'} in its frame`);
  const rows = Array.from(document.querySelectorAll('#screen .row'));
  rows.forEach((row, i) => {
    const range = document.createRange();
    range.selectNodeContents(row);
    const text = range.getBoundingClientRect();
    const box = row.getBoundingClientRect();
    if (larger) {
      const tops = Array.from(range.getClientRects(), (r) => Math.round(r.top));
      if (new Set(tops).size > 1) problems.push(`row ${i + 1} wraps`);
    } else if (!inside(box) || text.right > width + 0.5 || text.right > frame_box.right) {
      problems.push(`row ${i + 1} out of view: ${JSON.stringify(text)}`);
    } else if (!touched(box, frame)) {
      problems.push(`row ${i + 1} covered`);
    }
  });
  if (larger && !inside(frame_box)) problems.push(`the frame out of view: ${JSON.stringify(frame_box)}`);
  const row_height = rows[0].getBoundingClientRect().height;
  let smallest = Infinity;
  for (const button of document.querySelectorAll('button')) {
    const box = button.getBoundingClientRect();
    if (box.width === 0) continue;
    const label = button.textContent;
    smallest = Math.min(smallest, box.width, box.height);
    if (box.width < 44 || box.height < 44) problems.push(`${label}: ${box.width}x${box.height}`);
    if (!inside(box)) problems.push(`${label} out of view: ${JSON.stringify(box)}`);
    else if (!touched(box, button)) problems.push(`${label} covered`);
    const over_screen = box.left < frame_box.right && box.right > frame_box.left &&
      box.top < frame_box.bottom && box.bottom > frame_box.top;
    if (over_screen && button.id !== 'again') problems.push(`${label} over the screen`);
  }
  const larger_key = Array.from(document.querySelectorAll('#keys button')).find((b) => b.textContent === 'Larger text');
  const larger_shown = larger_key.getBoundingClientRect().width > 0;
  if (larger ? row_height < 12 : (row_height < 10) !== larger_shown)
    problems.push(`a row of ${row_height} px, Larger text ${larger_shown ? 'shown' : 'not shown'}`);
  return {
    problems, row: row_height, smallest_key: smallest, arrangement: document.body.dataset.arrangement,
    columns: getComputedStyle(document.getElementById('keys')).gridTemplateColumns.split(' ').length,
    font: getComputedStyle(frame).fontSize, larger_key: larger_shown,
  };
}

// What is wrong with the page with the keyboard up: the four keys and the cursor's row in view.
function keyboard_up_problems(four_keys) {
  const problems = [];
  const view = window.visualViewport;
  const top = view.offsetTop;
  const bottom = view.offsetTop + view.height;
  const width = document.documentElement.clientWidth;
  const buttons = Array.from(document.querySelectorAll('#keys button'));
  let keys_top = Infinity;
  for (const label of four_keys) {
    const button = buttons.find((b) => b.textContent === label);
    const box = button.getBoundingClientRect();
    keys_top = Math.min(keys_top, box.top);
    const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    if (box.width < 44 || box.height < 44 || box.top < top - 0.5 || box.bottom > bottom + 0.5 ||
        box.left < -0.5 || box.right > width + 0.5)
      problems.push(`${label} out of view: ${JSON.stringify(box)} in ${top}..${bottom}`);
    else if (hit === null || !button.contains(hit)) problems.push(`${label} covered`);
  }
  const cursor_row = Number(document.getElementById('cursor').style.getPropertyValue('--row'));
  const row = document.querySelectorAll('#screen .row')[cursor_row - 1].getBoundingClientRect();
  if (row.top < top - 0.5 || row.bottom > keys_top + 0.5)
    problems.push(`row ${cursor_row} out of view: ${row.top}..${row.bottom} above ${keys_top}, from ${top}`);
  const tops = new Set(buttons.filter((b) => b.getBoundingClientRect().width > 0).map((b) => Math.round(b.getBoundingClientRect().top)));
  const keys = document.body.classList.contains('keys-line') ? 'one line, scrolling' : `${tops.size} line${tops.size > 1 ? 's' : ''}`;
  return { problems, font: getComputedStyle(document.getElementById('frame')).fontSize, keys };
}

// The figures of doc/web.md's device table, by device and way.
const figures = { devices: {} };

let browser;
before(async () => {
  browser = await chromium.launch({ executablePath: process.env.VELTRANO_CHROMIUM || '/usr/bin/chromium' });
  figures.chromium = browser.version().split('.')[0];
  if (kOutDir) fs.mkdirSync(kOutDir, { recursive: true });
});
after(async () => {
  await browser.close();
  if (kOutDir) fs.writeFileSync(path.join(kOutDir, 'devices.json'), JSON.stringify(figures, null, 2) + '\n');
  if (kDocDir) write_into(path.join(kDocDir, 'web.md'), figures, device_table, 'devices');
});

async function open_device(options) {
  const context = await browser.newContext(options);
  await context.addInitScript(keyboard_over_the_page);
  const page = await context.newPage();
  page.touch_screen = options.hasTouch === true;
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(kPageUrl);
  await settle(page);
  return page;
}

// A touch in the middle of `selector`'s box, as a thumb gives it (a click, without a touch
// screen): the box must be there to touch, with nothing over it.
async function touch(page, selector) {
  const box = await page.locator(selector).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await (page.touch_screen ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
}

async function press_keys(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await settle(page);
  }
}

// The walk in one way of holding a device: `label` names it in the failures.
async function walk_one_way(page, label, touch_screen, record) {
  const down = await page.evaluate(layout_problems);
  assert.deepEqual(down.problems, [], `${label}, keyboard down`);
  record({ ...down, problems: undefined });
  if (down.larger_key) {
    await touch(page, '#keys button:text-is("Larger text")');
    await frames(page);
    const larger = await page.evaluate(layout_problems, true);
    assert.deepEqual(larger.problems, [], `${label}, larger text`);
    record({ larger_row: larger.row });
    await touch(page, '#keys button:text-is("Larger text")');
    await frames(page);
  }

  // The update notice, as the app shows it, takes room of its own and is touched in its middle.
  await page.evaluate(() => {
    const notice = document.getElementById('update');
    window.__notice_touched = 0;
    notice.onclick = () => { ++window.__notice_touched; };
    notice.hidden = false;
  });
  await frames(page);
  const with_notice = await page.evaluate(layout_problems);
  assert.deepEqual(with_notice.problems, [], `${label}, the notice shown`);
  const screen = await rows(page);
  await touch(page, '#update');
  assert.equal(await page.evaluate(() => window.__notice_touched), 1, `${label}: the notice touched`);
  assert.deepEqual(await rows(page), screen, `${label}: the touch on the notice pressed no key`);
  await page.evaluate(() => { document.getElementById('update').hidden = true; });
  await frames(page);

  if (touch_screen) {
    const viewport = page.viewportSize();
    const share = viewport.height > viewport.width ? kKeyboardShare.upright : kKeyboardShare.sideways;
    const keyboard = Math.round(viewport.height * share);
    await touch(page, '#frame');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys', `${label}: the tap focused the keys`);
    // [how the keyboard comes up, how it goes down]
    const kWays = [
      ['the window shortened', () => page.setViewportSize({ width: viewport.width, height: viewport.height - keyboard }),
       () => page.setViewportSize(viewport)],
      ['over the page', () => page.evaluate((px) => window.__keyboard(px), keyboard),
       () => page.evaluate(() => window.__keyboard(0))],
    ];
    for (const [way, up, down_again] of kWays) {
      await up();
      await frames(page);
      // The question refused, asked lower each time, down to the last rows.
      for (let refused = 0; refused <= 5; ++refused) {
        const shown = await page.evaluate(keyboard_up_problems, kFourKeys);
        assert.deepEqual(shown.problems, [], `${label}, keyboard up ${way}, ${refused} answers refused`);
        assert.equal(shown.font, down.font, `${label}, keyboard up ${way}: the text as large as with it down`);
        if (refused === 0) record({ keyboard_up_keys: shown.keys });
        if (refused < 5) await press_keys(page, ['x', 'Enter']);
      }
      await down_again();
      await frames(page);
      assert.deepEqual((await page.evaluate(layout_problems)).problems, [], `${label}, keyboard down again after ${way}`);
      await press_keys(page, ['i', 'Enter', 'Escape']);  // the menu, then the end
      // Start again, touched in its middle, with the focus on it.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'again', `${label}: the focus on Start again`);
      assert.deepEqual((await page.evaluate(layout_problems)).problems, [], `${label}, ended`);
      await touch(page, '#again');
      await settle(page);
      assert.deepEqual(await rows(page), golden_rows('unit_question'), `${label}: started again`);
      await touch(page, '#frame');
    }
  }
}

describe('every device of the list, upright and sideways', { concurrency: kAtOnce }, () => {
  for (const device of device_list()) {
    test(device.name, async () => {
      const page = await open_device(device.options);
      const touch_screen = device.options.hasTouch === true;
      const ways = [['upright', device.options.viewport], ['sideways', device.turned]];
      for (const [way, viewport] of ways) {
        if (viewport === null) continue;
        await page.setViewportSize(viewport);
        await frames(page);
        const label = `${device.name} ${way} (${viewport.width}x${viewport.height})`;
        const key = `${device.name}|${way}`;
        await walk_one_way(page, label, touch_screen, (found) => {
          figures.devices[key] = { ...figures.devices[key], width: viewport.width, height: viewport.height, ...found };
        });
      }
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
});

test('pictures: a small phone upright, a 20:9 phone sideways, a cover screen, each showing a table', async () => {
  // [picture, device]
  const kPictures = [['web-phone-small.png', 'iPhone SE'], ['web-phone-20-9.png', 'Pixel 7 landscape'],
                     ['web-cover-screen.png', 'Galaxy Z Flip 6 Cover']];
  for (const [picture, name] of kPictures) {
    const { defaultBrowserType, ...options } = devices[name];
    const page = await open_device(options);
    await press_keys(page, ['i', 'Enter', '1', '4', '5', 'Enter', '3', '.', '7', '5', 'Enter', '5', '.', '5', 'Enter', '7']);
    assert.ok((await rows(page)).some((row) => row.startsWith('   62.07   61.36   60.67   60.00   59.34')), name);
    await save_screenshot(page, picture);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});
