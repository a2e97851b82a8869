// The page in Debian's chromium: the headless key scripts typed as key events give the golden
// screens; colours, cursor forms, bell, touch, the end, no requests, no timers while waiting;
// what a screen reader gets; the installable app, offline and after a rebuild.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

import { headless_scripts, key_presses } from './key_scripts.mjs';
import { frames, golden_rows, keyboard_over_the_page, rows, save_screenshot, settle } from './page_driver.mjs';
import { first_paint, metrics_of, without_scripts } from './measure.mjs';
import { figure_table, missing, write_into } from './figures.mjs';

const require = createRequire(import.meta.url);
const keys = require('../page_keys.js');

const kPage = process.env.VELTRANO_PAGE;
const kPageUrl = pathToFileURL(kPage).href;
const kGoldenDir = process.env.VELTRANO_GOLDEN_DIR;
const kOutDir = process.env.VELTRANO_OUT_DIR;
// With VELTRANO_UPDATE_SCREENSHOTS set, the pictures and figures in doc/ are written afresh.
const kDocDir = process.env.VELTRANO_UPDATE_SCREENSHOTS ? process.env.VELTRANO_DOC_DIR : null;
const kDesktop = { width: 1280, height: 720 };
const kTableRow = '   62.07   61.36   60.67   60.00   59.34';  // 3/4 mile around 45 s
const kBlankScreen = Array(25).fill(' '.repeat(80));
const kPhoneSideways = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true };
// The same phone with its keyboard up: the height it leaves.
const kKeyboardUpHeight = 170;
const kPhoneUpright = { ...kPhoneSideways, viewport: { width: 390, height: 844 } };
const kApp = process.env.VELTRANO_APP;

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
  figures.chromium = browser.version().split('.')[0];
  figures.date = new Date().toISOString().slice(0, 10);
  if (kOutDir) fs.mkdirSync(kOutDir, { recursive: true });
});
after(async () => { await browser.close(); });

// A fresh page at the first screen. `requests` collects every request it makes.
async function open_page(options = { viewport: kDesktop }, url = kPageUrl) {
  return open_in(await browser.newContext(options), url);
}

async function open_in(context, url) {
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

// A page on a phone held sideways, its screen tapped and the phone's keyboard then up, as the
// page sees it: the window shortened to `height`.
async function open_keyboard_up(height = kKeyboardUpHeight) {
  const page = await open_page(kPhoneSideways);
  await page.tap('#screen');
  await page.setViewportSize({ width: kPhoneSideways.viewport.width, height });
  await frames(page);
  return page;
}

async function close_page(page) {
  assert.deepEqual(page.errors, []);
  await page.context().close();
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

// A static server on 127.0.0.1 for the files under `server.root` (which a test may change).
// `max_age`: how long the browser may keep each file but sw.js in its HTTP cache, in seconds, as
// many hosts say. `redirects`: { path: [status, location] }, as a host may send / to
// /index.html, or back.
async function serve(root, max_age = 0, redirects = {}) {
  const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                   '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const asked = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (Object.prototype.hasOwnProperty.call(redirects, asked)) {
      const [status, location] = redirects[asked];
      response.writeHead(status, { location });
      response.end();
      return;
    }
    const name = asked.slice(1) || 'index.html';
    server.asked.push(name);
    const file = path.join(server.root, name);
    if (!file.startsWith(server.root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'content-type': kTypes[path.extname(file)] || 'application/octet-stream' };
    if (max_age > 0 && name !== 'sw.js') headers['cache-control'] = `max-age=${max_age}`;
    response.writeHead(200, headers);
    response.end(fs.readFileSync(file));
  });
  server.root = root;
  server.asked = [];  // the files asked for, in order
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  return server;
}

// The cursor as drawn: its shape, the column it covers, its height as a share of its row's,
// and where it, its row and the visual viewport are, in the page's pixels.
function cursor_look(page) {
  return page.evaluate(() => {
    const c = document.getElementById('cursor');
    const row = document.querySelectorAll('#screen .row')[Number(c.style.getPropertyValue('--row')) - 1];
    const range = document.createRange();
    range.selectNodeContents(row);
    const cells = range.getBoundingClientRect();
    const line = row.getBoundingClientRect();
    const box = c.getBoundingClientRect();
    const view = window.visualViewport;
    return {
      shape: c.dataset.shape,
      column: Math.round((box.left - cells.left) / (cells.width / 80)) + 1,
      height: box.height / line.height,
      at_bottom: Math.abs(box.bottom - line.bottom) < 1,
      visible: box.width > 0 && box.height > 0,
      left: box.left, row_top: line.top, row_bottom: line.bottom,
      view_top: view.offsetTop, view_bottom: view.offsetTop + view.height,
    };
  });
}

// What the live region says, as heard: the zero-width space that marks every other
// announcement is not.
async function spoken(page) {
  return (await spoken_raw(page)).replaceAll('\u200b', '');
}

function spoken_raw(page) {
  return page.evaluate(() => document.getElementById('spoken').textContent);
}

// The boxes of the buttons shown, by label.
function buttons_shown(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('button'))
    .filter((b) => b.getBoundingClientRect().width > 0)
    .map((b) => { const r = b.getBoundingClientRect(); return { label: b.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height }; }));
}

