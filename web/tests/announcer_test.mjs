// What the page's live region says when the program stops to wait, and what F2 says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';

const announcer = createRequire(import.meta.url)('../page_announcer.js');
const kGoldenDir = new URL('../../tests/golden/', import.meta.url);

const kRows = 25;
const kColumns = 80;
const kPrompt = '  LAP TIME IN seconds? ';

// The rows' texts: blank but for those given, { row number: text }.
function screen(rows) {
  return Array.from({ length: kRows }, (_, r) => (rows[r + 1] || '').padEnd(kColumns));
}

test('each stop says the rows that changed, trimmed, top to bottom, then the bell', () => {
  const said = announcer.make(kRows, kColumns);
  // [rows at the stop, bells rung before it, what is said; null: nothing]
  const kStops = [
    [screen({ 1: '  VELTRANO', 3: '  UNITS? (i/m)' }), 0, 'VELTRANO\nUNITS? (i/m)'],  // the first: all with text
    [screen({ 1: '  VELTRANO', 3: '  UNITS? (i/m)' }), 0, null],     // a redraw, or new colours only
    [screen({ 1: '  VELTRANO', 10: kPrompt }), 0, 'LAP TIME IN seconds?'],  // row 3 blanked: not said
    [screen({ 1: '  VELTRANO', 10: kPrompt + '4' }), 0, 'LAP TIME IN seconds? 4'],
    [screen({ 1: '  VELTRANO', 10: kPrompt + '45' }), 0, 'LAP TIME IN seconds? 45'],
    [screen({ 1: '  VELTRANO', 10: kPrompt + '45' }), 1, 'bell'],   // Up: only the bell
    [screen({ 1: '  VELTRANO', 10: kPrompt + '65' }), 3, 'LAP TIME IN seconds? 65\nbell'],  // one "bell" for three
    [screen({ 1: '  VELTRANO', 10: kPrompt + '65' }), 0, null],     // the bell is said once
    [screen({ 1: '  VELTRANO', 3: '  UNITS? (i/m)' }), 0, 'UNITS? (i/m)'],  // back after a blank: said again
    [screen({ 1: '  VELTRANO', 12: ' Redo   from start ', 13: kPrompt }), 0,
     'Redo   from start\nLAP TIME IN seconds?'],                    // inner blanks stay
    [screen({ 2: 'B', 1: 'A' }), 0, 'A\nB'],                         // top to bottom
    [screen({}), 1, 'bell'],                                          // the whole screen blanked
  ];
  for (const [rows, bells, words] of kStops) {
    for (let b = 0; b < bells; ++b) said.bell();
    assert.equal(said.changes(rows), words, JSON.stringify(rows.filter((r) => r.trim())));
  }
});

test('F2 says the cursor\'s row, column and mode, and leaves the rows unsaid', () => {
  const said = announcer.make(kRows, kColumns);
  // [cursor, what is said]
  const kWhere = [
    [{ row: 10, column: 24, shape: 'underline' }, 'row 10, column 24, overwrite mode'],
    [{ row: 10, column: 25, shape: 'block' }, 'row 10, column 25, insert mode'],
    [{ row: 13, column: 1, shape: 'hidden' }, 'row 13, column 1, no answer being typed'],
    [{ row: 25, column: 80, shape: 'underline' }, 'row 25, column 80, overwrite mode'],
    [{ row: 25, column: 81, shape: 'underline' }, 'row 25, column 80, overwrite mode'],  // past the last cell: on it
  ];
  for (const [cursor, words] of kWhere) assert.equal(said.where(cursor), words, JSON.stringify(cursor));
  assert.equal(said.changes(screen({ 10: kPrompt })), 'LAP TIME IN seconds?');
});

// A golden screen's rows, 80 characters each.
function golden(name) {
  const lines = fs.readFileSync(new URL(name + '.txt', kGoldenDir), 'utf8').split('\n').slice(0, kRows);
  return lines.map((line) => line.padEnd(kColumns));
}

const at = (row, column, shape = 'underline') => ({ row, column, shape });
const kHidden = at(23, 1, 'hidden');

// Stops in turn: [rows, cursor, keys read since the last stop, what is said; null: nothing].
function check_stops(said, stops) {
  for (const [rows, cursor, keys, words] of stops)
    assert.equal(said.changes(rows, cursor, keys), words, JSON.stringify({ keys, cursor }));
}

