// A timing log on the page, in Debian's chromium: chosen, dropped, or shared to the installed app
// offline; its rows, summary, refusals and CSV the command line's (the native program) for the
// same file and value, for every log fixture; a column chosen as --column does; a log of
// 100,000 laps read in pieces while keys are answered; what a screen reader gets.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const kPageUrl = pathToFileURL(process.env.VELTRANO_PAGE).href;
const kApp = process.env.VELTRANO_APP;
const kProgram = process.env.VELTRANO_PROGRAM;
// Every folder of log fixtures: the log tests' and the page's own.
const kFixtureDirs = (process.env.VELTRANO_LOG_FIXTURES || '').split(path.delimiter).filter((d) => d);
// The page's own logs, for the cases below.
const kLogs = path.join(path.dirname(fileURLToPath(import.meta.url)), 'logs');
const kKart = path.join(kLogs, 'kart_semicolons.csv');
const kDesktop = { viewport: { width: 1280, height: 720 } };
const kPhoneSideways = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true };
const kPhoneUpright = { ...kPhoneSideways, viewport: { width: 390, height: 844 } };
const kOutDir = process.env.VELTRANO_OUT_DIR;
// With VELTRANO_UPDATE_SCREENSHOTS set, the picture in doc/ is written afresh.
const kDocDir = process.env.VELTRANO_UPDATE_SCREENSHOTS ? process.env.VELTRANO_DOC_DIR : null;
// The values typed on the screen, and the command line's options for them.
const kLength = { keys: 'i\r3' + '0.75\r', options: ['--length', '0.75'] };
const kSpeed = { keys: 'm\r2' + '96.5\r', options: ['--metric', '--speed', '96.5'] };

let browser;
before(async () => {
  assert.ok(kProgram && fs.existsSync(kProgram),
    `the command line's program (${kProgram}) is built by the default preset: cmake --workflow --preset default`);
  browser = await chromium.launch({ executablePath: process.env.VELTRANO_CHROMIUM || '/usr/bin/chromium' });
});
after(async () => { await browser.close(); });

function fixtures() {
  const files = [];
  for (const dir of kFixtureDirs) {
    for (const name of fs.readdirSync(dir).sort()) {
      const file = path.join(dir, name);
      if (fs.statSync(file).isFile()) files.push(file);
    }
  }
  assert.ok(files.length > 0, `no log fixtures in ${kFixtureDirs.join(', ')}`);
  return files;
}

// What the command line answers: its CSV (with --csv) or summary, its refused lines (without
// "veltrano: "), and its status.
function program(options, file) {
  const run = spawnSync(kProgram, [...options, '--log', file], { encoding: 'latin1', maxBuffer: 1 << 30 });
  const refusals = run.stderr.split('\n').filter((line) => line !== '').map((line) => line.replace(/^veltrano: /, ''));
  return { out: run.stdout, refusals, status: run.status };
}

// The table the page should show for --csv's output: the lap (when the log has one), the lap
// time and the value worked out, by the CSV's own header.
function laps_of_csv(csv, worked_out) {
  const lines = csv.split('\n').filter((line) => line !== '');
  if (lines.length === 0) return { header: [], rows: [] };
  const header = lines[0].split(',');
  const wanted = [header.indexOf('lap'), header.findIndex((name) => name.startsWith('lap time')),
                  header.findIndex((name) => name.startsWith(worked_out))].filter((i) => i >= 0);
  return { header: wanted.map((i) => header[i]), rows: lines.slice(1).map((line) => wanted.map((i) => line.split(',')[i])) };
}

async function open_page(options = kDesktop, url = kPageUrl) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.errors = [];
  page.requests = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('request', (r) => page.requests.push(r.url()));
  await page.goto(url);
  await settle(page);
  return page;
}

async function close_page(page) {
  assert.deepEqual(page.errors, []);
  await page.context().close();
}

function settle(page) {
  return page.waitForFunction(() => ['waiting', 'ended'].includes(document.body.dataset.state));
}

// Types `keys` one at a time, each answered before the next.
async function type(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key === '\r' ? 'Enter' : key);
    await settle(page);
  }
}