// A row's cell height, and where its 80 characters end, in CSS px.
function cell_of(page) {
  return page.evaluate(() => {
    const row = document.querySelector('#screen .row');
    const range = document.createRange();
    range.selectNodeContents(row);
    const text = range.getBoundingClientRect();
    return { height: row.getBoundingClientRect().height, text_height: text.height, text_right: text.right,
             text_width: text.width, width: document.documentElement.clientWidth,
             page_scroll_width: document.documentElement.scrollWidth };
  });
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
    const cursor = () => cursor_look(page);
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
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys');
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

  test('after the end, Enter starts again wherever the focus is', async () => {
    const kFocus = [
      ['Start again', () => document.getElementById('again').focus()],
      ['nothing', () => document.activeElement.blur()],
      ['an on-screen key', () => document.querySelector('#keys button').focus()],
    ];
    for (const [where, focus] of kFocus) {
      const page = await open_page();
      await type_script(page, 'i\r\x1b');
      await page.evaluate(focus);
      await page.keyboard.press('Enter');
      await settle(page);
      assert.deepEqual(await rows(page), golden_rows('unit_question'), where);
      await type_script(page, 'm\r');  // one run, and the Enter did not reach it
      assert.ok(await shows(page, '   TRACK LENGTH = 0.000 kilometers'), where);
      await close_page(page);
    }
  });

  test('keys typed before the end do not reach the next run', async () => {
    const type_ahead = (page, keys) => page.evaluate((keys) => {  // all queued before the program reads any
      for (const key of keys) window.dispatchEvent(new KeyboardEvent('keydown', { key }));
    }, keys);
    // [how the run ends, keys before, then keys typed at once: the last key of the run and keys after it]
    const kEnds = [
      ['ESC at the menu', 'i\r', ['Escape', 'm', 'Enter', '1']],
      ['the key after a break', 'i\r112\x03', ['x', 'm', 'Enter', '1']],
    ];
    for (const [end, before, ahead] of kEnds) {
      const page = await open_page();
      await type_script(page, before);
      await type_ahead(page, ahead);
      assert.equal(await settle(page), 'ended', end);  // the Enter typed ahead did not start again
      await page.click('#again:visible');
      await settle(page);
      assert.deepEqual(await rows(page), golden_rows('unit_question'), end);
      await type_script(page, 'i\r');
      assert.ok(await shows(page, '   TRACK LENGTH = 0.000 miles'), end);
      await close_page(page);
    }
  });

  test('a second bell during the flash starts the same flash again', async () => {
    const page = await open_page();
    // The page's animations slowed a thousandfold, so that the test's own steps take no time of
    // the flash's 200 ms.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Animation.enable');
    await cdp.send('Animation.setPlaybackRate', { playbackRate: 0.001 });
    await type_script(page, 'i\r1\x1b[A');  // Up in an answer rings the bell
    const flashes = () => page.evaluate(() => document.getAnimations().filter((a) => a.id === 'bell')
      .map((a) => ({ time: a.currentTime, state: a.playState })));
    await page.evaluate(() => { document.getAnimations().find((a) => a.id === 'bell').currentTime = 150; });
    await type_script(page, '\x1b[A');
    const [again, ...more] = await flashes();
    assert.deepEqual(more, []);
    assert.ok(again.state === 'running' && again.time < 10, JSON.stringify(again));
    // Once it has ended, a bell flashes again.
    await page.evaluate(() => document.getAnimations().find((a) => a.id === 'bell').finish());
    assert.deepEqual(await flashes(), []);
    await type_script(page, '\x1b[A');
    assert.deepEqual((await flashes()).map((f) => f.state), ['running']);
    const bell = await page.evaluate(() => ({ bells: document.body.dataset.bells, animations: window.__animations.length }));
    assert.deepEqual(bell, { bells: '3', animations: 1 });  // one animation for every flash
    await close_page(page);
  });

  test('the phone keyboard\'s Enter is Enter, also as Ctrl-Enter or a line break', async () => {
    const input = (page, type) => page.evaluate((type) => document.getElementById('soft-keys')
      .dispatchEvent(new InputEvent('input', { inputType: type, bubbles: true })), type);
    // [how the phone's keyboard sends its Enter to the hidden input]
    const kEnters = [
      ['Ctrl-Enter', (page) => page.keyboard.press('Control+Enter')],
      ['a line break', (page) => input(page, 'insertLineBreak')],
      ['a paragraph', (page) => input(page, 'insertParagraph')],
    ];
    for (const [how, enter] of kEnters) {
      const page = await open_page(kPhoneSideways);
      await page.tap('#screen');
      await page.keyboard.insertText('m');
      await settle(page);
      await enter(page);
      await settle(page);
      assert.ok(await shows(page, '   TRACK LENGTH = 0.000 kilometers'), how);
      await close_page(page);
    }
    // A keyboard's own Ctrl-Enter elsewhere stays Ctrl-J, which ends no answer.
    const page = await open_page();
    await type_script(page, 'm');
    await page.keyboard.press('Control+Enter');
    await settle(page);
    assert.match((await rows(page))[9], /ENGLISH\?\? m *$/);
    assert.equal(await shows(page, '   TRACK LENGTH'), false);
    await close_page(page);
  });

  test('the phone keyboard\'s delete key is Backspace', async () => {
    const page = await open_page(kPhoneSideways);
    await page.tap('#screen');
    const soft = async (text) => { await page.keyboard.insertText(text); await settle(page); };
    // As the phone's keyboard deletes: the input's selected blank, an input event of type
    // deleteContentBackward.
    const delete_key = async () => {
      assert.equal(await page.evaluate(() => { document.execCommand('delete'); return document.activeElement.value; }), ' ');
      await settle(page);
    };
    await soft('i');
    await page.tap('#keys button:text-is("Enter")');
    await settle(page);
    await soft('1');
    await soft('456');
    await delete_key();
    await delete_key();
    assert.match(await prompt_row(page), /\? 4 *$/);
    await soft('5');
    await page.tap('#keys button:text-is("Enter")');
    await settle(page);
    assert.ok(await shows(page, '       LAP TIME =  0:45.0'));
    await close_page(page);
  });
});

describe('a screen reader', () => {
  test('the screen is a named region, the hidden input is labelled, the live region is polite', async () => {
    const page = await open_page();
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const named = (name) => nodes.filter((n) => !n.ignored && n.name && n.name.value === name)
      .map((n) => n.role.value);
    assert.deepEqual(named('Veltrano screen'), ['region']);
    assert.deepEqual(named('Keyboard input'), ['textbox']);
    const live = nodes.filter((n) => !n.ignored && (n.properties || []).some(
      (p) => p.name === 'live' && p.value.value === 'polite'));
    assert.deepEqual(live.map((n) => n.role.value), ['status', 'status']);  // the program's words; the update notice
    assert.ok(!nodes.some((n) => !n.ignored && n.role.value === 'textbox' && !n.name?.value), 'an unlabelled input');
    assert.match(await page.textContent('#hint'), /F2/);
    await close_page(page);
  });

  test('reading the screen by line passes the blank rows and says each row\'s number', async () => {
    const page = await open_page();
    await type_script(page, 'i\r1');
    const shown = await rows(page);
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const by_id = new Map(nodes.map((n) => [n.nodeId, n]));
    // The screen's text as a screen reader reads it, in order.
    const read = [];
    const walk = (node) => {
      if (!node.ignored && node.role.value === 'StaticText') read.push(node.name.value);
      for (const child of node.childIds || []) walk(by_id.get(child));
    };
    walk(nodes.find((n) => !n.ignored && n.name?.value === 'Veltrano screen'));
    const written = shown.map((text, i) => [i + 1, text]).filter(([, text]) => text.trim() !== '');
    assert.ok(written.length < 25 && written.length > 10, 'blank rows and written ones');
    assert.deepEqual(read.join('').split(/(?=row \d+: )/).map((line) => line.trimEnd()),
                     written.map(([number, text]) => `row ${number}: ${text}`.trimEnd()));
    // Copied, the rows are the screen's text alone.
    assert.equal(await page.evaluate(() => document.getElementById('screen').innerText), shown.join('\n'));
    await close_page(page);
  });

  test('on a touch screen the text box names Where am I, and the arrow keys are said in words', async () => {
    const page = await open_page(kPhoneSideways);
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const input = nodes.find((n) => !n.ignored && n.name?.value === 'Keyboard input');
    assert.match(input.description?.value, /^The Where am I key\b.* says where the cursor is\.$/);
    assert.doesNotMatch(input.description.value, /F2/);
    const buttons = nodes.filter((n) => !n.ignored && n.role.value === 'button').map((n) => n.name.value);
    for (const words of ['Left', 'Right', 'Where am I', 'Enter', 'Esc']) assert.ok(buttons.includes(words), words);
    assert.ok(!buttons.some((name) => /[\u2190-\u21ff]/.test(name)), buttons.join());
    await close_page(page);
  });

  test('each update says the rows that changed, a bell as "bell", never the whole screen again', async () => {
    const page = await open_page();
    assert.equal(await spoken(page), golden_rows('unit_question').map((r) => r.trim()).filter((r) => r).join('\n'));
    // [keys, what is said]
    const kUpdates = [
      ['i\r1', 'LAP TIME IN seconds?'],
      ['4', '4'],                                       // in an answer, what the key did
      ['5', '5'],
      ['\x1b[A', 'bell'],                              // Up: only the bell
      ['\x1b[H6', '6'],                                 // overwrite at the start
      ['\r', 'LAP TIME =  1:05'],                     // the prompt row is blank again: not said
      ['11:\r', 'Redo from start\nLAP TIME IN seconds?'],
    ];
    for (const [keys, said] of kUpdates) {
      await type_script(page, keys);
      assert.equal(await spoken(page), said, JSON.stringify(keys));
    }
    await close_page(page);
  });

  test('F2 says the cursor\'s row and column and the insert mode', async () => {
    const page = await open_page();
    // [keys, what F2 says then]
    const kWhere = [
      ['i\r', /^row \d+, column \d+, no answer being typed$/],
      ['1', /^row 10, column 24, overwrite mode$/],        // behind "  LAP TIME IN seconds? "
      ['12\x1b[D', /^row 10, column 25, overwrite mode$/],
      ['\x1b[2~', /^row 10, column 25, insert mode$/],
    ];
    for (const [keys, said] of kWhere) {
      await type_script(page, keys);
      const screen = await rows(page);
      await page.keyboard.press('F2');
      assert.match(await spoken(page), said, JSON.stringify(keys));
      assert.deepEqual(await rows(page), screen, 'F2 is not a key for the program');
    }
    await close_page(page);
  });
});

