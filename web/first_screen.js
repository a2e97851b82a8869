// Under node at build time: the program runs to its first wait for a key, and the screen it
// shows then (the unit question) is written into the page, so the page shows it before its
// WebAssembly is compiled; the program's script is held back until the page has been painted
// (the page's "start" script runs it). Usage: node veltrano_first_screen.js PAGE.html
var VeltranoPage = (function () {
  'use strict';
  var fs = require('fs');
  var rows = [];
  var cursor = '';

  function escaped(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }
  function put(page, marker, html) {
    if (page.split(marker).length !== 2) throw new Error('the page has no one ' + marker);
    return page.replace(marker, function () { return html; });
  }

  return {
    take: function () { return 0; },
    wait: function () {
      var file = process.argv[2];
      var page = fs.readFileSync(file, 'utf8');
      page = put(page, '<!-- first screen -->', rows.join(''));
      page = put(page, '<div id="cursor" data-shape="hidden">', cursor);
      page = put(page, '<script>', '<script type="text/plain" id="program">');
      fs.writeFileSync(file, page);
      process.exit(0);
    },
    set_row: function (row, text, colours) {
      var hidden = VeltranoRows.is_blank(text) ? ' aria-hidden="true"' : '';
      rows[row - 1] = '<div class="row"' + hidden + '>' + VeltranoRows.runs(text, colours).map(function (run) {
        return '<span class="' + run.class_name + '">' + escaped(run.text) + '</span>';
      }).join('') + '</div>';
    },
    set_cursor: function (row, column, shape) {
      cursor = '<div id="cursor" data-shape="' + shape + '" style="--row: ' + row + '; --column: ' +
               Math.min(column, VeltranoRows.kColumns) + ';">';
    },
    shown: function () {},
    ring_bell: function () {},
    pause: function () { throw new Error('a pause before the first screen'); },
    end: function () { throw new Error('the end before the first screen'); },
  };
})();
