// What a screen reader is told through the page's polite live region when the program stops to
// wait: in an answer, what the key did (page_edits.js); back on the main screen, "main screen"
// and only what differs from the last time it was said; the table as pairs of a time and its
// speed; otherwise the rows whose text changed; then the bell. At F2, where the cursor is. The
// words are made apart from the page, so node checks them (tests/announcer_test.mjs).
var VeltranoAnnouncer = (function () {
  'use strict';
  var kModes = { underline: 'overwrite mode', block: 'insert mode', hidden: 'no answer being typed' };
  // The menu's first row marks the main screen.
  var kMainScreen = { row: 13, text: 'PRESS KEY TO SELECT', words: 'main screen' };
  // The table: a caption row, the nine times, the nine speeds under them, a caption row. The
  // captions end with the units the pairs are said in. Speeds too wide for their fields run on
  // into the next row, and the caption moves down with them.
  var kTable = { time_caption: 12, time_caption_starts: 'LAP TIME,',
                 speed_caption_starts: 'AVERAGE LAP SPEED.', columns: 9 };
  // Keys after which the cursor no longer explains the screen: the answer ended (Enter, Ctrl-M)
  // or was broken off (Ctrl-C), or the key line on the last row switched (Ctrl-T).
  var kNotEdits = ['\r', '\x03', '\x14'];
  // Said when the run has ended, the screen cleared: the focus is then on "Start again".
  var kEnded = 'run ended; Start again begins a new run';

  function is_main_screen(texts) {
    return texts[kMainScreen.row - 1].trim() === kMainScreen.text;
  }

  function last_word(text) { return text.trim().split(/\s+/).pop(); }

  // { first, last, pairs }: the table's rows and its nine pairs, "43.50 seconds, 62.07 mph",
  // or null when `texts` is not the table.
  function table_of(texts) {
    var first = kTable.time_caption;
    if (texts[first - 1].trim().indexOf(kTable.time_caption_starts) !== 0) return null;
    var last = first + 1;
    while (last <= texts.length && texts[last - 1].trim().indexOf(kTable.speed_caption_starts) !== 0) ++last;
    if (last > texts.length) return null;
    // Each line of numbers fills whole rows: those between the captions, joined, are the times
    // and then the speeds.
    var numbers = texts.slice(first, last - 1).join('').trim().split(/\s+/);
    if (numbers.length !== 2 * kTable.columns) return null;
    var time_unit = last_word(texts[first - 1]);
    var speed_unit = last_word(texts[last - 1]);
    var pairs = numbers.slice(0, kTable.columns).map(function (time, i) {
      return time + ' ' + time_unit + ', ' + numbers[kTable.columns + i] + ' ' + speed_unit;
    });
    return { first: first, last: last, pairs: pairs };
  }

  function not_an_edit(keys) {
    return keys.some(function (key) {
      return kNotEdits.some(function (end) { return key.indexOf(end) >= 0; });
    });
  }

  // Characters and Tab only: no key that moves the cursor or edits.
  function only_typed(keys) {
    return keys.every(function (key) { return key === '\t' || !/[\x00-\x1f\x7f]/.test(key); });
  }

  // For a screen of `row_count` rows of `columns` cells, of which nothing has been said yet.
  function make(row_count, columns) {
    var said = [];  // what a screen reader was last told each row holds
    for (var i = 0; i < row_count; ++i) said.push('');
    var said_cursor = { row: 1, column: 1, shape: 'hidden' };  // where it was then
    var main_screen = null;  // the main screen as last said, once it has been
    var bell_unsaid = false;  // the bell rang since the last announcement

    // The rows of `texts` that differ from `before`, trimmed, blank ones left out; the table's
    // rows as its pairs.
    function rows_changed(texts, before) {
      var table = table_of(texts);
      var lines = [];
      for (var r = 1; r <= row_count; ++r) {
        var text = texts[r - 1];
        if (text === before[r - 1]) continue;
        if (table !== null && r >= table.first && r <= table.last) {
          lines = lines.concat(table.pairs);
          r = table.last;
        } else if (text.trim() !== '') {
          lines.push(text.trim());
        }
      }
      return lines;
    }

    function what_changed(texts, cursor, keys) {
      var typing = said_cursor.shape !== 'hidden' && cursor.shape !== 'hidden' && !not_an_edit(keys);
      if (typing) {
        var edit = VeltranoEdits.words(said, texts, said_cursor, cursor, only_typed(keys));
        if (edit !== null) return edit;
      }
      var back = is_main_screen(texts) && main_screen !== null && !is_main_screen(said);
      if (back) return [kMainScreen.words].concat(rows_changed(texts, main_screen));
      return rows_changed(texts, said);
    }

    return {
      bell: function () { bell_unsaid = true; },
      ended: function () { return kEnded; },
      // `texts`: the rows' text, top to bottom; `cursor`: { row, column, shape } (hidden when
      // not given); `keys`: the keys the program read since the last stop, each as its bytes.
      // The words, one a line, then "bell"; null when there is nothing to say.
      changes: function (texts, cursor, keys) {
        cursor = cursor || { row: 1, column: 1, shape: 'hidden' };
        var lines = what_changed(texts, cursor, keys || []);
        said = texts.slice();
        said_cursor = cursor;
        if (is_main_screen(texts)) main_screen = texts.slice();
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

  // A function saying words through the live `region`: a fresh node each time, and every other
  // time a zero-width space after the words, so the same words twice in a row are a change a
  // screen reader reads again.
  function speaker(region) {
    var marked = false;
    return function (text) {
      var words = document.createElement('div');
      words.textContent = marked ? text + '\u200b' : text;
      marked = !marked;
      region.replaceChildren(words);
    };
  }

  return { make: make, speaker: speaker };
})();

if (typeof module === 'object' && module.exports) {
  var VeltranoEdits = require('./page_edits.js');  // in the page, a script of its own
  module.exports = VeltranoAnnouncer;
}