describe('what a listener hears', () => {
  // [keys, what is said after each key]; every key a stop of its own, as typed by hand.
  async function hear(page, steps) {
    for (const [keys, said] of steps) {
      await type_script(page, keys);
      assert.equal(await spoken(page), said, JSON.stringify(keys));
    }
  }

  test('typing an answer says each key: the character, the move, the mode, the deletion', async () => {
    const page = await open_page();
    await hear(page, [
      ['i\r1', 'LAP TIME IN seconds?'],   // the new row, whole
      ['4', '4'],
      ['5', '5'],
      ['.', 'point'],
      ['\x1b[D', 'point'],               // Left: onto the point
      ['\x1b[H', '4'],                   // Home
      ['\x1b[C', '5'],                   // Right
      ['\x1b[2~', 'insert mode'],        // Ins
      ['1', '1'],                        // inserted before the 5
      ['\x1b[3~', 'deleted 5'],          // Del
      ['\x7f', 'deleted 1'],             // Backspace
      ['\x1b[F', 'blank\noverwrite mode'],  // End: past the last character, insert mode off
      ['\x1b[2~', 'insert mode'],
      ['\x1b[2~', 'overwrite mode'],
      ['\t', '6 blanks'],                // Tab at position 2
      ['\x1b', 'deleted 4.'],            // Esc: the whole answer
      ['11:\r', 'Redo from start\nLAP TIME IN seconds?'],  // refused: the rows again
    ]);
    await close_page(page);
  });

  test('back from a page: "main screen" and only the values that differ; the menu once', async () => {
    const page = await open_page();
    await type_script(page, 'i\r');
    const menu = await spoken(page);
    assert.match(menu, /PRESS KEY TO SELECT\n\(1\) {2}ENTER LAP TIME/);
    await hear(page, [
      ['h', golden_rows('page_help').slice(3).map((r) => r.trim()).filter((r) => r).join('\n')],
      ['x', 'main screen'],                          // nothing differs
      ['145\r', 'LAP TIME =  0:45.0'],
    ]);
    await type_script(page, 'c');                    // the contact page, said as it stands
    assert.match(await spoken(page), /^Email addresses:[\s\S]*Press any key to continue$/);
    await hear(page, [['x', 'main screen\nLAP TIME =  0:00.0']]);  // the restart set it to 0
    await close_page(page);
  });

  test('the table is said as nine pairs of a time and its speed, in the screen\'s words', async () => {
    const page = await open_page();
    await type_script(page, 'i\r145\r5.5\r3.75\r7');
    const shown = await rows(page);
    const times = shown[12].trim().split(/\s+/);
    const speeds = shown[13].trim().split(/\s+/);
    assert.equal(times.length, 9);
    const pairs = times.map((t, i) => `${t} seconds, ${speeds[i]} mph`);
    assert.equal(pairs[0], '43.50 seconds, 62.07 mph');
    assert.equal(await spoken(page),
                 ['Speed displayed is mph  Times are in seconds', ...pairs, 'Press any key to continue'].join('\n'));
    await close_page(page);
  });

  test('the same words twice in a row are said again: the live region changes', async () => {
    const page = await open_page();
    await type_script(page, 'i\r1');
    const heard = [];
    for (let i = 0; i < 3; ++i) {
      const node = await page.evaluate(() => document.getElementById('spoken').firstChild);
      await page.keyboard.press('F2');
      heard.push({ raw: await spoken_raw(page), said: await spoken(page),
                   fresh: await page.evaluate((old) => document.getElementById('spoken').firstChild !== old, node) });
    }
    assert.deepEqual(heard.map((h) => h.said), Array(3).fill('row 10, column 24, overwrite mode'));
    assert.notEqual(heard[0].raw, heard[1].raw);
    assert.notEqual(heard[1].raw, heard[2].raw);
    assert.ok(heard.every((h) => h.fresh), 'a fresh node each time');
    await close_page(page);
  });

  test('the end of a run is said, and the focus moves to Start again', async () => {
    // [how the run ends, its keys, the page]
    const kEnds = [
      ['ESC at the menu', 'i\r\x1b', () => open_page()],
      ['a break', 'i\r112\x03x', () => open_page()],
      ['ESC on a phone', 'i\r\x1b', async () => { const p = await open_page(kPhoneSideways); await p.tap('#screen'); return p; }],
    ];
    for (const [end, keys, open] of kEnds) {
      const page = await open();
      await type_script(page, keys);
      assert.equal(await spoken(page), 'run ended; Start again begins a new run', end);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'again', end);
      await page.keyboard.press('Enter');
      await settle(page);
      assert.equal(await spoken(page), golden_rows('unit_question').map((r) => r.trim()).filter((r) => r).join('\n'), end);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys', `${end}: the keys back in the text box`);
      await close_page(page);
    }
  });

  test('F2 and Where am I on a cursor past the last column say column 80', async () => {
    const page = await open_page(kPhoneSideways);
    await type_script(page, 'i\r1');
    // The cursor as the program may leave it behind a full row.
    await page.evaluate(() => VeltranoPage.set_cursor(10, 81, 'underline'));
    await page.keyboard.press('F2');
    assert.equal(await spoken(page), 'row 10, column 80, overwrite mode');
    await page.evaluate(() => VeltranoPage.set_cursor(12, 5, 'block'));
    await page.tap('#keys button:text-is("Where am I")');
    assert.equal(await spoken(page), 'row 12, column 5, insert mode');
    await close_page(page);
  });

  test('the Where am I key says what F2 says and types nothing', async () => {
    const page = await open_page(kPhoneSideways);
    await page.tap('#screen');
    // [keys, what the key says then]
    const kWhere = [
      ['i\r', /^row \d+, column \d+, no answer being typed$/],
      ['1', /^row 10, column 24, overwrite mode$/],
      ['12\x1b[D\x1b[2~', /^row 10, column 25, insert mode$/],
    ];
    for (const [keys, said] of kWhere) {
      await type_script(page, keys);
      const screen = await rows(page);
      await page.tap('#keys button:text-is("Where am I")');
      assert.match(await spoken(page), said, JSON.stringify(keys));
      await page.keyboard.press('F2');
      assert.match(await spoken(page), said, 'F2 the same');
      assert.deepEqual(await rows(page), screen, 'not a key for the program');
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'waiting');
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys', 'the keyboard stays up');
    await close_page(page);
  });

  test('on a desktop the keys\' labelled input has the focus from the start, and gets it back', async () => {
    const page = await open_page();
    const focused = async () => {
      const cdp = await page.context().newCDPSession(page);
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      return nodes.filter((n) => !n.ignored && n.role.value !== 'RootWebArea' &&
                              (n.properties || []).some((p) => p.name === 'focused' && p.value.value))
        .map((n) => `${n.role.value} "${n.name.value}"`);
    };
    assert.deepEqual(await focused(), ['textbox "Keyboard input"']);
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const input = nodes.find((n) => !n.ignored && n.name?.value === 'Keyboard input');
    assert.equal(input.description?.value, 'F2 says where the cursor is.', 'described by the hint');
    await type_script(page, 'i\r');
    await page.click('#keys button:text-is("Ctrl-T")');
    await settle(page);
    assert.deepEqual(await focused(), ['textbox "Keyboard input"'], 'after a key under the screen');
    await page.mouse.click(5, 5);  // beside the screen: nothing selected
    assert.deepEqual(await focused(), ['textbox "Keyboard input"'], 'after a click');
    await close_page(page);
  });

  test('the phone\'s keyboard suits the question: text for letters, decimal for numbers', async () => {
    const page = await open_page(kPhoneSideways);
    const mode = () => page.evaluate(() => document.getElementById('soft-keys').inputMode);
    // [keys, inputmode]
    const kModes = [
      ['', 'text'],             // the unit question
      ['x\r', 'text'],          // asked again
      ['i\r', 'text'],          // the menu
      ['1', 'decimal'],         // a lap time, in seconds
      ['45\r', 'text'],         // the menu again
      ['2', 'decimal'],         // a speed
      ['1,5\r', 'decimal'],     // refused: asked again
      ['\r3', 'decimal'],       // a length
      ['\r5', 'decimal'],       // the increment
      ['\rh', 'text'],          // a page
    ];
    for (const [keys, want] of kModes) {
      await type_script(page, keys);
      assert.equal(await mode(), want, JSON.stringify(keys));
    }
    await close_page(page);
  });
});

