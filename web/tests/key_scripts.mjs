// The headless golden tests' key scripts, read from their one list in tests/headless_test.cpp,
// and the key presses that make a page send the same bytes.
import fs from 'node:fs';
import { createRequire } from 'node:module';

const keys = createRequire(import.meta.url)('../page_keys.js');

// A C string literal's text, escapes resolved (a hex escape takes every hex digit after it).
function c_string(literal) {
  return literal.replace(/\\(x[0-9a-fA-F]+|[0-7]{1,3}|.)/g, (_, e) => {
    const simple = { r: '\r', n: '\n', t: '\t', '\\': '\\', '"': '"', "'": "'", '?': '?' };
    if (e[0] === 'x' || /^[0-7]/.test(e)) {
      const code = e[0] === 'x' ? parseInt(e.slice(1), 16) : parseInt(e, 8);
      if (code > 255) throw new Error(`escape \\${e} is not one byte`);
      return String.fromCharCode(code);
    }
    if (!(e in simple)) throw new Error(`unknown escape \\${e}`);
    return simple[e];
  });
}

// [{ golden, keys }], keys as a byte string. An entry's keys may be several adjacent literals,
// over several lines, as C++ joins them; every entry of the table must be read.
export function headless_scripts(source = process.env.VELTRANO_HEADLESS_SCRIPTS) {
  const text = fs.readFileSync(source, 'utf8');
  const block = text.match(/const Script kScripts\[\] = \{\n([\s\S]*?)\n\};/);
  if (!block) throw new Error(`no kScripts table in ${source}`);
  const table = block[1].replace(/^\s*\/\/.*$/gm, '').replace(/\/\/[^"\n]*$/gm, '');
  const literal = '"(?:[^"\\\\]|\\\\.)*"';
  const entry = new RegExp(`\\{\\s*"(\\w+)",\\s*((?:${literal}\\s*)+)\\},`, 'g');
  const scripts = Array.from(table.matchAll(entry), (m) => ({
    golden: m[1],
    keys: Array.from(m[2].matchAll(new RegExp(literal, 'g')), (l) => c_string(l[0].slice(1, -1))).join(''),
  }));
  const entries = (table.match(/\{\s*"/g) || []).length;
  if (scripts.length !== entries) throw new Error(`read ${scripts.length} of the ${entries} scripts in ${source}`);
  return scripts;
}

// Playwright's names for the keys that send more than their character.
const kNamedKeys = ['Enter', 'Backspace', 'Tab', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
  'ArrowRight', 'Home', 'End', 'Insert', 'Delete', 'PageUp', 'PageDown',
  ...Array.from({ length: 12 }, (_, i) => `F${i + 1}`)];

// Byte string -> how to type it: { press: 'Control+ArrowLeft' } or { on_screen: 'Ctrl-T' }.
function key_table() {
  const table = new Map();
  // The keys the browser keeps for itself are pressed on the screen.
  for (const k of keys.on_screen_keys)
    if (!k.touch_only) table.set(keys.bytes_of_key(k.event), { on_screen: k.label });
  const add = (press, event) => {
    const bytes = keys.bytes_of_key(event);
    if (bytes !== null && !table.has(bytes)) table.set(bytes, { press });
  };
  for (const key of kNamedKeys) {
    add(key, { key });
    add(`Control+${key}`, { key, ctrlKey: true });
  }
  for (const letter of 'abcdefghijklmnopqrstuvwxyz') add(`Control+${letter}`, { key: letter, ctrlKey: true });
  return table;
}

// The presses, longest sequence first, so "\x1b[A" is Up and not ESC, "[", "A".
export function key_presses(script) {
  const table = key_table();
  const longest = Math.max(...Array.from(table.keys(), (k) => k.length));
  const presses = [];
  const bytes = Buffer.from(script, 'latin1');
  for (let i = 0; i < script.length;) {
    let step = null;
    for (let n = Math.min(longest, script.length - i); n > 0 && !step; --n) {
      const found = table.get(script.slice(i, i + n));
      if (found) step = { ...found, length: n };
    }
    if (!step) {
      // A character: its UTF-8 bytes typed as the one character.
      let n = 1;
      while (n < 4 && i + n < script.length && (bytes[i + n] & 0xc0) === 0x80) ++n;
      const character = bytes.subarray(i, i + n).toString('utf8');
      step = { press: character, length: n };
    }
    presses.push({ press: step.press, on_screen: step.on_screen });
    i += step.length;
  }
  return presses;
}
