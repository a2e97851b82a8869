// The page's key events against the bytes an xterm sends for the same keys.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const keys = createRequire(import.meta.url)('../page_keys.js');

const ctrl = { ctrlKey: true };
const alt = { altKey: true };
const shift = { shiftKey: true };

// [event, bytes]; null: the browser keeps the key.
const kCases = [
  [{ key: 'a' }, 'a'],
  [{ key: 'A', ...shift }, 'A'],
  [{ key: 'é' }, '\xc3\xa9'],                       // typed glyphs go as UTF-8
  [{ key: '☺' }, '\xe2\x98\xba'],
  [{ key: '😀' }, '\xf0\x9f\x98\x80'],              // beyond the BMP: one key, four bytes
  [{ key: 'Enter' }, '\r'],
  [{ key: 'Enter', ...ctrl }, '\n'],                // Ctrl-Enter is Ctrl-J
  [{ key: 'Backspace' }, '\x7f'],
  [{ key: 'Backspace', ...ctrl }, '\x08'],
  [{ key: 'Tab' }, '\t'],
  [{ key: 'Tab', ...shift }, '\x1b[Z'],
  [{ key: 'Escape' }, '\x1b'],
  [{ key: 'ArrowLeft' }, '\x1b[D'],
  [{ key: 'ArrowRight' }, '\x1b[C'],
  [{ key: 'ArrowUp' }, '\x1b[A'],
  [{ key: 'ArrowDown' }, '\x1b[B'],
  [{ key: 'ArrowLeft', ...ctrl }, '\x1b[1;5D'],
  [{ key: 'ArrowRight', ...ctrl }, '\x1b[1;5C'],
  [{ key: 'ArrowLeft', ...shift }, '\x1b[1;2D'],    // decoded as no key the editor knows
  [{ key: 'Home' }, '\x1b[H'],
  [{ key: 'End' }, '\x1b[F'],
  [{ key: 'End', ...ctrl }, '\x1b[1;5F'],
  [{ key: 'Home', ...ctrl }, '\x1b[1;5H'],
  [{ key: 'Insert' }, '\x1b[2~'],
  [{ key: 'Delete' }, '\x1b[3~'],
  [{ key: 'PageUp' }, '\x1b[5~'],
  [{ key: 'PageDown', ...ctrl }, '\x1b[6;5~'],
  [{ key: 'F1' }, '\x1bOP'],
  [{ key: 'F4' }, '\x1bOS'],
  [{ key: 'F1', ...ctrl }, '\x1b[1;5P'],
  [{ key: 'F5' }, '\x1b[15~'],
  [{ key: 'F6' }, '\x1b[17~'],                      // 16 is skipped, as on xterm
  [{ key: 'F10' }, '\x1b[21~'],
  [{ key: 'F11' }, '\x1b[23~'],
  [{ key: 'F12' }, '\x1b[24~'],
  [{ key: 'c', ...ctrl }, '\x03'],
  [{ key: 'C', ...ctrl }, '\x03'],                  // Caps Lock on
  [{ key: 't', ...ctrl }, '\x14'],
  [{ key: 'k', ...ctrl }, '\x0b'],
  [{ key: ']', ...ctrl }, '\x1d'],
  [{ key: '\\', ...ctrl }, '\x1c'],
  [{ key: '[', ...ctrl }, '\x1b'],
  [{ key: '@', ...ctrl }, '\x00'],
  [{ key: 'x', ...alt }, '\x1bx'],                  // Alt chords: ESC, then the key
  [{ key: 'é', ...alt }, '\x1b\xc3\xa9'],
  [{ key: 'x', ...ctrl, ...alt }, '\x1b\x18'],
  [{ key: 'Enter', ...alt }, '\x1b\r'],
  [{ key: 'Backspace', ...alt }, '\x1b\x7f'],       // Alt-Backspace: ESC, then Backspace's byte
  [{ key: 'Backspace', ...ctrl, ...alt }, '\x1b\x08'],
  [{ key: '@', ...ctrl, ...alt, getModifierState: (m) => m === 'AltGraph' }, '@'],  // AltGr
  [{ key: 'v', ...ctrl }, null],                    // paste
  [{ key: 'V', ...ctrl }, null],                    // paste with Caps Lock on, not Ctrl-V's code 22
  [{ key: 'T', ...ctrl, ...shift }, null],          // the browser's own chords
  [{ key: '=', ...ctrl }, null],                    // zoom
  [{ key: 'a', metaKey: true }, null],
  [{ key: 'Shift', ...shift }, null],
  [{ key: 'Unidentified' }, null],                  // a phone keyboard: the text comes as input
  [{ key: 'a', isComposing: true }, null],
  [{ key: 'Dead' }, null],
];

test('key events give the bytes a terminal sends', () => {
  for (const [event, bytes] of kCases)
    assert.equal(keys.bytes_of_key(event), bytes, JSON.stringify(event));
});

test('text from a paste or a phone keyboard is one key a character', () => {
  const kTexts = [
    ['12', ['1', '2']],
    ['3.75\n', ['3', '.', '7', '5', '\r']],
    ['a\r\nb\rc', ['a', '\r', 'b', '\r', 'c']],     // every line break form is one Enter
    ['é😀', ['\xc3\xa9', '\xf0\x9f\x98\x80']],
    ['', []],
  ];
  for (const [text, expected] of kTexts)
    assert.deepEqual(keys.keys_of_text(text), expected, JSON.stringify(text));
});

test('every on-screen key sends bytes', () => {
  const labels = keys.on_screen_keys.map((k) => k.label);
  for (const label of ['Ctrl-T', 'Ctrl-N', 'Ctrl-W', 'Esc', 'Enter', 'Bksp', 'Home', 'End', 'Ins',
                       'Del', 'Tab', 'Ctrl-C'])
    assert.ok(labels.includes(label), label);
  for (const k of keys.on_screen_keys) assert.ok(keys.bytes_of_key(k.event), k.label);
});
