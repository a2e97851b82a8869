// Which phone keyboard the hidden input asks for, for each question the program asks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const mode = createRequire(import.meta.url)('../page_keyboard_mode.js');

const kRows = 25;
const kColumns = 80;

function screen(rows) {
  return Array.from({ length: kRows }, (_, r) => (rows[r + 1] || '').padEnd(kColumns));
}

test('the text keyboard for letters, the decimal one for the numbers', () => {
  // [rows, cursor, keyboard]
  const kCases = [
    [screen({ 10: "  ENTER 'm' FOR METRIC OR 'i' FOR ENGLISH?? " }), { row: 10, column: 45, shape: 'underline' }, 'text'],
    [screen({ 13: '  PRESS KEY TO SELECT' }), { row: 23, column: 1, shape: 'hidden' }, 'text'],  // the menu
    [screen({ 10: '  LAP TIME IN seconds? 45' }), { row: 10, column: 26, shape: 'underline' }, 'decimal'],
    [screen({ 10: '  AVERAGE SPEED IN mph? ' }), { row: 10, column: 25, shape: 'underline' }, 'decimal'],
    [screen({ 10: '  AVERAGE SPEED IN kph? 6' }), { row: 10, column: 26, shape: 'block' }, 'decimal'],
    [screen({ 10: '  TRACK LENGTH IN kilometers? ' }), { row: 10, column: 31, shape: 'underline' }, 'decimal'],
    [screen({ 10: '  LAP TIME INCREMENT IN seconds? ' }), { row: 10, column: 34, shape: 'underline' }, 'decimal'],
    // Asked again over the menu: the prompt behind the cursor counts, not the row's old text.
    [screen({ 10: '  AVERAGE SPEED IN mph? 1:2', 12: 'Redo from start', 13: '  LAP TIME IN seconds? AP TIME' }),
     { row: 13, column: 24, shape: 'underline' }, 'decimal'],
    [screen({ 10: "  ENTER 'm' FOR METRIC OR 'i' FOR ENGLISH?? x", 12: 'Redo from start',
              13: "  ENTER 'm' FOR METRIC OR 'i' FOR ENGLISH?? " }), { row: 13, column: 45, shape: 'underline' }, 'text'],
    [screen({ 12: 'Redo from start', 13: '  TRACK LENGTH IN miles? SPEED   (C) CONTACT' }),
     { row: 13, column: 26, shape: 'underline' }, 'decimal'],
    // A long answer: the prompt is rows above the cursor.
    [screen({ 10: '  TRACK LENGTH IN miles? ' + '1'.repeat(56), 11: '1'.repeat(80) }),
     { row: 12, column: 3, shape: 'underline' }, 'decimal'],
    // Only what stands before the cursor counts: the answer may hold a "? " after it.
    [screen({ 10: '  TRACK LENGTH IN miles? ' + '1'.repeat(56), 11: '1? 1' }),
     { row: 11, column: 1, shape: 'underline' }, 'decimal'],
  ];
  for (const [rows, cursor, keyboard] of kCases) {
    assert.equal(mode.of(rows, cursor, true), keyboard, JSON.stringify([rows.filter((r) => r.trim()), cursor]));
    // Numbers written with a decimal comma: a decimal keyboard may lack the point.
    assert.equal(mode.of(rows, cursor, false), 'text', JSON.stringify(cursor));
  }
});
