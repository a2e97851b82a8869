// What a screen reader is told through the page's polite live region: when the program stops to
// wait, the rows whose text changed since the last time, then the bell; at F2, where the cursor
// is. The words are made apart from the page, so node checks them (tests/announcer_test.mjs).
var VeltranoAnnouncer = (function () {
  'use strict';
  var kModes = { underline: 'overwrite mode', block: 'insert mode', hidden: 'no answer being typed' };

  // For a screen of `row_count` rows of `columns` cells, of which nothing has been said yet.
  function make(row_count, columns) {
    var said = [];  // what a screen reader was last told each row holds
    for (var i = 0; i < row_count; ++i) said.push('');
    var bell_unsaid = false;  // the bell rang since the last announcement

    return {
      bell: function () { bell_unsaid = true; },
      // `texts`: the rows' text, top to bottom. The rows that changed since the last
      // announcement, trimmed, one a line, then "bell"; null when there is nothing to say.
      changes: function (texts) {
        var lines = [];
        for (var r = 0; r < row_count; ++r) {
          var text = texts[r];
          if (text === said[r]) continue;
          said[r] = text;
          if (text.trim() !== '') lines.push(text.trim());
        }
        if (bell_unsaid) lines.push('bell');
        bell_unsaid = false;
        return lines.length > 0 ? lines.join('\n') : null;
      },
      // `cursor`: { row, column, shape } as the program set it.
      where: function (cursor) {
        return 'row ' + cursor.row + ', column ' + Math.min(cursor.column, columns) + ', ' +
               kModes[cursor.shape];
      },
    };
  }

  // A fresh node each time, so the same words twice are read twice.
  function say(region, text) {
    var words = document.createElement('div');
    words.textContent = text;
    region.replaceChildren(words);
  }

  return { make: make, say: say };
})();

if (typeof module === 'object' && module.exports) module.exports = VeltranoAnnouncer;
