// Which phone keyboard suits what the program asks, as the hidden input's inputmode: the text
// keyboard for the unit question, the menu and the pages (letters and digits), and for the lap
// time, whose minutes and seconds need a colon; the decimal keyboard (digits and a point) for
// the speed, the length and the increment. A minus or an exponent, which those answers take but
// no racer types, is then out of reach; a colon never is where it is needed. Made apart from the
// page, so node checks it (tests/keyboard_mode_test.mjs).
var VeltranoKeyboardMode = (function () {
  'use strict';
  // The prompts whose answers are plain numbers, as they begin.
  var kDecimalPrompts = ['AVERAGE SPEED IN ', 'TRACK LENGTH IN ', 'LAP TIME INCREMENT IN '];

  // `texts`: the rows' text; `cursor`: { row, column, shape }. "text" or "decimal".
  function of(texts, cursor) {
    if (cursor.shape === 'hidden') return 'text';
    // The prompt stands before the answer, on the cursor's row or, for a long answer, above it.
    for (var r = cursor.row; r >= 1; --r) {
      var text = r === cursor.row ? texts[r - 1].slice(0, cursor.column - 1) : texts[r - 1];
      var mark = text.lastIndexOf('? ');
      if (mark < 0) continue;
      var prompt = text.slice(0, mark).trim();
      var decimal = kDecimalPrompts.some(function (start) { return prompt.indexOf(start) === 0; });
      return decimal ? 'decimal' : 'text';
    }
    return 'text';
  }

  return { of: of };
})();

if (typeof module === 'object' && module.exports) module.exports = VeltranoKeyboardMode;
