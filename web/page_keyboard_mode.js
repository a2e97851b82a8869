// Which phone keyboard suits what the program asks, as the hidden input's inputmode: the text
// keyboard for the unit question, the menu and the pages (letters and digits); the decimal
// keyboard (digits and the point) for the four numbers, which a racer types as digits and a
// point (a lap time in seconds: the answers take no minutes). A minus, an exponent or a type
// mark, which those answers take but no racer types, is then out of reach. Where the user's
// numbers are written with a decimal comma, a decimal keyboard may have a comma and no point:
// there the text keyboard stays. Made apart from the page, so node checks it
// (tests/keyboard_mode_test.mjs).
var VeltranoKeyboardMode = (function () {
  'use strict';
  // The prompts that ask for a number, as they begin.
  var kNumberPrompts = ['LAP TIME IN ', 'AVERAGE SPEED IN ', 'TRACK LENGTH IN ', 'LAP TIME INCREMENT IN '];

  // Whether the browser's own way of writing numbers has a decimal point.
  function point_is_usual() {
    return typeof Intl === 'object' && new Intl.NumberFormat().format(1.5) === '1.5';
  }

  // `texts`: the rows' text; `cursor`: { row, column, shape }; `point_usual`: a decimal keyboard
  // has the point. "text" or "decimal".
  function of(texts, cursor, point_usual) {
    if (cursor.shape === 'hidden' || !point_usual) return 'text';
    // The prompt stands before the answer, on the cursor's row or, for a long answer, above it.
    for (var r = cursor.row; r >= 1; --r) {
      var text = r === cursor.row ? texts[r - 1].slice(0, cursor.column - 1) : texts[r - 1];
      var mark = text.lastIndexOf('? ');
      if (mark < 0) continue;
      var prompt = text.slice(0, mark).trim();
      var number = kNumberPrompts.some(function (start) { return prompt.indexOf(start) === 0; });
      return number ? 'decimal' : 'text';
    }
    return 'text';
  }

  return { of: of, point_is_usual: point_is_usual };
})();

if (typeof module === 'object' && module.exports) module.exports = VeltranoKeyboardMode;
