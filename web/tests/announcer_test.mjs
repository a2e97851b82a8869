// What the page's live region says when the program stops to wait, and what F2 says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const announcer = createRequire(import.meta.url)('../page_announcer.js');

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
