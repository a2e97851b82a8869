// The page in Debian's chromium: the headless key scripts typed as key events give the golden
// screens; colours, cursor forms, bell, touch, the end, no requests, no timers while waiting.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

import { headless_scripts, key_presses } from './key_scripts.mjs';

const require = createRequire(import.meta.url);
const keys = require('../page_keys.js');

const kPage = process.env.VELTRANO_PAGE;
const kPageUrl = pathToFileURL(kPage).href;
const kGoldenDir = process.env.VELTRANO_GOLDEN_DIR;
const kOutDir = process.env.VELTRANO_OUT_DIR;
const kDocDir = process.env.VELTRANO_UPDATE_SCREENSHOTS ? process.env.VELTRANO_DOC_DIR : null;
const kDesktop = { width: 1280, height: 720 };
const kTableRow = '   62.07   61.36   60.67   60.00   59.34';  // 3/4 mile around 45 s
const kBlankScreen = Array(25).fill(' '.repeat(80));
const kPhoneSideways = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true };

// Counts timers and animation frames, both those asked for and those that fire.
function instrument_timers() {
  const counts = { asked: 0, fired: 0 };
  window.__timers = counts;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
    const original = window[name];
    if (typeof original !== 'function') continue;
    window[name] = function (callback, ...rest) {
      ++counts.asked;
      const wrapped = typeof callback === 'function'
        ? function (...args) { ++counts.fired; return callback.apply(this, args); }
        : callback;
      return original.call(window, wrapped, ...rest);
    };
  }
  // The bell: which animations ran and whether a tone was started.
  window.__animations = [];
  const animate = Element.prototype.animate;
  Element.prototype.animate = function (frames, options) {
    window.__animations.push({ target: this.id, id: options && options.id });
    return animate.call(this, frames, options);
  };
  window.__tones = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    ++window.__tones;
    return start.apply(this, args);
  };
}

// The README's figures, measured on the way and written out; never asserted.
const figures = {};

let browser;
before(async () => {
  browser = await chromium.launch({ executablePath: process.env.VELTRANO_CHROMIUM || '/usr/bin/chromium' });
  if (kOutDir) fs.mkdirSync(kOutDir, { recursive: true });
});
after(async () => { await browser.close(); });

// A fresh page at the first screen. `requests` collects every request it makes.
async function open_page(options = { viewport: kDesktop }, url = kPageUrl) {
  const context = await browser.newContext(options);
  await context.addInitScript(instrument_timers);
  const page = await context.newPage();
  page.requests = [];
  page.errors = [];
  page.on('request', (r) => page.requests.push(r.url()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  await page.goto(url);
  await settle(page);
  return page;
}

async function close_page(page) {
  assert.deepEqual(page.errors, []);
  await page.context().close();
}

// Until the program waits for a key, or has ended.
async function settle(page) {
  await page.waitForFunction(() => ['waiting', 'ended'].includes(document.body.dataset.state));
  return page.evaluate(() => document.body.dataset.state);
}

function rows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#screen .row'), (r) => r.textContent));
}

function paste(page, text) {
  return page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, cancelable: true }));
  }, text);
}

async function prompt_row(page) {
  return (await rows(page)).find((r) => r.includes('LAP TIME IN seconds?'));
}

// Whether a row starts with `text`.
async function shows(page, text) {
  return (await rows(page)).some((r) => r.startsWith(text));
}

function golden_rows(name) {
  const text = fs.readFileSync(path.join(kGoldenDir, name + '.txt'), 'utf8');
  const lines = text.split('\n');
  assert.equal(lines.pop(), '', 'the golden screen ends with a line end');
  return lines.map((line) => line + ' '.repeat(80 - Array.from(line).length));
}

async function press(page, step) {
  if (step.on_screen) {
    await page.click(`#keys button:text-is("${step.on_screen}")`);
  } else if (/^[^\x00-\x7f]$/u.test(step.press)) {
    // A character of another layout (a German keyboard's §): its own key event, as that
    // keyboard sends it; Playwright's US keyboard has no such key.
    await page.evaluate((key) => window.dispatchEvent(new KeyboardEvent('keydown', { key })), step.press);
  } else {
    await page.keyboard.press(step.press);
  }
}

// Types `script` one key at a time, as the user would. Returns the rows last shown before the
// end (the screen the headless program reports) and whether the program ended.
async function type_script(page, script) {
  let shown = await rows(page);
  let state = 'waiting';
  for (const step of key_presses(script)) {
    assert.equal(state, 'waiting', 'a key after the end');
    await press(page, step);
    state = await settle(page);
    if (state === 'waiting') shown = await rows(page);
  }
  return { shown, ended: state === 'ended' };
}

