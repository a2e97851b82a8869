// Browser key events as the bytes an xterm sends for the same keys, so the program's one key
// decoder reads the page exactly as it reads a terminal. A byte string here holds one byte per
// character (codes 0 to 255).
var VeltranoKeys = (function () {
  'use strict';
  var ESC = '\x1b';

  // Keys named by a final byte: ESC [ x plain (ESC O x for F1 to F4), ESC [ 1 ; m x modified.
  var kFinalByte = {
    ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D', Home: 'H', End: 'F',
    F1: 'P', F2: 'Q', F3: 'R', F4: 'S',
  };
  // Keys named by a number: ESC [ n ~, or ESC [ n ; m ~ modified.
  var kNumbered = {
    Insert: 2, Delete: 3, PageUp: 5, PageDown: 6, F5: 15, F6: 17, F7: 18, F8: 19, F9: 20,
    F10: 21, F11: 23, F12: 24,
  };
  // Ctrl with these gives the control codes 27 to 31 and 0, as on a terminal.
  var kControlPunctuation = { '[': 0x1b, '\\': 0x1c, ']': 0x1d, '^': 0x1e, '_': 0x1f, '@': 0, ' ': 0 };

  function utf8(text) {
    var bytes = new TextEncoder().encode(text);
    var out = '';
    for (var i = 0; i < bytes.length; ++i) out += String.fromCharCode(bytes[i]);
    return out;
  }

  // xterm's modifier parameter.
  function modifier(e) {
    return 1 + (e.shiftKey ? 1 : 0) + (e.altKey ? 2 : 0) + (e.ctrlKey ? 4 : 0);
  }

  function alt_gr(e) {
    return typeof e.getModifierState === 'function' && e.getModifierState('AltGraph');
  }

  // Alt sends ESC before the key's own bytes.
  function with_alt(e, bytes) {
    return e.altKey ? ESC + bytes : bytes;
  }

  function control_code(key) {
    if (/^[a-zA-Z]$/.test(key)) return key.toUpperCase().charCodeAt(0) - 64;
    return Object.prototype.hasOwnProperty.call(kControlPunctuation, key) ? kControlPunctuation[key] : null;
  }

  // The bytes for a keydown event, or null for a key the page leaves to the browser (Shift
  // alone, browser shortcuts, Ctrl-V's paste) or to the text input path (a phone keyboard's
  // "Unidentified" keys and composition).
  function bytes_of_key(e) {
    var key = e.key;
    if (e.metaKey || e.isComposing || typeof key !== 'string') return null;
    var m = modifier(e);
    if (Object.prototype.hasOwnProperty.call(kFinalByte, key)) {
      if (m !== 1) return ESC + '[1;' + m + kFinalByte[key];
      return ESC + (key.charAt(0) === 'F' ? 'O' : '[') + kFinalByte[key];
    }
    if (Object.prototype.hasOwnProperty.call(kNumbered, key))
      return ESC + '[' + kNumbered[key] + (m === 1 ? '' : ';' + m) + '~';
    switch (key) {
      case 'Enter': return with_alt(e, e.ctrlKey ? '\n' : '\r');  // Ctrl-Enter is Ctrl-J
      case 'Backspace': return with_alt(e, e.ctrlKey ? '\x08' : '\x7f');
      case 'Tab': return e.shiftKey ? ESC + '[Z' : with_alt(e, '\t');
      case 'Escape': return ESC;
    }
    if (Array.from(key).length !== 1) return null;  // Shift, Dead, Unidentified, ...
    if (alt_gr(e)) return utf8(key);  // AltGr reports Ctrl and Alt but types a character
    if (e.ctrlKey) {
      if (e.shiftKey && /^[a-zA-Z]$/.test(key)) return null;  // the browser's own chords
      if (key === 'v' || key === 'V') return null;  // paste arrives as a paste event
      var code = control_code(key);
      return code === null ? null : with_alt(e, String.fromCharCode(code));
    }
    return with_alt(e, utf8(key));
  }

  // Text from a paste or a phone keyboard, as the characters a terminal would receive: each
  // character its own key, line breaks as Enter.
  function keys_of_text(text) {
    var keys = [];
    var characters = Array.from(text.replace(/\r\n?/g, '\n'));
    for (var i = 0; i < characters.length; ++i)
      keys.push(characters[i] === '\n' ? '\r' : utf8(characters[i]));
    return keys;
  }

  // The keys a browser keeps for itself, and those a phone keyboard lacks (`touch_only`: shown
  // on a touch screen only). Esc ends the run from the menu, so it stands last and `apart`.
  // `words`: the name a screen reader says, where the label is a glyph. `pinned`: kept in view
  // however little room the keys have, as Esc is.
  var kOnScreenKeys = [
    { label: 'Enter', event: { key: 'Enter' }, touch_only: true, pinned: true },
    { label: 'Bksp', event: { key: 'Backspace' }, touch_only: true, pinned: true },
    { label: '\u2190', words: 'Left', event: { key: 'ArrowLeft' }, touch_only: true },
    { label: '\u2192', words: 'Right', event: { key: 'ArrowRight' }, touch_only: true },
    { label: 'Home', event: { key: 'Home' }, touch_only: true },
    { label: 'End', event: { key: 'End' }, touch_only: true },
    { label: 'Ins', event: { key: 'Insert' }, touch_only: true },
    { label: 'Del', event: { key: 'Delete' }, touch_only: true },
    { label: 'Tab', event: { key: 'Tab' }, touch_only: true },
    { label: 'Ctrl-T', event: { key: 't', ctrlKey: true }, touch_only: false },
    { label: 'Ctrl-N', event: { key: 'n', ctrlKey: true }, touch_only: false },
    { label: 'Ctrl-W', event: { key: 'w', ctrlKey: true }, touch_only: false },
    { label: 'Ctrl-C', event: { key: 'c', ctrlKey: true }, touch_only: true },
    { label: 'Esc', event: { key: 'Escape' }, touch_only: true, apart: true },
  ];

  return { bytes_of_key: bytes_of_key, keys_of_text: keys_of_text, on_screen_keys: kOnScreenKeys };
})();

if (typeof module === 'object' && module.exports) module.exports = VeltranoKeys;
