// What one key did to the answer being typed, told from the screen before and after it and the
// cursor's cell in each: the characters typed, those deleted, the character the cursor moved
// onto, the mode after Ins. A change the cursor does not explain (a new question, the screen
// redrawn) is not an edit: the caller reads the rows instead. Made apart from the page, so node
// checks it (tests/announcer_test.mjs).
var VeltranoEdits = (function () {
  'use strict';
  var kModes = { underline: 'overwrite mode', block: 'insert mode' };
  // Said by name when alone: a screen reader at its usual punctuation level may say nothing for
  // them, and they are what an answer is made of.
  var kNames = { ' ': 'blank', '.': 'point', ',': 'comma', ':': 'colon', '-': 'minus', '+': 'plus' };

  // Typed or deleted text as words: a character by its name, blanks counted, a longer text as
  // it stands.
  function text_words(text) {
    if (text.trim() === '') return text.length === 1 ? 'blank' : text.length + ' blanks';
    if (text.length === 1 && Object.prototype.hasOwnProperty.call(kNames, text)) return kNames[text];
    return text.trim();
  }

  function same(a, from_a, b, from_b, length) {
    for (var i = 0; i < length; ++i)
      if (a[from_a + i] !== b[from_b + i]) return false;
    return true;
  }

  function blank(cells, from, to) {
    for (var i = from; i < to; ++i)
      if (cells[i] !== ' ') return false;
    return true;
  }

  // The screen before, as it would stand after its scrolling area (every row but the last)
  // scrolled up by the number of rows that best matches the screen after: the answer's cells
  // move up with it. { cells, shift } with shift in cells.
  function scrolled(was, now, columns) {
    var area = was.length - columns;
    var best = { cells: was, shift: 0, changed: Infinity };
    for (var rows = 0; rows * columns < area; ++rows) {
      var n = rows * columns;
      var cells = was.slice(n, area).concat(Array(n).fill(' '), was.slice(area));
      var changed = 0;
      for (var i = 0; i < cells.length && changed < best.changed; ++i) if (cells[i] !== now[i]) ++changed;
      if (changed < best.changed) best = { cells: cells, shift: n, changed: changed };
    }
    return best;
  }

  // `was`, `now`: the rows' texts; `from`, `to`: { row, column, shape } of the cursor before and
  // after, both in an answer; `typed`: the keys were typed characters (Tab too), so a cursor
  // that went on over cells that stayed the same typed them (blanks over blanks). The words, or
  // null when the change is not one the cursor explains.
  function words(was_rows, now_rows, from, to, typed) {
    var columns = Array.from(now_rows[0]).length;
    var now = Array.from(now_rows.join(''));
    var before = scrolled(Array.from(was_rows.join('')), now, columns);
    var was = before.cells;
    var c0 = (from.row - 1) * columns + from.column - 1 - before.shift;
    var c1 = (to.row - 1) * columns + to.column - 1;
    var out = [];
    var p = 0;
    while (p < now.length && was[p] === now[p]) ++p;
    if (p === now.length) {
      if (typed && c1 > c0) out.push(text_words(now.slice(c0, c1).join('')));
      else if (c1 !== c0) out.push(text_words(now[c1] === undefined ? ' ' : now[c1]));
    } else {
      var q = now.length;
      while (was[q - 1] === now[q - 1]) --q;
      if (p < Math.min(c0, c1)) return null;  // something before the cursor changed
      if (c1 > c0) {
        // Typed over the cells (overwrite), or in front of them, which moved right (insert).
        if (q > c1 && !same(now, c1, was, c0, q - c1)) return null;
        out.push(text_words(now.slice(c0, c1).join('')));
      } else {
        // Deleted at the cursor: what stood behind moved left, blanks in its place.
        var deleted = null;
        for (var n = 1; c1 + n <= q && deleted === null; ++n)
          if (same(was, c1 + n, now, c1, q - c1 - n) && blank(now, q - n, q)) deleted = was.slice(c1, c1 + n);
        if (deleted === null) return null;
        out.push('deleted ' + text_words(deleted.join('')));
      }
    }
    if (to.shape !== from.shape) out.push(kModes[to.shape]);
    return out;
  }

  return { words: words };
})();

if (typeof module === 'object' && module.exports) module.exports = VeltranoEdits;