describe('a phone\'s sizes', () => {
  const kViewports = [['upright', () => open_page(kPhoneUpright)], ['sideways', () => open_page(kPhoneSideways)],
                      ['keyboard up', () => open_keyboard_up()], ['desktop', () => open_page({ viewport: kDesktop })]];

  test('every key, Start again too, is at least 44 by 44 px, with the 80 columns in view', async () => {
    for (const [name, open] of kViewports) {
      const page = await open();
      await type_script(page, 'i\r\x1b');  // ended: Start again shows
      for (const b of await buttons_shown(page)) {
        assert.ok(b.width >= 44 && b.height >= 44, `${name}: ${b.label} ${b.width}x${b.height}`);
        figures.smallest_key_px = Math.min(figures.smallest_key_px ?? Infinity, b.width, b.height);
      }
      assert.ok((await buttons_shown(page)).some((b) => b.label === 'Start again'), name);
      const cell = await cell_of(page);
      assert.ok(cell.text_right <= cell.width && cell.page_scroll_width <= cell.width, `${name}: ${JSON.stringify(cell)}`);
      await close_page(page);
    }
  });

  test('upright the screen fills the width, the keys below it; larger text is as tall as sideways', async () => {
    const sideways = await open_page(kPhoneSideways);
    const sideways_cell = await cell_of(sideways);
    await close_page(sideways);
    const page = await open_page(kPhoneUpright);
    const cell = await cell_of(page);
    assert.ok(cell.text_width >= 0.9 * cell.width, `fills the width: ${JSON.stringify(cell)}`);
    const screen_bottom = await page.evaluate(() => document.getElementById('frame').getBoundingClientRect().bottom);
    for (const b of await buttons_shown(page)) assert.ok(b.top >= screen_bottom, `${b.label} below the screen`);
    await page.tap('#keys button:text-is("Larger text")');
    const larger = await cell_of(page);
    figures.cell_height_sideways_px = sideways_cell.height;
    figures.cell_height_upright_px = cell.height;
    figures.cell_height_upright_larger_px = larger.height;
    assert.ok(larger.height >= sideways_cell.height - 0.01, `${larger.height} px, ${sideways_cell.height} px sideways`);
    // No row wraps: each is one cell high; the rows scroll sideways in the frame, not the page.
    assert.ok(Math.abs(larger.text_height - larger.height) < 1, JSON.stringify(larger));
    assert.ok(larger.page_scroll_width <= larger.width, JSON.stringify(larger));
    assert.equal(await page.getAttribute('#keys button:text-is("Larger text")', 'aria-pressed'), 'true');
    await page.tap('#keys button:text-is("Larger text")');
    assert.ok(Math.abs((await cell_of(page)).height - cell.height) < 0.01, 'and back');
    // The cursor's cell is kept in view: when the text grows with the cursor far right in an
    // answer, and as it is typed on.
    const cursor_in_view = async (when) => {
      const at = await cursor_look(page);
      const frame = await page.evaluate(() => document.getElementById('frame').getBoundingClientRect());
      assert.ok(at.left >= frame.left && at.left < frame.right, `${when}: ${JSON.stringify({ at, frame })}`);
    };
    await page.tap('#screen');
    await type_script(page, 'i\r1' + '7'.repeat(55));
    await page.tap('#keys button:text-is("Larger text")');
    await cursor_in_view('grown');
    const right = await page.evaluate(() => document.getElementById('frame').scrollLeft);
    await type_script(page, '\x1b[H');
    await cursor_in_view('back at the answer\'s start');
    assert.ok(await page.evaluate(() => document.getElementById('frame').scrollLeft) < right, 'scrolled back left');
    await type_script(page, '7'.repeat(53));
    await cursor_in_view('typed');
    assert.deepEqual((await rows(page)).length, 25);
    await close_page(page);
  });

  test('with the phone keyboard up, Enter, Bksp and Esc stay in view above it, and work', async () => {
    const page = await open_keyboard_up();
    const in_view = async () => {
      const view = await page.evaluate(() => ({ top: visualViewport.offsetTop, bottom: visualViewport.offsetTop + visualViewport.height }));
      const shown = await buttons_shown(page);
      for (const label of ['Enter', 'Bksp', 'Esc', 'Where am I']) {
        const b = shown.find((x) => x.label === label);
        assert.ok(b && b.top >= view.top && b.bottom <= view.bottom + 0.5, `${label}: ${JSON.stringify({ b, view })}`);
      }
      const at = await cursor_look(page);
      const keys_top = Math.min(...shown.map((b) => b.top));
      assert.ok(at.row_bottom <= keys_top + 0.5 && at.row_top >= view.top - 0.5, `the cursor's row above the keys: ${JSON.stringify(at)}`);
    };
    // Refused answers ask lower and lower, to the bottom rows.
    for (const keys of ['i\r1', '1:\r', '1:\r', '1:\r', '1:\r']) {
      await type_script(page, keys);
      await in_view();
    }
    await page.tap('#keys button:text-is("Bksp")');
    await page.tap('#keys button:text-is("Enter")');
    await settle(page);
    assert.ok(await shows(page, '       LAP TIME =  0:00.0'));
    await close_page(page);
  });
});