function screen_text(page) {
  return page.evaluate(() => document.getElementById('screen').textContent);
}

// Until the log has been read: 'read', or what else the panel says it is ('no value', 'failed').
async function log_done(page) {
  await page.waitForFunction(() => ['read', 'no value', 'failed'].includes(document.getElementById('log').dataset.state));
  return page.evaluate(() => document.getElementById('log').dataset.state);
}

async function choose(page, file) {
  await page.setInputFiles('#log-file', file);
  return log_done(page);
}

// What the page shows of the log.
function shown(page) {
  return page.evaluate(() => {
    const table = document.getElementById('log-table');
    const text = (e) => e.querySelector('.field').textContent;
    return {
      summary: document.getElementById('log-summary').textContent,
      refusals: Array.from(document.querySelectorAll('#log-refused li'), (li) => li.textContent),
      header: table.hidden ? [] : Array.from(table.tHead.rows[0].cells, (c) => c.textContent),
      rows: table.hidden ? [] : Array.from(table.tBodies[0].rows, (r) => Array.from(r.cells, text)),
      best: table.hidden ? [] : Array.from(table.tBodies[0].rows).flatMap((r, i) => (r.classList.contains('best') ? [i] : [])),
      columns: document.getElementById('log-columns').textContent,
      choices: Array.from(document.querySelectorAll('#log-column option'), (o) => o.value),
      saves: !document.getElementById('log-saves').hidden,
    };
  });
}

// A page with the length on its screen and the kart's log read.
async function page_with_log(options = kDesktop) {
  const page = await open_page(options);
  if (options.hasTouch) await page.tap('#screen');
  await type(page, kLength.keys);
  await choose(page, kKart);
  return page;
}

// A file saved from the page. A browser lets a page save ten files at a time without asking:
// each test saves fewer in one page.
async function saved(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: download.suggestedFilename(), text: fs.readFileSync(await download.path(), 'latin1') };
}

// The page's log equals the command line's for the same file, value, column and unit.
async function expect_program_answers(page, file, value, column = '', milliseconds = false) {
  const options = [...value.options, ...(column ? ['--column', column] : []), ...(milliseconds ? ['--milliseconds'] : [])];
  const csv = program(['--csv', ...options], file);
  const summary = program(options, file);
  const got = await shown(page);
  const name = `${path.basename(file)} ${options.join(' ')}`;
  const expected = laps_of_csv(csv.out, value === kLength ? 'average speed' : 'track length');
  assert.deepEqual(got.rows, expected.rows, name);
  if (expected.rows.length > 0) assert.deepEqual(got.header, expected.header, name);
  assert.deepEqual(got.refusals, csv.refusals, name);
  assert.deepEqual(got.refusals, summary.refusals, name);
  assert.equal(got.summary, summary.out, name);
  // The best lap marked: the least lap time, every lap that has it.
  const times = expected.rows.map((r) => Number(r[expected.header.indexOf('lap time (s)')]));
  const least = Math.min(...times);
  assert.deepEqual(got.best, times.flatMap((t, i) => (t === least ? [i] : [])), name);
  assert.equal(got.saves, csv.out !== '', name);
  if (csv.out !== '') {
    assert.equal((await saved(page, '#log-save')).text, csv.out, name);
    assert.equal((await saved(page, '#log-save-comma')).text, program(['--csv', '--decimal-comma', ...options], file).out, name);
  }
  return got;
}