test('in an answer each key says what it did: typed, deleted, moved onto, the mode', () => {
  const said = announcer.make(kRows, kColumns);
  const answer = (text) => screen({ 1: '  VELTRANO', 10: kPrompt + text });
  // The answer starts in column 24, behind "  LAP TIME IN seconds? ".
  check_stops(said, [
    [screen({ 1: '  VELTRANO' }), kHidden, [], 'VELTRANO'],
    [answer(''), at(10, 24), ['1'], 'LAP TIME IN seconds?'],   // a new row: said whole
    [answer('4'), at(10, 25), ['4'], '4'],
    [answer('45'), at(10, 26), ['5'], '5'],
    [answer('45.'), at(10, 27), ['.'], 'point'],               // named: a reader may skip it
    [answer('45.'), at(10, 26), ['\x1b[D'], 'point'],          // Left: onto the point
    [answer('45.'), at(10, 24), ['\x1b[H'], '4'],              // Home
    [answer('45.'), at(10, 24, 'block'), ['\x1b[2~'], 'insert mode'],
    [answer('145.'), at(10, 25, 'block'), ['1'], '1'],          // inserted: the rest moved right
    [answer('15.'), at(10, 25, 'block'), ['\x1b[3~'], 'deleted 4'],  // Del
    [answer('5.'), at(10, 24, 'block'), ['\x7f'], 'deleted 1'],     // Backspace
    [answer('5.'), at(10, 26), ['\x1b[F'], 'blank\noverwrite mode'],  // End: insert mode off
    [answer('5.      '), at(10, 32), ['\t'], '6 blanks'],
    [answer('5.      '), at(10, 32), ['\x1b[A'], null],         // nothing changed, no bell: nothing
    [answer(''), at(10, 24), ['\x1b'], 'deleted 5.'],           // Esc: the whole answer
    [answer('7'), at(10, 25), ['7'], '7'],
    // Typed ahead, Home and 9 at one stop: no one cursor move explains it, so the row.
    [answer('9'), at(10, 25), ['\x1b[H', '9'], 'LAP TIME IN seconds? 9'],
    [answer('9'), at(10, 24), ['\x1b[H'], '9'],
    [answer('9'), at(10, 25), ['9'], '9'],                      // typed over the same character
    [answer('9'), at(10, 24), ['\x1b[H'], '9'],
    [answer('9'), at(10, 25), ['\x1b[C'], 'blank'],            // Right: onto the end
    [answer('99'), at(10, 26), ['9'], '9'],
    [answer('9977'), at(10, 28), ['77'], '77'],                 // a paste: the text it typed
    // Typed ahead, keys whose cursor moves do not explain the change: the row.
    [answer('99785'), at(10, 29), ['\x1b[D', '8', '5'], 'LAP TIME IN seconds? 99785'],  // before the cursor
    [answer('99785'), at(10, 24), ['\x1b[H'], '9'],
    [answer('197855'), at(10, 25), ['1', '\x1b[F', '5', '\x1b[H', '\x1b[C'], 'LAP TIME IN seconds? 197855'],  // behind it
    [answer('9a8'), at(10, 25), ['\x1b[H', 'a', '8', '\x1b[D'], 'LAP TIME IN seconds? 9a8'],
    [answer('98c'), at(10, 25), ['\x1b[3~', '\x1b[F', 'c', '\x1b[D', '\x1b[D'], 'LAP TIME IN seconds? 98c'],  // not a deletion alone
    // Ctrl-T's key line typed ahead with a character: the rows.
    [screen({ 1: '  VELTRANO', 10: kPrompt + '98c5', 25: '1       2       3' }), at(10, 29), ['5', '\x14'],
     'LAP TIME IN seconds? 98c5\n1       2       3'],
  ]);
  said.bell();
  assert.equal(said.changes(answer('98c5'), at(10, 29), ['\x14', '\x1b[A']), 'bell');  // Ctrl-T off, Up
  assert.equal(said.changes(screen({ 1: '  VELTRANO', 10: kPrompt + '98c5', 25: '1       2' }), at(10, 29), ['\x14']),
               '1       2');  // and on: the row
});

test('an answer ended or broken off reads the rows again', () => {
  const said = announcer.make(kRows, kColumns);
  const before = screen({ 10: kPrompt + '1:05' });
  check_stops(said, [
    [before, kHidden, [], 'LAP TIME IN seconds? 1:05'],
    [before, at(10, 28), ['5'], null],
    // Refused: the new prompt's row comes with the cursor behind it, as if typed.
    [screen({ 10: kPrompt + '1:05', 12: 'Redo from start', 13: kPrompt }), at(13, 24), ['\r'],
     'Redo from start\nLAP TIME IN seconds?'],
    // The unit question asked again in its own place looks like the answer deleted.
    [screen({ 10: kPrompt + '1:05', 12: 'Redo from start', 13: kPrompt + 'x' }), at(13, 25), ['x'], 'x'],
    [screen({ 10: kPrompt + '1:05', 12: 'Redo from start', 13: kPrompt }), at(13, 24), ['\r'], 'LAP TIME IN seconds?'],
    [screen({ 10: kPrompt + '1:05', 12: 'Redo from start', 13: kPrompt + '*Break*' }), at(13, 31), ['\x03'],
     'LAP TIME IN seconds? *Break*'],
  ]);
});