describe('the phone\'s keyboard, known from the viewport', () => {
  const font = (page) => page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('frame')).fontSize));
  // The whole page in view, no scroll: the text refitted to the viewport.
  const fits = (page) => page.evaluate(() => {
    const root = document.documentElement;
    const esc = Array.from(document.querySelectorAll('#keys button')).find((b) => b.textContent === 'Esc').getBoundingClientRect();
    return root.scrollHeight <= root.clientHeight && root.scrollWidth <= root.clientWidth && esc.bottom <= root.clientHeight;
  });

  test('up once the viewport is under 0.75 of its height with the input focused; never from its shape alone', async () => {
    const full = kPhoneSideways.viewport.height;
    // [what happens, the screen tapped, the height then (px), known as the keyboard up]
    const kCases = [
      ['a keyboard of 26%', true, 290, true],
      ['the browser\'s bars, 24%', true, 296, false],
      ['the window shortened, nothing focused', false, 290, false],
    ];
    for (const [what, tapped, height, up] of kCases) {
      const page = await open_page(kPhoneSideways);
      const before = await font(page);
      if (tapped) await page.tap('#screen');
      await page.setViewportSize({ width: kPhoneSideways.viewport.width, height });
      await frames(page);
      assert.equal(await font(page) === before, up, `${what}: ${await font(page)} px, ${before} px before`);
      assert.equal(await fits(page), !up, what);
      await page.setViewportSize(kPhoneSideways.viewport);
      await frames(page);
      assert.equal(await font(page), before, `${what}: back as it was`);
      await close_page(page);
    }
    // Opened as short as a phone with its keyboard up: a short screen, the whole page in view.
    const page = await open_page({ ...kPhoneSideways, viewport: { width: 844, height: kKeyboardUpHeight } });
    await page.tap('#screen');
    assert.ok(await fits(page));
    await close_page(page);
  });

  test('over the page, the window keeping its height: the keys float above it, the cursor\'s row in view', async () => {
    const context = await browser.newContext(kPhoneSideways);
    await context.addInitScript(keyboard_over_the_page);
    const page = await open_in(context, kPageUrl);
    const before = await font(page);
    await page.tap('#screen');
    await page.evaluate(() => window.__keyboard(220));
    await frames(page);
    assert.equal(await font(page), before);
    for (const keys of ['i\r1', '1:\r', '1:\r', '1:\r', '1:\r']) {
      await type_script(page, keys);
      const at = await cursor_look(page);
      const esc = (await buttons_shown(page)).find((b) => b.label === 'Esc');
      assert.ok(at.row_top >= at.view_top - 0.5 && at.row_bottom <= esc.top + 0.5 && esc.bottom <= at.view_bottom + 0.5,
                `${JSON.stringify(keys)}: ${JSON.stringify({ at, esc })}`);
    }
    await page.evaluate(() => window.__keyboard(0));
    await frames(page);
    assert.ok(await fits(page), 'down again: the whole page');
    await close_page(page);
  });
});

describe('a small phone upright', () => {
  const kSmall = { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  const kKeyboard = 227;  // 40% of its height

  // A touch in the middle of the key `label`, which must be in what the keyboard leaves, with
  // nothing over it: no scroll brings it there first.
  async function touch_key(page, label) {
    const where = await page.evaluate((label) => {
      const button = Array.from(document.querySelectorAll('#keys button')).find((b) => b.textContent === label);
      const box = button.getBoundingClientRect();
      const [x, y] = [(box.left + box.right) / 2, (box.top + box.bottom) / 2];
      const view = window.visualViewport;
      const seen = box.top >= view.offsetTop - 0.5 && box.bottom <= view.offsetTop + view.height + 0.5 &&
        box.left >= -0.5 && box.right <= document.documentElement.clientWidth + 0.5;
      return { x, y, seen, uncovered: button.contains(document.elementFromPoint(x, y)) };
    }, label);
    assert.ok(where.seen && where.uncovered, `${label}: ${JSON.stringify(where)}`);
    await page.touchscreen.tap(where.x, where.y);
    await settle(page);
  }

  test('a whole session on the on-screen keys and the phone\'s keyboard, every key in view', async () => {
    const page = await open_page(kSmall);
    await page.tap('#screen');
    await page.setViewportSize({ width: 320, height: 568 - kKeyboard });
    await frames(page);
    const soft = async (text) => { await page.keyboard.insertText(text); await settle(page); };
    await soft('i');
    await touch_key(page, 'Enter');
    await soft('1');
    await soft('46');
    await touch_key(page, 'Bksp');      // a slip, taken back
    await soft('5');
    await touch_key(page, 'Enter');
    await soft('3');
    await soft('75');
    await touch_key(page, 'Home');
    await touch_key(page, 'Ins');
    await soft('.');
    await touch_key(page, 'Where am I');
    assert.equal(await spoken(page), 'row 10, column 27, insert mode');
    await touch_key(page, 'Enter');
    await soft('6');
    for (const line of ['       LAP TIME =  0:45.0', '   TRACK LENGTH = 0.750 miles', '  AVERAGE SPEED =  60.00 mph'])
      assert.ok(await shows(page, line), line);
    await soft('5');
    await soft('.5');
    await touch_key(page, 'Enter');
    await soft('7');
    assert.ok(await shows(page, kTableRow));
    await soft('x');
    await soft('h');                  // a page, and back
    await soft('x');
    await touch_key(page, 'Esc');     // the end
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
    await page.touchscreen.tap(...await page.evaluate(() => {
      const box = document.getElementById('again').getBoundingClientRect();
      return [(box.left + box.right) / 2, (box.top + box.bottom) / 2];
    }));
    await settle(page);
    assert.deepEqual(await rows(page), golden_rows('unit_question'));
    await close_page(page);
  });

  test('larger text scrolls the rows both ways in a cover screen, keeping the cursor\'s cell in view', async () => {
    const page = await open_page({ ...kSmall, viewport: { width: 360, height: 298 } });
    await page.tap('#screen');
    await page.tap('#keys button:text-is("Larger text")');
    const cell_in_frame = async (when) => {
      const at = await cursor_look(page);
      const frame = await page.evaluate(() => document.getElementById('frame').getBoundingClientRect());
      assert.ok(at.left >= frame.left && at.left < frame.right - 2 && at.row_top >= frame.top && at.row_bottom <= frame.bottom,
                `${when}: ${JSON.stringify({ at, frame })}`);
    };
    // Refused answers, lower each time, then a long answer and back to its start.
    for (const keys of ['i\r1', '1:\r', '1:\r', '1:\r', '1:\r', '7'.repeat(50), '\x1b[H']) {
      await type_script(page, keys);
      await cell_in_frame(JSON.stringify(keys));
    }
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
               scroll: document.documentElement.scrollWidth,
               height: document.documentElement.clientHeight, scroll_height: document.documentElement.scrollHeight };
    });
    assert.ok(fits.text <= fits.page && fits.scroll <= fits.page, JSON.stringify(fits));
    assert.ok(fits.scroll_height <= fits.height, `the whole page fits its height: ${JSON.stringify(fits)}`);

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

  test('Esc stands apart from Enter and Bksp and looks different', async () => {
    const page = await open_page(kPhoneSideways);
    const look = await page.evaluate(() => Object.fromEntries(['Esc', 'Enter', 'Bksp'].map((label) => {
      const button = Array.from(document.querySelectorAll('#keys button')).find((b) => b.textContent === label);
      const box = button.getBoundingClientRect();
      return [label, { left: box.left, right: box.right, top: box.top, background: getComputedStyle(button).backgroundColor }];
    })));
    for (const other of ['Enter', 'Bksp']) {
      const gap = look.Esc.top !== look[other].top ? Infinity
        : Math.max(look.Esc.left - look[other].right, look[other].left - look.Esc.right);
      assert.ok(gap >= 32, `${other} to Esc: ${gap} px`);
      assert.notEqual(look.Esc.background, look[other].background, other);
    }
    await close_page(page);
  });

  test('with the phone keyboard up the text stays as large, and the cursor\'s row in view', async () => {
    const font = (page) => page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('frame')).fontSize));
    const sideways = await open_page(kPhoneSideways);
    const readable = await font(sideways);
    await close_page(sideways);
    const page = await open_keyboard_up();
    assert.ok(await font(page) >= readable, `${await font(page)} px, ${readable} px sideways`);
    // Each refused answer asks three rows lower, down to the bottom.
    for (const keys of ['i\r1', '1:\r', '1:\r', '1:\r', '1:\r', '12']) {
      await type_script(page, keys);
      const at = await cursor_look(page);
      assert.ok(at.row_top >= at.view_top - 0.5 && at.row_bottom <= at.view_bottom + 0.5, `${keys}: ${JSON.stringify(at)}`);
    }
    const last_prompt = (await rows(page)).filter((r) => r.includes('LAP TIME IN seconds?')).pop();
    assert.match(last_prompt, /\? 12 /);
    await close_page(page);
  });

  test('a short window without a touch screen still shows the whole page', async () => {
    const page = await open_page({ viewport: { width: 1280, height: 400 } });
    const fits = await page.evaluate(() => [document.documentElement.scrollHeight, document.documentElement.clientHeight]);
    assert.ok(fits[0] <= fits[1], JSON.stringify(fits));
    await close_page(page);
  });

  test('a composition shows at the cursor, and a tap on Enter comes after it', async () => {
    const page = await open_page(kPhoneSideways);
    await page.tap('#screen');
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: 'm', selectionStart: 1, selectionEnd: 1 });
    const composing = await page.evaluate(() => {
      const box = document.getElementById('composing').getBoundingClientRect();
      return { text: document.getElementById('composing').textContent, left: box.left, top: box.top };
    });
    const at = await cursor_look(page);
    assert.equal(composing.text, 'm');
    assert.ok(Math.abs(composing.left - at.left) < 1 && Math.abs(composing.top - at.row_top) < 1,
              JSON.stringify({ composing, at }));
    assert.deepEqual(await rows(page), golden_rows('unit_question'), 'not typed while composed');
    await page.tap('#keys button:text-is("Enter")');
    await settle(page);
    assert.ok(await shows(page, '   TRACK LENGTH = 0.000 kilometers'));
    assert.equal(await page.textContent('#composing'), '');
    // Once typed, the composed text is not typed again when the keyboard ends the composition.
    await type_script(page, '1');
    await cdp.send('Input.imeSetComposition', { text: '45', selectionStart: 2, selectionEnd: 2 });
    await page.tap('#keys button:text-is("Bksp")');
    await settle(page);
    await page.keyboard.insertText('6');
    await settle(page);
    assert.match(await prompt_row(page), /\? 46 *$/);
    await close_page(page);
  });
});