describe('a timing log on the page', () => {
  test('a file chosen gives the command line\'s rows, summary, refusals and CSV, for every log fixture', async () => {
    // A page with `value` on its screen and `file` read, its lap time's column as `column`, in
    // milliseconds when `milliseconds`.
    const page_reading = async (value, file, column = '', milliseconds = false) => {
      const page = await open_page();
      await type(page, value.keys);
      assert.equal(await choose(page, file), 'read', file);
      if (column) {
        await page.selectOption('#log-column', column);
        assert.equal(await log_done(page), 'read');
      }
      if (milliseconds) {
        await page.check('#log-milliseconds');
        assert.equal(await log_done(page), 'read');
      }
      return page;
    };
    for (const value of [kLength, kSpeed]) {
      for (const file of fixtures()) {
        const page = await page_reading(value, file);
        const got = await expect_program_answers(page, file, value);
        assert.deepEqual(page.requests.filter((url) => !url.startsWith('file:')), []);
        await close_page(page);
        // Where the command line asks whether the lap times are milliseconds, the page reads them
        // so as --milliseconds does.
        if (got.refusals.some((line) => line.includes('--milliseconds'))) {
          const in_milliseconds = await page_reading(value, file, '', true);
          await expect_program_answers(in_milliseconds, file, value, '', true);
          await close_page(in_milliseconds);
        }
        // Where the log cannot tell the lap time's column, every column of its first line is
        // offered, each read as --column reads it.
        if (got.rows.length > 0 || got.choices.length < 2) continue;
        for (const column of got.choices.filter((c) => c !== '')) {
          const chosen = await page_reading(value, file, column);
          await expect_program_answers(chosen, file, value, column);
          await close_page(chosen);
        }
      }
    }
  });

  test('a refusal is listed with its line; the columns read are said; another is chosen as --column', async () => {
    const page = await page_with_log();
    const file = kKart;
    const got = await shown(page);
    assert.deepEqual(got.refusals, ["line 5: '1:75' has seconds outside 0 to under 60"]);
    assert.equal(got.columns, 'Lap times from column 2, "Lap time"; lap numbers from column 1, "Lap".');
    assert.deepEqual(got.choices, ['', '1', '2', '3']);
    // The choice takes the focus from the screen's keys: the page stays at the log.
    await page.locator('#log-column').scrollIntoViewIfNeeded();
    const scrolled = await page.evaluate(() => scrollY);
    await page.focus('#log-column');
    assert.equal(await page.evaluate(() => scrollY), scrolled);
    await page.selectOption('#log-column', '3');
    await log_done(page);
    assert.match((await shown(page)).columns, /^Lap times from column 3, "S1"; .* \(chosen, as --column 3\)\.$/);
    await expect_program_answers(page, file, kLength, '3');
    await close_page(page);
  });

  test('a file dropped on the page is read as one chosen', async () => {
    const page = await open_page();
    await type(page, kLength.keys);
    const file = path.join(kLogs, 'tab_crlf.txt');
    const data = await page.evaluateHandle((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'tab_crlf.txt', { type: 'text/plain' }));
      return transfer;
    }, fs.readFileSync(file, 'latin1'));
    await page.dispatchEvent('#screen', 'dragover', { dataTransfer: data });
    assert.equal(await page.evaluate(() => document.body.classList.contains('dropping')), true);
    await page.dispatchEvent('#screen', 'drop', { dataTransfer: data });
    assert.equal(await page.evaluate(() => document.body.classList.contains('dropping')), false);
    assert.equal(await log_done(page), 'read');
    await expect_program_answers(page, file, kLength);
    assert.match(await page.textContent('#log-title'), /tab_crlf\.txt/);
    await close_page(page);
  });

  test('with no length or speed on the screen the page says which key gives one, and reads the log once given', async () => {
    const page = await open_page();
    const file = kKart;
    assert.equal(await choose(page, file), 'no value');
    const said = await page.textContent('#log-value');
    assert.match(said, /track length with key 3/);
    assert.match(said, /average speed with key 2/);
    assert.match(await page.textContent('#spoken'), /key 3/);
    await type(page, 'i\r3' + '0.7');
    assert.equal(await page.evaluate(() => document.getElementById('log').dataset.state), 'no value');
    // Said once: what a key did is said as before.
    assert.equal((await page.textContent('#spoken')).replaceAll('\u200b', ''), '7');
    await type(page, '5\r');
    assert.equal(await log_done(page), 'read');
    await expect_program_answers(page, file, kLength);
    await close_page(page);
  });

  test('Save as CSV and the decimal-comma form beside it', async () => {
    const page = await page_with_log();
    const file = kKart;
    await page.locator('#log-save').scrollIntoViewIfNeeded();
    const scrolled = await page.evaluate(() => scrollY);
    const plain = await saved(page, '#log-save');
    // The click left the page where it was and the keys with the screen.
    assert.equal(await page.evaluate(() => scrollY), scrolled);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys');
    assert.equal(plain.name, 'kart_semicolons-laps.csv');
    assert.equal(plain.text, program(['--csv', ...kLength.options], file).out);
    const comma = await saved(page, '#log-save-comma');
    assert.equal(comma.name, 'kart_semicolons-laps-decimal-comma.csv');
    assert.equal(comma.text, 'lap;lap time (s);average speed (mph);track length (miles)\n' +
                             '1;45,3;59,60;0,750\n2;65,3;41,35;0,750\n4;46,01;58,68;0,750\n');
    assert.equal(comma.text, program(['--csv', '--decimal-comma', ...kLength.options], file).out);
    await close_page(page);
  });

  test('a log of 100,000 laps is read in pieces, the keys answered meanwhile, its progress shown', async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrano-log-'));
    try {
      const file = path.join(work, 'season.csv');
      const lines = ['Lap,Lap time'];
      for (let lap = 1; lap <= 100000; ++lap) lines.push(`${lap},${40 + (lap * 7919 % 10000) / 1000}`);
      fs.writeFileSync(file, lines.join('\n') + '\n');
      const context = await browser.newContext(kDesktop);
      // Each piece of the file is held once the third has been read, until the test lets it go:
      // the keys below are typed while the log is half read, however fast this machine reads.
      await context.addInitScript(() => {
        const read = Blob.prototype.arrayBuffer;
        window.__pieces = 0;
        window.__held = new Promise((resolve) => { window.__let_go = resolve; });
        Blob.prototype.arrayBuffer = async function () {
          if (++window.__pieces > 3) await window.__held;
          return read.call(this);
        };
      });
      const page = await context.newPage();
      page.errors = [];
      page.on('pageerror', (e) => page.errors.push(e.message));
      await page.goto(kPageUrl);
      await settle(page);
      await type(page, kLength.keys);
      await page.setInputFiles('#log-file', file);
      await page.waitForFunction(() => window.__pieces > 3);
      const progress = await page.evaluate(() => ({
        state: document.getElementById('log').dataset.state,
        value: document.getElementById('log-progress').value,
        max: document.getElementById('log-progress').max,
        text: document.getElementById('log-progress-text').textContent,
      }));
      assert.equal(progress.state, 'reading');
      assert.equal(progress.max, fs.statSync(file).size);
      assert.ok(progress.value > 0 && progress.value < progress.max, JSON.stringify(progress));
      assert.match(progress.text, /^Reading season\.csv: \d+%$/);
      await type(page, '2' + '60\r6');  // a speed typed and the missing value worked out meanwhile
      assert.match(await screen_text(page), /LAP TIME = {2}0:45\.0/);
      assert.equal(await page.evaluate(() => document.getElementById('log').dataset.state), 'reading');
      await page.evaluate(() => window.__let_go());
      assert.equal(await log_done(page), 'read');
      // The length typed before the log was opened, not the speed typed meanwhile.
      const summary = program(kLength.options, file);
      const got = await shown(page);
      assert.equal(got.summary, summary.out);
      assert.match(got.summary, /^laps: 100000\n/);
      assert.equal(got.rows.length, 1000);  // a page of the table at a time
      assert.equal(await page.textContent('#log-table caption'), 'Laps 1 to 1,000 of 100,000, the best marked');
      const csv = program(['--csv', ...kLength.options], file);
      assert.deepEqual(got.rows, laps_of_csv(csv.out, 'average speed').rows.slice(0, 1000));
      assert.equal((await saved(page, '#log-save')).text, csv.out);
      await page.click('#log-turns button:text-is("Later laps")');
      assert.deepEqual((await shown(page)).rows, laps_of_csv(csv.out, 'average speed').rows.slice(1000, 2000));
      assert.deepEqual(page.errors, []);
      await context.close();
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

  test('a log of more laps than the page keeps is refused whole, with a word, and the program goes on', async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrano-log-'));
    try {
      const file = path.join(work, 'every_kart.csv');
      const laps = 1000001;  // one more than the page keeps
      fs.writeFileSync(file, 'Lap time\n' + '45.3\n'.repeat(laps));
      const page = await open_page();
      await type(page, kLength.keys);
      assert.equal(await choose(page, file), 'failed');
      assert.equal(await page.textContent('#log-progress-text'),
                   'This log has more than 1,000,000 laps, more than the page keeps; the command line reads a log of any length.');
      const got = await shown(page);
      assert.deepEqual([got.summary, got.rows, got.saves], ['', [], false]);  // nothing of it shown
      await type(page, '2' + '60\r');
      assert.match(await screen_text(page), /AVERAGE SPEED = {2}60\.00 mph/);
      await close_page(page);
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

  test('a screen reader: the summary is said when ready; the laps are a table with headers', async () => {
    const page = await page_with_log();
    const file = kKart;
    const said = (await page.textContent('#spoken')).replaceAll('\u200b', '');
    assert.equal(said, 'Read kart_semicolons.csv: 3 laps, 1 line refused.\n' + program(kLength.options, file).out.trim() +
                       "\nRefused: line 5: '1:75' has seconds outside 0 to under 60");
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const seen = nodes.filter((n) => !n.ignored);
    const of_role = (role) => seen.filter((n) => n.role.value === role).map((n) => n.name?.value ?? '');
    assert.deepEqual(of_role('table'), ['Laps, the best marked']);
    assert.deepEqual(of_role('columnheader'), ['lap', 'lap time (s)', 'average speed (mph)']);
    assert.deepEqual(of_role('rowheader'), ['1', '2', '4']);
    assert.deepEqual(of_role('cell'), ['45.3 best', '59.60', '65.3', '41.35', '46.01', '58.68']);
    assert.equal(of_role('row').length, 4);
    assert.ok(of_role('heading').includes('Timing log: kart_semicolons.csv'));
    assert.ok(of_role('button').includes('Back to the calculator'));
    assert.ok(of_role('button').includes('Open a timing log'));
    await close_page(page);
  });

  test('on a phone, upright and sideways, the log is under the screen and keys, never over them; its buttons a thumb\'s size', async () => {
    for (const options of [kPhoneUpright, kPhoneSideways]) {
      const page = await page_with_log(options);
      const boxes = await page.evaluate(() => Object.fromEntries(['frame', 'keys', 'log'].map((id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return [id, { top: box.top + scrollY, bottom: box.bottom + scrollY }];
      })));
      // Below the screen and the keys, whether they are below the screen or beside it.
      assert.ok(boxes.log.top >= Math.max(boxes.keys.bottom, boxes.frame.bottom), JSON.stringify(boxes));
      const small = await page.evaluate(() => Array.from(document.querySelectorAll('#log button, #log select, #log label.choice'))
        .map((b) => b.getBoundingClientRect()).filter((r) => r.width > 0 && (r.width < 44 || r.height < 44)));
      assert.deepEqual(small, []);
      const cell = await page.evaluate(() => ({ width: document.documentElement.clientWidth, scroll: document.documentElement.scrollWidth }));
      assert.ok(cell.scroll <= cell.width, JSON.stringify(cell));
      if (options === kPhoneUpright) {
        // The picture: the screen, its keys and the summary under them.
        const bottom = await page.evaluate(() => document.getElementById('log-value').getBoundingClientRect().bottom + scrollY);
        const clip = { x: 0, y: 0, width: options.viewport.width, height: Math.ceil(bottom) + 8 };
        const shots = [];
        if (kOutDir) shots.push(page.screenshot({ path: path.join(kOutDir, 'web-log-phone.png'), fullPage: true, clip }));
        if (kDocDir) shots.push(page.screenshot({ path: path.join(kDocDir, 'web-log-phone.png'), fullPage: true, clip }));
        await Promise.all(shots);
      }
      await close_page(page);
    }
  });

  test('back to the calculator: the screen in view, the keys to it; Esc among the log\'s controls ends no run', async () => {
    const page = await page_with_log(kPhoneSideways);
    const frame_top = () => page.evaluate(() => document.getElementById('frame').getBoundingClientRect().top);
    assert.ok(await frame_top() < 0, 'the log in view');
    await page.focus('#log-save');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys');
    assert.ok(Math.abs(await frame_top()) < 10, 'the screen in view');
    assert.match(await screen_text(page), /PRESS KEY TO SELECT/);  // the run goes on
    await page.tap('#log-back');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'soft-keys');
    await type(page, '2' + '60\r');
    assert.match(await screen_text(page), /AVERAGE SPEED = {2}60\.00 mph/);
    await page.tap('#log-close');
    assert.equal(await page.evaluate(() => document.getElementById('log').hidden), true);
    await close_page(page);
  });
});

describe('the installed app', () => {
  // A static server on 127.0.0.1 for the app's folder.
  async function serve(root) {
    const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                     '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
    const server = http.createServer((request, response) => {
      server.asked.push(`${request.method} ${request.url}`);
      const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) || 'index.html';
      const file = path.join(root, name);
      if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'content-type': kTypes[path.extname(file)] || 'application/octet-stream' });
      response.end(fs.readFileSync(file));
    });
    server.asked = [];
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    server.origin = `http://127.0.0.1:${server.address().port}`;
    return server;
  }

  // What a timer app's Share does: a form POST of the file to the share target.
  async function share(page, file, field = 'log') {
    await page.evaluate((field) => {
      const form = document.createElement('form');
      form.method = 'POST';
      form.action = 'share-log';
      form.enctype = 'multipart/form-data';
      const input = document.createElement('input');
      input.type = 'file';
      input.name = field;
      input.id = 'shared';
      form.appendChild(input);
      document.body.appendChild(form);
    }, field);
    await page.setInputFiles('#shared', file);
    await Promise.all([page.waitForNavigation(), page.evaluate(() => document.querySelector('form').submit())]);
    await settle(page);
  }

  test('the manifest names a share target for CSV and text files', () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(kApp, 'manifest.webmanifest'), 'utf8'));
    const target = manifest.share_target;
    assert.equal(target.method, 'POST');
    assert.equal(target.enctype, 'multipart/form-data');
    assert.equal(target.action, 'share-log');
    const [files] = target.params.files;
    assert.equal(files.name, 'log');
    for (const type of ['text/csv', '.csv', 'text/plain', '.txt']) assert.ok(files.accept.includes(type), type);
  });

  test('a file shared to the app is taken by the worker offline and read on the phone', { timeout: 120000 }, async () => {
    const server = await serve(kApp);
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'veltrano-share-'));
    try {
      const context = await chromium.launchPersistentContext(path.join(work, 'profile'), {
        executablePath: process.env.VELTRANO_CHROMIUM || '/usr/bin/chromium', ...kPhoneSideways });
      const page = context.pages()[0] || await context.newPage();
      page.errors = [];
      page.on('pageerror', (e) => page.errors.push(e.message));
      await page.goto(server.origin + '/');
      await settle(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const cdp = await context.newCDPSession(page);
      assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      await context.setOffline(true);
      const asked = server.asked.length;
      const file = kKart;
      await share(page, file);
      assert.deepEqual(server.asked.slice(asked), [], 'nothing sent anywhere');
      assert.equal(new URL(page.url()).search, '', 'the address is the app\'s own again');
      // The app starts at the unit question: the log waits for a length, then is read.
      assert.equal(await log_done(page), 'no value');
      await type(page, kLength.keys);
      assert.equal(await log_done(page), 'read');
      await expect_program_answers(page, file, kLength);
      assert.match(await page.textContent('#log-title'), /kart_semicolons\.csv/);
      // Nothing is kept once read: a reload opens no log.
      assert.deepEqual(await page.evaluate(async () => (await (await caches.open('shared-log')).keys()).length), 0);
      await page.reload();
      await settle(page);
      assert.equal(await page.evaluate(() => document.getElementById('log').hidden), true);
      assert.deepEqual(page.errors, []);
      await context.close();
    } finally {
      server.close();
      fs.rmSync(work, { recursive: true, force: true });
    }
  });
});