function save_screenshot(page, name) {
  const shots = [];
  if (kOutDir) shots.push(page.screenshot({ path: path.join(kOutDir, name) }));
  if (kDocDir) shots.push(page.screenshot({ path: path.join(kDocDir, name) }));
  return Promise.all(shots);
}

describe('headless key scripts give the golden screens', () => {
  const scripts = headless_scripts();
  test('every golden screen has a script', () => {
    const goldens = fs.readdirSync(kGoldenDir).filter((f) => f.endsWith('.txt')).map((f) => f.slice(0, -4));
    assert.deepEqual(scripts.map((s) => s.golden).sort(), goldens.sort());
  });
  // Bytes only a terminal sends: a browser gives no mouse reports or paste markers as keys.
  const terminal_only = new Set(['mouse_and_paste_swallowed']);
  for (const script of scripts) {
    if (terminal_only.has(script.golden)) continue;
    test(script.golden, async () => {
      const page = await open_page();
      const run = await type_script(page, script.keys);
      assert.deepEqual(run.shown, golden_rows(script.golden));
      if (run.ended) assert.deepEqual(await rows(page), kBlankScreen);
      await close_page(page);
    });
  }
});

describe('the page', () => {
  test('rows are 80 characters of bright white on black in a grid', async () => {
    const page = await open_page();
    await type_script(page, 'i\r');
    const look = await page.evaluate(() => {
      const spans = Array.from(document.querySelectorAll('#screen .row span'));
      const style = (e) => getComputedStyle(e);
      const row = document.querySelector('#screen .row');
      const range = document.createRange();
      range.selectNodeContents(row);
      return {
        colours: [...new Set(spans.map((s) => style(s).color + ' on ' + style(s).backgroundColor))],
        page: style(document.body).backgroundColor,
        white_space: style(row).whiteSpace,
        row_count: document.querySelectorAll('#screen > .row').length,
        text_width: range.getBoundingClientRect().width,
        frame_width: document.getElementById('frame').getBoundingClientRect().width,
      };
    });
    assert.deepEqual(look.colours, ['rgb(255, 255, 255) on rgb(0, 0, 0)']);
    assert.equal(look.page, 'rgb(0, 0, 0)');
    assert.equal(look.white_space, 'pre');
    assert.equal(look.row_count, 25);
    assert.ok(look.text_width <= look.frame_width, `${look.text_width} fits ${look.frame_width}`);
    await type_script(page, '145\r5.5\r3.75\r7');
    assert.ok(await shows(page, kTableRow));
    await save_screenshot(page, 'web-desktop.png');
    await close_page(page);
  });

  test('code page 437 glyphs: typed, and shown for control codes', async () => {
    const page = await open_page();
    await type_script(page, 'i\r1');
    // Keys of another keyboard layout: a trusted key event with the character as its key.
    const cdp = await page.context().newCDPSession(page);
    for (const character of ['é', '☺', '▒']) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
    }
    await page.click('#keys button:text-is("Ctrl-W")');  // code 23 shows its glyph
    await settle(page);
    const prompt = await prompt_row(page);
    assert.match(prompt, /LAP TIME IN seconds\? é☺▒↨ *$/);
    await close_page(page);
  });

  test('the cursor: hidden at the menu, an underline when typing, a block when inserting', async () => {
    const page = await open_page();
    const cursor = () => page.evaluate(() => {
      const c = document.getElementById('cursor');
      const row = document.querySelectorAll('#screen .row')[Number(c.style.getPropertyValue('--row')) - 1];
      const range = document.createRange();
      range.selectNodeContents(row);
      const cell = range.getBoundingClientRect();
      const box = c.getBoundingClientRect();
      return {
        shape: c.dataset.shape,
        column: Math.round((box.left - cell.left) / (cell.width / 80)) + 1,
        height: box.height / row.getBoundingClientRect().height,
        at_bottom: Math.abs(box.bottom - row.getBoundingClientRect().bottom) < 1,
        visible: box.width > 0 && box.height > 0,
      };
    });
    await type_script(page, 'i\r');
    assert.equal((await cursor()).shape, 'hidden');
    assert.equal((await cursor()).visible, false);
    await type_script(page, '1');
    const underline = await cursor();
    const prompt = await prompt_row(page);
    assert.equal(underline.shape, 'underline');
    assert.equal(underline.column, prompt.indexOf('?') + 3);  // behind "? "
    assert.ok(underline.height < 0.25 && underline.at_bottom, JSON.stringify(underline));
    await type_script(page, '\x1b[2~');  // Ins
    const block = await cursor();
    assert.equal(block.shape, 'block');
    assert.ok(block.height > 0.4 && block.height < 0.6 && block.at_bottom, JSON.stringify(block));
    await close_page(page);
  });

  test('the bell flashes the frame and sounds a tone after a key', async () => {
    const page = await open_page();
    await type_script(page, 'i\r1\x1b[A');  // Up in an answer rings the bell
    const bell = await page.evaluate(() => ({
      bells: document.body.dataset.bells, animations: window.__animations, tones: window.__tones,
    }));
    assert.equal(bell.bells, '1');
    assert.deepEqual(bell.animations, [{ target: 'frame', id: 'bell' }]);
    assert.equal(bell.tones, 1);
    await close_page(page);
  });

  test('Tab types blanks and stays in the page', async () => {
    const page = await open_page();
    await type_script(page, 'i\r1');
    await page.keyboard.type('123');
    await type_script(page, '\t9');
    const prompt = await prompt_row(page);
    assert.match(prompt, /\? 123     9 *$/);  // position 3: five blanks
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    await close_page(page);
  });

  test('pasted text is typed, a line break as Enter', async () => {
    const page = await open_page();
    await type_script(page, 'i\r');
    await paste(page, '145\r\n260\n');
    await settle(page);
    await type_script(page, '6');
    assert.ok(await shows(page, '   TRACK LENGTH = 0.750 miles'));
    await close_page(page);
  });

  test('a paste far beyond the answer\'s 255 characters fills it and rings the bell', async () => {
    const page = await open_page();
    await type_script(page, 'i\r1');
    await paste(page, '7'.repeat(5000));
    await settle(page);
    const answer = (await rows(page)).slice(9, 13).join('').split('? ')[1].trimEnd();
    // Typed ahead, the keys go in groups of 16; a group that would pass 255 is dropped whole:
    // fifteen groups fit, then the last 8 (5000 is 312 groups and 8).
    assert.equal(answer, '7'.repeat(15 * 16 + 8));
    assert.ok(Number(await page.evaluate(() => document.body.dataset.bells)) > 0);
    await close_page(page);
  });

  test('ESC at the menu ends on a cleared screen; Start again starts afresh', async () => {
    const page = await open_page();
    const run = await type_script(page, 'i\r145\r\x1b');
    assert.equal(run.ended, true);
    assert.deepEqual(await rows(page), kBlankScreen);
    await page.keyboard.press('x');  // no key reaches an ended program
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
    await page.click('#again:visible');
    await settle(page);
    assert.deepEqual(await rows(page), golden_rows('unit_question'));
    await type_script(page, 'i\r');
    assert.ok(await shows(page, '       LAP TIME =  0:00.0'));
    await close_page(page);
  });

  test('keys typed ahead stay apart: ESC, then [ and A, is not Up', async () => {
    const page = await open_page();
    await type_script(page, 'i\r112');
    await page.evaluate(() => {  // all three queued before the program reads any
      for (const key of ['Escape', '[', 'A']) window.dispatchEvent(new KeyboardEvent('keydown', { key }));
    });
    await settle(page);
    assert.match(await prompt_row(page), /\? \[A *$/);
    await close_page(page);
  });

  test('an Alt chord is one key without a character: the bell in an answer, which stays', async () => {
    const page = await open_page();
    await type_script(page, 'i\r112');
    await page.keyboard.press('Alt+x');
    await settle(page);
    assert.match(await prompt_row(page), /\? 12 *$/);
    assert.equal(await page.evaluate(() => document.body.dataset.bells), '1');
    await close_page(page);
  });

  test('an Alt chord at the menu does nothing, and the program goes on', async () => {
    const page = await open_page();
    await type_script(page, 'i\r');
    await page.keyboard.press('Alt+a');
    await settle(page);
    assert.equal(await page.isVisible('#again'), false);
    assert.match(await page.evaluate(() => document.querySelectorAll('#screen .row')[12].textContent), /PRESS KEY TO SELECT/);
    await close_page(page);
  });

  test('Ctrl-C copies selected text instead of breaking', async () => {
    const page = await open_page();
    await type_script(page, 'i\r112');
    await page.evaluate(() => window.getSelection().selectAllChildren(document.querySelector('#screen .row')));
    await page.keyboard.press('Control+c');
    await settle(page);
    assert.match(await prompt_row(page), /\? 12 *$/);
    await close_page(page);
  });

  test('a break ends the page after the pause and one key', async () => {
    const page = await open_page();
    const run = await type_script(page, 'i\r112\x03x');
    assert.equal(run.ended, true);
    assert.equal(await page.isVisible('#again'), true);
    await close_page(page);
  });
});

