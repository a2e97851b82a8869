// The keys typed and not yet read: what the program's read takes of them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
// The page's globals that the queue uses: the window's key events, the key bytes and the
// program's memory, which the reads copy into.
globalThis.window = Object.assign(new EventTarget(), { getSelection: () => null });
globalThis.VeltranoKeys = require('../page_keys.js');
globalThis.HEAPU8 = new Uint8Array(64);
const typing = require('../page_typing.js');

const kBuffer = 8;  // where the reads copy to, in HEAPU8

function listen() {
  const run = { ended: false, start_again: null };
  return { run, queue: typing.listen(run, () => {}) };
}
function type(...keys) {
  for (const key of keys) window.dispatchEvent(Object.assign(new Event('keydown', { cancelable: true }), { key }));
}
// Each read's bytes, as text, until a read takes nothing.
function reads(queue, size) {
  const taken = [];
  for (let n; (n = queue.take(kBuffer, size)) > 0;)
    taken.push(String.fromCharCode(...HEAPU8.subarray(kBuffer, kBuffer + n)));
  return taken;
}

test('each read takes one key, whole, in the order typed', () => {
  const { queue } = listen();
  type('a', 'ArrowUp', '😀', 'Escape', '[');
  assert.deepEqual(reads(queue, 16), ['a', '\x1b[A', '\xf0\x9f\x98\x80', '\x1b', '[']);
  assert.equal(queue.has_keys(), false);
});

test('a key longer than the read\'s buffer is refused whole; the keys around it come whole', () => {
  // [buffer size, keys typed, reads]
  const kCases = [
    [3, ['ArrowUp', 'a'], ['\x1b[A', 'a']],          // exactly the buffer's size
    [2, ['ArrowUp', 'a'], ['a']],                    // a byte too long: not cut into ESC [ and A
    [2, ['b', '☺', 'ArrowLeft', 'c'], ['b', 'c']],  // two in a row
    [1, ['ArrowUp'], []],
  ];
  for (const [size, keys, expected] of kCases) {
    const { queue } = listen();
    type(...keys);
    assert.deepEqual(reads(queue, size), expected, `${size}: ${keys}`);
    assert.equal(queue.has_keys(), false, `${size}: ${keys}`);
  }
});

test('no key reaches an ended run, and the end drops those not read', () => {
  const { run, queue } = listen();
  type('a', 'b');
  queue.clear();
  run.ended = true;
  type('c');
  run.ended = false;
  type('d');
  assert.deepEqual(reads(queue, 16), ['d']);
});