describe('quiet and self-contained', () => {
  test('over 5 s of waiting for a key no timer, frame, style or layout pass runs, focused or not', async () => {
    const page = await open_page();
    await type_script(page, 'i\r');
    const phone = await open_page(kPhoneSideways);  // the screen tapped: the hidden input focused
    await type_script(phone, 'i\r');
    await phone.tap('#screen');
    const blank = await page.context().newPage();  // what an empty page costs meanwhile
    const pages = [page, phone, blank];
    const work = await Promise.all(pages.map(metrics_of));
    assert.equal(await phone.evaluate(() => document.hasFocus() && document.activeElement.id), 'soft-keys');
    // A selection there, not a caret: a blinking caret, even unseen, is a task and a paint twice a second.
    assert.equal(await phone.evaluate(() => document.activeElement.selectionEnd - document.activeElement.selectionStart), 1);
    const timers = () => Promise.all([page, phone].map((p) => p.evaluate(() => ({ ...window.__timers }))));
    const timers_before = await timers();
    const before = await Promise.all(work.map((w) => w()));
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const after = await Promise.all(work.map((w) => w()));
    assert.deepEqual(await timers(), timers_before);
    const passes = (i) => ['LayoutCount', 'RecalcStyleCount'].map((m) => after[i][m] - before[i][m]);
    assert.deepEqual([passes(0), passes(1)], [[0, 0], [0, 0]]);
    const ms = (i, what) => Number(((after[i][what] - before[i][what]) * 1000).toFixed(2));
    figures.waiting_5s_script_ms = ms(0, 'ScriptDuration');
    figures.waiting_5s_main_thread_ms = ms(0, 'TaskDuration');
    figures.waiting_5s_focused_phone_main_thread_ms = ms(1, 'TaskDuration');
    figures.empty_page_5s_main_thread_ms = ms(2, 'TaskDuration');
    await close_page(page);
    await close_page(phone);
  });

  test('the first screen is in the page: shown before the program runs, the same as it draws', async () => {
    const context = await browser.newContext({ viewport: kDesktop, javaScriptEnabled: false });
    const page = await context.newPage();
    await page.goto(kPageUrl);
    assert.deepEqual(await rows(page), golden_rows('unit_question'));
    const drawn = await open_page();  // and the program, drawing it again, changes nothing
    const shown = (p) => p.evaluate(() => ['screen', 'cursor'].map((id) => document.getElementById(id).outerHTML));
    assert.deepEqual(await shown(drawn), await shown(page));
    await close_page(drawn);
    await context.close();
  });

  test('keys pressed before the program has started are kept', async () => {
    const context = await browser.newContext({ viewport: kDesktop });
    await context.addInitScript(() => document.addEventListener('DOMContentLoaded', () => {
      for (const key of ['i', 'Enter', '1']) window.dispatchEvent(new KeyboardEvent('keydown', { key }));
    }));
    const page = await open_in(context, kPageUrl);
    assert.ok(await prompt_row(page));  // the English main screen, then the lap time asked
    await close_page(page);
  });

  test('no request leaves the page, from disk or from a static server', async () => {
    const server = await serve(path.dirname(kPage));
    // The figures' yardstick: the same text and look, without the program.
    const still = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'veltrano-static-')), 'static.html');
    fs.writeFileSync(still, without_scripts(fs.readFileSync(kPage, 'utf8')));
    const still_server = await serve(path.dirname(still));
    try {
      for (const address of [kPageUrl, `${server.origin}/${path.basename(kPage)}`]) {
        const page = await open_page({ viewport: kDesktop }, address);
        await type_script(page, 'i\r145\r7a\x1bh\x1b');
        assert.deepEqual(page.requests, [address]);
        const scheme = address.split(':')[0];
        figures[`first_screen_paint_ms_${scheme}`] = await first_paint(page);
        figures[`program_started_ms_${scheme}`] = await page.evaluate(
          () => performance.getEntriesByName('veltrano-first-screen')[0].startTime);
        await close_page(page);
      }
      for (const address of [pathToFileURL(still).href, `${still_server.origin}/static.html`]) {
        const context = await browser.newContext({ viewport: kDesktop });
        const page = await context.newPage();
        await page.goto(address);
        figures[`static_page_paint_ms_${address.split(':')[0]}`] = await first_paint(page);
        await context.close();
      }
    } finally {
      server.close();
      still_server.close();
      fs.rmSync(path.dirname(still), { recursive: true, force: true });
    }
  });

  test('the page is one file alone in its folder', () => {
    assert.deepEqual(fs.readdirSync(path.dirname(kPage)), ['veltrano.html']);
    figures.page_bytes = fs.statSync(kPage).size;
    figures.page_gzipped_bytes = zlib.gzipSync(fs.readFileSync(kPage), { level: 9 }).length;
  });
});