describe('a phone held sideways', () => {
  test('on-screen keys and the phone keyboard enter a lap time and a length', async () => {
    const page = await open_page(kPhoneSideways);
    const bar = await page.evaluate(() => Array.from(document.querySelectorAll('#keys button'))
      .filter((b) => b.getBoundingClientRect().width > 0).map((b) => b.textContent));
    for (const label of ['Esc', 'Enter', 'Bksp', '←', '→', 'Home', 'End', 'Ins', 'Del', 'Tab', 'Ctrl-T', 'Ctrl-C'])
      assert.ok(bar.includes(label), label);
    const fits = await page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.querySelector('#screen .row'));
      return { text: range.getBoundingClientRect().right, page: document.documentElement.clientWidth,
               scroll: document.documentElement.scrollWidth };
    });
    assert.ok(fits.text <= fits.page && fits.scroll <= fits.page, JSON.stringify(fits));

    await page.tap('#screen');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys');
    const soft = async (text) => { await page.keyboard.insertText(text); await settle(page); };
    const tap = async (label) => { await page.tap(`#keys button:text-is("${label}")`); await settle(page); };
    await soft('i');
    await tap('Enter');
    await soft('1');
    await soft('4x');      // a slip, taken back
    await tap('Bksp');
    await soft('5');
    await tap('Enter');
    await soft('3');
    await soft('75');
    await tap('Home');
    await tap('Ins');      // insert mode: the point goes before the 7
    await soft('.');
    await tap('Enter');
    await soft('6');
    for (const line of ['       LAP TIME =  0:45.0', '   TRACK LENGTH = 0.750 miles', '  AVERAGE SPEED =  60.00 mph'])
      assert.ok(await shows(page, line), line);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys');

    await soft('5');
    await soft('.5');
    await tap('Enter');
    await soft('7');
    assert.ok(await shows(page, kTableRow));
    await save_screenshot(page, 'web-phone.png');
    await close_page(page);
  });
});