test('an answer that scrolls the screen still says the key', () => {
  const said = announcer.make(kRows, kColumns);
  const rows = {};
  for (let r = 1; r <= 23; ++r) rows[r] = `row ${r}`;
  const long = kPrompt + '7'.repeat(56);  // ends in column 79; the cursor in column 80
  const before = screen({ ...rows, 24: long });
  said.changes(before, kHidden, []);
  assert.equal(said.changes(before, at(24, 80), []), null);
  const scrolled = {};
  for (let r = 1; r <= 22; ++r) scrolled[r] = `row ${r + 1}`;
  // The answer fills column 80: the rows scroll up one and the cursor stands on row 24.
  assert.equal(said.changes(screen({ ...scrolled, 23: long + '7' }), at(24, 1), ['7']), '7');
});

test('back on the main screen: "main screen" and only the values that differ', () => {
  const said = announcer.make(kRows, kColumns);
  const main = golden('main_english');
  const lap_time = (text) => main.map((row, r) => (r === 4 ? '       LAP TIME = '.concat(text).padEnd(kColumns) : row));
  const menu_and_values = main.map((r) => r.trim()).filter((r) => r && !r.includes('VELTRANO') && !r.includes('DRELLIX'));
  check_stops(said, [
    [golden('unit_question'), at(10, 45), [], golden('unit_question').map((r) => r.trim()).filter((r) => r).join('\n')],
    [main, kHidden, ['i', '\r'], menu_and_values.join('\n')],    // the menu said once
    [lap_time(' 0:45.0'), kHidden, ['1', '4', '5', '\r'], 'LAP TIME =  0:45.0'],
    [golden('page_help'), kHidden, ['h'], golden('page_help').slice(3).map((r) => r.trim()).filter((r) => r).join('\n')],
    [lap_time(' 0:45.0'), kHidden, ['x'], 'main screen'],          // back, nothing changed
    [golden('page_about'), kHidden, ['a'], null],                   // (said, not checked here)
    [main, kHidden, ['x'], 'main screen\nLAP TIME =  0:00.0'],      // the restart set it to 0
  ].map(([rows, cursor, keys, words]) => [rows, cursor, keys, words === null ? said_rows(rows) : words]));
  // While on it, a change is said as it always was.
  assert.equal(said.changes(screen({ ...Object.fromEntries(main.map((r, i) => [i + 1, r])), 10: kPrompt }),
                            at(10, 24), ['1']), 'LAP TIME IN seconds?');
});

// What the about page says after the main screen: the rows it changed.
function said_rows(rows) {
  const main = golden('main_english');
  return rows.filter((r, i) => r !== main[i] && r.trim()).map((r) => r.trim()).join('\n');
}

test('the table is said as pairs of a time and its speed, in the screen\'s own words', () => {
  // [golden screen, the pairs said (first, fifth, ninth)]
  const kTables = [
    ['table_metric', ['43.50 seconds, 62.07 kph', '45.50 seconds, 59.34 kph', '47.50 seconds, 56.84 kph']],
    ['table_english', null],
    // Speeds too wide for their fields run on into the next row.
    ['table_zero_and_negative_times', ['-1.50 seconds, %-2400.00 mph', '0.50 seconds, %7200.00 mph', '2.50 seconds, %1440.00 mph']],
  ];
  for (const [name, pairs] of kTables) {
    const said = announcer.make(kRows, kColumns);
    said.changes(golden('main_english'), kHidden, []);
    const all = said.changes(golden(name), kHidden, ['7']).split('\n');
    const lines = all.slice(all.findIndex((l) => l.startsWith('Speed displayed')));
    assert.match(lines[0], /^Speed displayed is [km]ph {2}Times are in seconds$/, name);
    const said_pairs = lines.slice(1, 10);
    assert.equal(said_pairs.length, 9, name);
    for (const pair of said_pairs) assert.match(pair, /^\S+ seconds, \S+ [km]ph$/, name);
    if (pairs) assert.deepEqual([said_pairs[0], said_pairs[4], said_pairs[8]], pairs, name);
    assert.deepEqual(lines.slice(10), ['Press any key to continue'], name);
  }
});

test('the same words twice in a row are a change: every other time a zero-width space', () => {
  const regions = [];
  globalThis.document = { createElement: () => ({ textContent: '' }) };
  const region = { replaceChildren: (node) => regions.push(node) };
  const say = announcer.speaker(region);
  for (const words of ['bell', 'bell', 'bell', '4']) say(words);
  assert.deepEqual(regions.map((n) => n.textContent), ['bell', 'bell\u200b', 'bell', '4\u200b']);
  assert.equal(new Set(regions).size, 4, 'a fresh node each time');
  delete globalThis.document;
});
