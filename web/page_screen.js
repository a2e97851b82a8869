// The 25 rows and the cursor as the page shows them, set by the program through page_display.cpp.
var VeltranoScreen = (function () {
  'use strict';

  function make() {
    var screen = document.getElementById('screen');
    var cursor = document.getElementById('cursor');
    // What a phone keyboard is composing stands at the cursor too.
    var composing_shown = document.getElementById('composing');
    var rows = [];
    var shown_cursor = { row: 1, column: 1, shape: 'hidden' };

    // The build writes the first screen into the page, so it shows before the program starts.
    if (screen.querySelectorAll('.row').length === VeltranoRows.kRows) {
      rows = Array.from(screen.querySelectorAll('.row'));
    } else {
      for (var r = 0; r < VeltranoRows.kRows; ++r) {
        var row = document.createElement('div');
        row.className = 'row';
        row.setAttribute('aria-hidden', 'true');
        row.textContent = ' '.repeat(VeltranoRows.kColumns);
        screen.appendChild(row);
        rows.push(row);
      }
    }

    return {
      // `colours`: one byte a cell, foreground | background << 4.
      set_row: function (row, text, colours) {
        var spans = VeltranoRows.runs(text, colours).map(function (run) {
          var span = document.createElement('span');
          span.className = run.class_name;
          span.textContent = run.text;
          return span;
        });
        rows[row - 1].replaceChildren.apply(rows[row - 1], spans);
        if (VeltranoRows.is_blank(text)) rows[row - 1].setAttribute('aria-hidden', 'true');
        else rows[row - 1].removeAttribute('aria-hidden');
      },
      set_cursor: function (row, column, shape) {
        [cursor, composing_shown].forEach(function (at_cursor) {
          at_cursor.style.setProperty('--row', row);
          at_cursor.style.setProperty('--column', Math.min(column, VeltranoRows.kColumns));
        });
        cursor.dataset.shape = shape;
        shown_cursor = { row: row, column: column, shape: shape };
      },
      // The rows' text, top to bottom.
      texts: function () {
        return rows.map(function (row) { return row.textContent; });
      },
      // { row, column, shape } as the program last set it.
      cursor: function () { return shown_cursor; },
      // The row element the cursor is on.
      cursor_row: function () { return rows[shown_cursor.row - 1]; },
    };
  }

  return { make: make };
})();