describe('quiet and self-contained', () => {
  test('over 5 s of waiting for a key no timer or animation frame runs', async () => {
    const page = await open_page();
    await type_script(page, 'i\r');
    const blank = await page.context().newPage();  // what an empty page costs meanwhile
    const work = await Promise.all([page, blank].map(async (p) => {
      const cdp = await p.context().newCDPSession(p);
      await cdp.send('Performance.enable');
      return async () => {
        const { metrics } = await cdp.send('Performance.getMetrics');
        const seconds = (name) => metrics.find((m) => m.name === name).value;
        return { script: seconds('ScriptDuration'), task: seconds('TaskDuration') };
      };
    }));
    const timers_before = await page.evaluate(() => ({ ...window.__timers }));
    const before = await Promise.all(work.map((w) => w()));
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const after = await Promise.all(work.map((w) => w()));
    const timers_after = await page.evaluate(() => ({ ...window.__timers }));
    assert.deepEqual(timers_after, timers_before);
    const ms = (i, what) => Number(((after[i][what] - before[i][what]) * 1000).toFixed(2));
    figures.waiting_5s_script_ms = ms(0, 'script');
    figures.waiting_5s_main_thread_ms = ms(0, 'task');
    figures.empty_page_5s_main_thread_ms = ms(1, 'task');
    await close_page(page);
  });

  test('no request leaves the page, from disk or from a static server', async () => {
    const served = fs.readFileSync(kPage);
    const server = http.createServer((request, response) => {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(served);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const url = `http://127.0.0.1:${server.address().port}/veltrano.html`;
    try {
      for (const address of [kPageUrl, url]) {
        const page = await open_page({ viewport: kDesktop }, address);
        await type_script(page, 'i\r145\r7a\x1bh\x1b');
        assert.deepEqual(page.requests, [address]);
        figures[`first_screen_ms_${address.split(':')[0]}`] = await page.evaluate(
          () => performance.getEntriesByName('veltrano-first-screen')[0].startTime);
        await close_page(page);
      }
    } finally {
      server.close();
    }
  });

  test('the page is one file alone in its folder', () => {
    assert.deepEqual(fs.readdirSync(path.dirname(kPage)), ['veltrano.html']);
    figures.page_bytes = fs.statSync(kPage).size;
    figures.page_gzipped_bytes = zlib.gzipSync(fs.readFileSync(kPage), { level: 9 }).length;
  });
});

after(() => {
  if (kOutDir) fs.writeFileSync(path.join(kOutDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
});
