// Where the screen and the keys under it go in the room a viewport gives, and how large the
// text is: the keys take the room they need (at least a thumb's 44 px each), below the screen
// or beside it, whichever leaves the larger text; the 80 by 25 rows fill what is left. Made
// apart from the page, so node checks it (tests/layout_test.mjs); page_viewport.js measures the
// viewport and applies it.
var VeltranoLayout = (function () {
  'use strict';
  var kKey = 44;           // the least a thumb hits reliably, both ways (px)
  var kGap = 4;            // between two keys (px)
  var kEdge = 4;           // around the page, and between the screen and the keys (px)
  var kWidestKey = 72;     // keys below the screen widen to fill their lines up to this (px)
  var kCellHeight = 1.2;   // a row's height, in ems of the screen's font
  var kFramePadding = 0.6; // the screen frame's padding, both sides together, in ems
  var kFrameBorder = 4;    // its border, both sides together (px)
  var kSlack = 1;          // kept free of the room, for rounding in the browser's layout (px)
  var kLargestFont = 20;   // a desktop window needs no larger text (px)
  var kSmallRow = 10;      // a row under this many px gets "Larger text"
  var kLargerRow = 12;     // with larger text a row is at least this tall (px)
  // The update notice: its text's lines and padding, as the page's style sets them (px).
  var kNoticeLine = 16;
  var kNoticePadding = 8;  // each side
  // Text wraps at words, so a line holds less than its width: this much more text is counted.
  var kWrapLoss = 1.2;
  // With the phone's keyboard up the keys float over the page: as the grid below the screen
  // while that takes at most this share of what the keyboard leaves, else as one line.
  var kAfloatShare = 0.5;

  // The font size (px) at which the screen, its frame included, fits `width` by `height`.
  // `char_width`: a character's advance per px of font size.
  function fitting_font(width, height, char_width) {
    var across = (width - kFrameBorder - kSlack) / (VeltranoRows.kColumns * char_width + kFramePadding);
    var down = (height - kFrameBorder - kSlack) / (VeltranoRows.kRows * kCellHeight + kFramePadding);
    return Math.max(1, Math.min(across, down, kLargestFont));
  }

  // The screen's width, its frame included, at `font`.
  function screen_width(font, char_width) {
    return font * (VeltranoRows.kColumns * char_width + kFramePadding) + kFrameBorder + kSlack;
  }

  // Lines taken by items of `spans` cells each, placed in order in lines of `columns` cells
  // (an item that does not fit the rest of a line starts the next, as a grid places it).
  function lines_of(spans, columns) {
    var lines = 1;
    var used = 0;
    spans.forEach(function (span) {
      span = Math.min(span, columns);
      if (used + span > columns) {
        ++lines;
        used = 0;
      }
      used += span;
    });
    return lines;
  }

  function cells_of(spans) {
    return spans.reduce(function (sum, span) { return sum + span; }, 0);
  }

  function span_across(count, size) { return count * size + (count - 1) * kGap; }

  // The notice's height across `width`, 0 for no notice (`text_width` 0).
  function notice_height(text_width, width) {
    if (text_width <= 0) return 0;
    var lines = Math.ceil(text_width * kWrapLoss / Math.max(1, width - 2 * kNoticePadding));
    return Math.max(kKey, lines * kNoticeLine + 2 * kNoticePadding);
  }

  // The keys in a grid across `width`: as few lines as fit, then as few columns as keep them.
  function grid_across(width, spans) {
    var fits = Math.max(1, Math.floor((width + kGap) / (kKey + kGap)));
    var columns = Math.min(fits, cells_of(spans));
    var lines = lines_of(spans, columns);
    while (columns > 1 && lines_of(spans, columns - 1) === lines) --columns;
    var cell = Math.max(kKey, Math.min(kWidestKey, (width - (columns - 1) * kGap) / columns));
    return { columns: columns, lines: lines, cell: cell,
             width: span_across(columns, cell), height: span_across(lines, kKey) };
  }

  // The keys (and the notice) below the screen: { font, ... } for the room left above them.
  function below(width, height, spans, notice_text_width, char_width) {
    var grid = grid_across(width - 2 * kEdge, spans);
    var notice = notice_height(notice_text_width, grid.width);
    var keys_height = grid.height + (notice > 0 ? kGap + notice : 0);
    var room = { width: width - 2 * kEdge, height: height - 3 * kEdge - keys_height };
    return { arrangement: 'below', columns: grid.columns, cell: grid.cell, lines: grid.lines,
             keys_width: grid.width, keys_height: keys_height, notice_height: notice, room: room,
             font: fitting_font(room.width, room.height, char_width) };
  }

  // The keys in as few columns as fit the height, beside the screen.
  function beside(width, height, spans, notice_text_width, char_width) {
    var tall = height - 2 * kEdge;
    var cells = cells_of(spans);
    // The widest item (the hint beside the keys) sets the fewest columns.
    for (var columns = Math.max.apply(null, spans); columns <= cells; ++columns) {
      var lines = lines_of(spans, columns);
      var keys_width = span_across(columns, kKey);
      var notice = notice_height(notice_text_width, keys_width);
      var keys_height = span_across(lines, kKey) + (notice > 0 ? kGap + notice : 0);
      if (keys_height > tall && columns < cells) continue;
      var room = { width: width - 3 * kEdge - keys_width, height: tall };
      var font = fitting_font(room.width, room.height, char_width);
      // Width the screen leaves over widens the keys.
      var spare = Math.max(0, room.width - screen_width(font, char_width));
      var cell = Math.min(kWidestKey, kKey + spare / columns);
      keys_width = span_across(columns, cell);
      room.width = width - 3 * kEdge - keys_width;
      return { arrangement: 'beside', columns: columns, cell: cell, lines: lines,
               keys_width: keys_width, keys_height: keys_height, notice_height: notice, room: room,
               font: font };
    }
    return null;
  }

  function best(width, height, spans, notice_text_width, char_width) {
    var under = below(width, height, spans, notice_text_width, char_width);
    var side = beside(width, height, spans, notice_text_width, char_width);
    return side !== null && side.font > under.font ? side : under;
  }

  // The page for a viewport of `view.width` by `view.height` (px): `view.keys`, how many keys
  // show (each a cell); `view.hint_cells`, the cells the hint beside them takes (0 for none);
  // `view.notice_width`, the update notice's text width (0 while it is hidden);
  // `view.char_width`, a character's advance per px of font size. A layout { arrangement
  // ('below' or 'beside'), columns, cell (a key's width), lines, keys_width, keys_height,
  // notice_height, room (the screen's, { width, height }), font, row (its height), larger_key
  // (whether "Larger text" shows, one key more), larger_font (its size) }.
  function arrange(view) {
    var spans = [];
    for (var i = 0; i < view.keys; ++i) spans.push(1);
    if (view.hint_cells > 0) spans.push(view.hint_cells);
    var layout = best(view.width, view.height, spans, view.notice_width, view.char_width);
    var larger_key = layout.font * kCellHeight < kSmallRow;
    if (larger_key) {
      layout = best(view.width, view.height, spans.concat([1]), view.notice_width, view.char_width);
      // As large as the same device shows it turned, and never too small to read.
      var turned = best(view.height, view.width, spans.concat([1]), 0, view.char_width);
      layout.larger_font = Math.max(turned.font, kLargerRow / kCellHeight);
    } else {
      layout.larger_font = layout.font;
    }
    layout.larger_key = larger_key;
    layout.row = layout.font * kCellHeight;
    return layout;
  }

  // The keys afloat over the page with the phone's keyboard up, across `width`, above what the
  // keyboard leaves (`visible_height`): { mode ('grid' or 'line'), columns, cell, height }.
  // The line keeps Enter, Bksp, Where am I and Esc in view, and the other keys scroll between.
  function afloat(width, visible_height, keys) {
    var spans = [];
    for (var i = 0; i < keys; ++i) spans.push(1);
    var grid = grid_across(width - 2 * kEdge, spans);
    var height = grid.height + 2 * kEdge;
    if (height <= kAfloatShare * visible_height)
      return { mode: 'grid', columns: grid.columns, cell: grid.cell, height: height };
    return { mode: 'line', columns: 0, cell: kKey, height: kKey + 2 * kEdge };
  }

  // The cells a text `width` px wide takes in a line of keys.
  function cells_for(width) { return Math.max(1, Math.ceil((width + kGap) / (kKey + kGap))); }

  return { arrange: arrange, afloat: afloat, cells_for: cells_for, kKey: kKey, kGap: kGap,
           kEdge: kEdge, kSmallRow: kSmallRow, kLargerRow: kLargerRow, kCellHeight: kCellHeight,
           kAfloatShare: kAfloatShare };
})();

if (typeof module === 'object' && module.exports) {
  var VeltranoRows = require('./page_rows.js');  // in the page, a script of its own
  module.exports = VeltranoLayout;
}