describe('the app', () => {
  const kHeadChange = ['<title>Veltrano</title>', '<title>Veltrano, built again</title>'];
  const kFirstTitle = 'Veltrano';
  const kSecondTitle = 'Veltrano, built again';
  const kNotice = 'A new version is ready: tap to restart';
  const kManifestChange = ['"Lap time,', '"Built again: lap time,'];
  // The build's app assembly run on a changed page and manifest: the next build, in `out`.
  function build_again(out) {
    const page = path.join(path.dirname(out), 'changed.html');
    fs.writeFileSync(page, fs.readFileSync(kPage, 'utf8').replace(...kHeadChange));
    const templates = path.join(path.dirname(out), 'changed-templates');
    fs.cpSync(process.env.VELTRANO_APP_TEMPLATES, templates, { recursive: true });
    const manifest = path.join(templates, 'manifest.webmanifest');
    const changed = fs.readFileSync(manifest, 'utf8').replace(...kManifestChange);
    assert.ok(changed.includes(kManifestChange[1]));
    fs.writeFileSync(manifest, changed);
    execFileSync(process.env.VELTRANO_CMAKE, [`-DPAGE=${page}`, `-DICONS=${process.env.VELTRANO_ICONS}`,
      `-DTEMPLATES=${templates}`, `-DOUT=${out}`, '-P', process.env.VELTRANO_MAKE_APP]);
  }
  const cache_names = (page) => page.evaluate(() => caches.keys());
  const cache_name_of = (dir) => fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/'(veltrano-[0-9a-f]+)'/)[1];
  const notice_shown = (page) => page.isVisible('#update');
  // A page that reloads when it should not leaves a wait unanswered: fail, do not hang.
  const kNoHang = { timeout: 120000 };

  // Two builds of the app, served from `server.root`, and a browser that has visited the first.
  async function two_builds(work) {
    const first = path.join(work, 'first');
    const second = path.join(work, 'second');
    fs.cpSync(kApp, first, { recursive: true });
    build_again(second);
    assert.notEqual(cache_name_of(first), cache_name_of(second));
    const server = await serve(first, 3600);  // the old files stay in the HTTP cache
    const context = await browser.newContext(kPhoneSideways);
    const page = await open_in(context, server.origin + '/');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    return { first, second, server, context, page };
  }
  async function in_work(body) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrano-app-'));
    const held = {};
    try {
      await body(work, held);
    } finally {
      if (held.context) await held.context.close();
      if (held.server) held.server.close();
      fs.rmSync(work, { recursive: true, force: true });
    }
  }
  // A visit's look for a new build, to its end: "none" (the same build), "installed" (waiting
  // to take over) or "redundant" (refused).
  function look_for_update(page) {
    return page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing;
      if (worker === null) return 'none';
      return new Promise((resolve) => {
        const done = () => { if (['installed', 'redundant'].includes(worker.state)) resolve(worker.state); };
        worker.addEventListener('statechange', done);
        done();
      });
    });
  }
  // A tap on the notice: the page comes back as the new build.
  async function tap_notice(page) {
    await Promise.all([page.waitForEvent('load'), page.tap('#update')]);
    await settle(page);
  }

  test('installable; offline after one visit', kNoHang, async () => {
    await in_work(async (work, held) => {
      const server = held.server = await serve(kApp);
      // Not a private window, where nothing is installable.
      const context = held.context = await chromium.launchPersistentContext(path.join(work, 'profile'), {
        executablePath: process.env.VELTRANO_CHROMIUM || '/usr/bin/chromium', ...kPhoneSideways });
      const page = await open_in(context, server.origin + '/');
      const cdp = await page.context().newCDPSession(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      assert.deepEqual(await cache_names(page), [cache_name_of(kApp)]);
      assert.ok(page.requests.every((url) => url.startsWith(server.origin + '/')), page.requests.join(' '));
      assert.equal(await page.evaluate(() => document.querySelector('link[rel="icon"]').href.startsWith('data:')), true);

      await page.context().setOffline(true);
      await page.reload();
      await settle(page);
      assert.deepEqual(await rows(page), golden_rows('unit_question'));
      await type_script(page, 'i\r145\r');
      assert.ok(await shows(page, '       LAP TIME =  0:45'));
      assert.equal(await notice_shown(page), false);
      assert.deepEqual(page.errors, []);
    });
  });

  test('a new build is looked for at the start and back in the foreground, said, and taken at a tap', kNoHang, async () => {
    await in_work(async (work, held) => {
      const { second, server, page } = Object.assign(held, await two_builds(work));
      await type_script(page, 'i\r145\r');
      // The start looked for a new build: the worker's script was asked for again.
      const looks = () => server.asked.filter((name) => name === 'sw.js').length;
      for (let look = 0; look < 200 && looks() < 2; ++look) await new Promise((resolve) => setTimeout(resolve, 50));
      assert.ok(looks() >= 2, server.asked.join(' '));
      assert.equal(await notice_shown(page), false);

      server.root = second;
      await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));  // back in view
      await page.waitForSelector('#update:visible');
      assert.equal((await page.textContent('#update')).trim(), kNotice);
      // Nothing typed is lost: the same session, the old build, until the tap.
      assert.equal(await page.title(), kFirstTitle);
      assert.ok(await shows(page, '       LAP TIME =  0:45'));
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'waiting');
      // A screen reader hears it politely, and it is a button.
      const cdp = await page.context().newCDPSession(page);
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      assert.equal(nodes.filter((n) => !n.ignored && n.name?.value === kNotice && n.role.value === 'button').length, 1);
      assert.equal(await page.evaluate(() => document.getElementById('update').closest('[role="status"]') !== null), true);

      await page.reload();  // a restart without the tap keeps the old build, and says so again
      await settle(page);
      assert.equal(await page.title(), kFirstTitle);
      await page.waitForSelector('#update:visible');

      await tap_notice(page);
      assert.equal(await page.title(), kSecondTitle);
      assert.deepEqual(await rows(page), golden_rows('unit_question'));
      assert.equal(await notice_shown(page), false);
      assert.deepEqual(await cache_names(page), [cache_name_of(second)]);
      await page.reload();
      await settle(page);
      assert.equal(await page.title(), kSecondTitle);
      assert.equal(await notice_shown(page), false);
      assert.deepEqual(page.errors, []);
    });
  });

  test('a new build waiting is the next start\'s, once every window of the app has closed', kNoHang, async () => {
    await in_work(async (work, held) => {
      const { second, server, context, page } = Object.assign(held, await two_builds(work));
      server.root = second;
      assert.equal(await look_for_update(page), 'installed');
      await page.close();
      const next = await open_in(context, server.origin + '/');
      assert.equal(await next.title(), kSecondTitle);
      assert.equal(await notice_shown(next), false);
      assert.deepEqual(next.errors, []);
    });
  });

  test('the notice takes Enter from the keyboard once the run has ended', kNoHang, async () => {
    await in_work(async (work, held) => {
      const { second, server, page } = Object.assign(held, await two_builds(work));
      server.root = second;
      assert.equal(await look_for_update(page), 'installed');
      await page.waitForSelector('#update:visible');
      await type_script(page, 'i\r\x1b');  // ended: Tab moves the focus again
      for (let tab = 0; tab < 20 && await page.evaluate(() => document.activeElement.id) !== 'update'; ++tab)
        await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'update');
      await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
      await settle(page);
      assert.equal(await page.title(), kSecondTitle);
    });
  });

  test('a half-finished deploy keeps the old build, and the finished one installs at the next visit', kNoHang, async () => {
    // The files still of the first build when the second's sw.js is already served.
    const kHalfDeploys = [['index.html'], ['manifest.webmanifest']];  // the old page; an old other file
    for (const old_files of kHalfDeploys) {
      await in_work(async (work, held) => {
        const { first, second, server, page } = Object.assign(held, await two_builds(work));
        const half = path.join(work, 'half');
        fs.cpSync(second, half, { recursive: true });
        for (const file of old_files) fs.copyFileSync(path.join(first, file), path.join(half, file));
        server.root = half;
        assert.equal(await look_for_update(page), 'redundant', old_files.join());
        assert.equal(await notice_shown(page), false);
        assert.deepEqual(await cache_names(page), [cache_name_of(first)], old_files.join());
        await page.reload();  // the old build, whole, with or without the network
        await settle(page);
        assert.equal(await page.title(), kFirstTitle);
        await page.context().setOffline(true);
        await page.reload();
        await settle(page);
        assert.deepEqual(await rows(page), golden_rows('unit_question'));
        await page.context().setOffline(false);

        server.root = second;  // the deploy has finished
        await page.reload();
        await settle(page);
        await page.waitForSelector('#update:visible');
        await tap_notice(page);
        assert.equal(await page.title(), kSecondTitle, old_files.join());
        assert.deepEqual(await cache_names(page), [cache_name_of(second)]);
        assert.deepEqual(page.errors, []);
      });
    }
  });

  test('a host that redirects / to /index.html, or back: the app opens there online and offline', kNoHang, async () => {
    // [the host, its redirect]
    const kHosts = [['/ to /index.html', { '/': [302, '/index.html'] }], ['/index.html to /', { '/index.html': [301, '/'] }]];
    for (const [host, redirects] of kHosts) {
      await in_work(async (work, held) => {
        const server = held.server = await serve(kApp, 0, redirects);
        const context = held.context = await browser.newContext(kPhoneSideways);
        const page = await open_in(context, server.origin + '/');
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        for (const offline of [false, true]) {
          await context.setOffline(offline);
          for (const address of ['/', '/index.html']) {
            await page.goto(server.origin + address);
            await settle(page);
            const at = `${host}, ${address}${offline ? ', offline' : ''}`;
            assert.deepEqual(await rows(page), golden_rows('unit_question'), at);
            assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true, at);
          }
        }
        assert.deepEqual(page.errors, [], host);
      });
    }
  });

  test('storage that holds one build: the next is refused whole, the old works on, a visit with room installs it', kNoHang, async () => {
    await in_work(async (work, held) => {
      const { first, second, server, page } = Object.assign(held, await two_builds(work));
      const cdp = await page.context().newCDPSession(page);
      // Room for this build and a fifth of another: the next build's page alone needs more.
      const { usage } = await page.evaluate(() => navigator.storage.estimate());
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: server.origin, quotaSize: Math.round(usage * 1.2) });
      server.root = second;
      assert.equal(await look_for_update(page), 'redundant');
      assert.deepEqual(await cache_names(page), [cache_name_of(first)], 'nothing of the refused build left');
      assert.equal(await notice_shown(page), false);
      for (const offline of [false, true]) {
        await page.context().setOffline(offline);
        await page.reload();
        await settle(page);
        assert.equal(await page.title(), kFirstTitle);
        assert.deepEqual(await rows(page), golden_rows('unit_question'));
      }
      await page.context().setOffline(false);

      await cdp.send('Storage.overrideQuotaForOrigin', { origin: server.origin });  // room again
      await page.reload();
      await settle(page);
      await page.waitForSelector('#update:visible');
      await tap_notice(page);
      assert.equal(await page.title(), kSecondTitle);
      assert.deepEqual(await cache_names(page), [cache_name_of(second)]);
      assert.deepEqual(page.errors, []);
    });
  });

  test('a redeploy of the same build changes nothing', kNoHang, async () => {
    await in_work(async (work, held) => {
      const { first, server, page } = Object.assign(held, await two_builds(work));
      const again = path.join(work, 'again');
      fs.cpSync(first, again, { recursive: true });
      server.root = again;
      assert.equal(await look_for_update(page), 'none');
      await page.reload();
      await settle(page);
      assert.equal(await notice_shown(page), false);
      assert.deepEqual(await cache_names(page), [cache_name_of(first)]);
      assert.equal(await page.title(), kFirstTitle);
    });
  });
  test('the app folder holds the page, its manifest, icons and service worker', () => {
    assert.deepEqual(fs.readdirSync(kApp).sort(), ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
      'index.html', 'manifest.webmanifest', 'sw.js']);
    const manifest = JSON.parse(fs.readFileSync(path.join(kApp, 'manifest.webmanifest'), 'utf8'));
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
    assert.deepEqual([manifest.background_color, manifest.theme_color], ['#000000', '#000000']);
    const png_size = (file) => { const b = fs.readFileSync(path.join(kApp, file)); return `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}`; };
    for (const icon of manifest.icons) assert.equal(png_size(icon.src), icon.sizes, icon.src);
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
    // The same page as the single file, with the manifest named.
    const page = fs.readFileSync(kPage, 'utf8');
    assert.equal(fs.readFileSync(path.join(kApp, 'index.html'), 'utf8'),
                 page.replace('<!-- app head -->', '<link rel="manifest" href="manifest.webmanifest">'));
    // The worker knows every file of its build by its SHA-256; './' is index.html.
    const worker = fs.readFileSync(path.join(kApp, 'sw.js'), 'utf8');
    const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(path.join(kApp, file))).digest('hex');
    const kCached = [['./', 'index.html'], ...fs.readdirSync(kApp).filter((f) => f !== 'sw.js').map((f) => [f, f])];
    for (const [name, file] of kCached) assert.ok(worker.includes(`'${name}': '${sha256(file)}'`), name);
  });
});

after(() => {
  if (kOutDir) {
    fs.writeFileSync(path.join(kOutDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    if (missing(figures).length === 0) fs.writeFileSync(path.join(kOutDir, 'figures.md'), figure_table(figures) + '\n');
  }
  if (kDocDir) write_into(path.join(kDocDir, 'web.md'), figures);
});
