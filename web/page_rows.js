// The screen's size, and a row of it as runs of one colour, each a span with the colour classes:
// used by the page as it runs and by the build when it writes the first screen into the page.
var VeltranoRows = (function () {
  'use strict';
  // As the program draws it.
  var kRows = 25;
  var kColumns = 80;

  // [{ class_name, text }] for a row's text and its colour byte a cell (foreground |
  // background << 4).
  function runs(text, colours) {
    var characters = Array.from(text);
    var out = [];
    var start = 0;
    for (var i = 1; i <= characters.length; ++i) {
      if (i < characters.length && colours[i] === colours[start]) continue;
      out.push({ class_name: 'f' + (colours[start] & 15) + ' b' + (colours[start] >> 4),
                 text: characters.slice(start, i).join('') });
      start = i;
    }
    return out;
  }
  // A row of blanks, which a screen reader passes (aria-hidden): it reads what is written.
  function is_blank(text) { return text.trim() === ''; }
  return { runs: runs, is_blank: is_blank, kRows: kRows, kColumns: kColumns };
})();

if (typeof module === 'object' && module.exports) module.exports = VeltranoRows;
