// The page laid out for its viewport (page_layout.js): the text as large as the room the keys
// leave, the keys below the screen or beside it. A phone's keyboard shortens the visual
// viewport, and sometimes the window: once the page sees the viewport shrink under its hidden
// input, the text stays as it was, the keys float at the bottom of what the keyboard leaves
// (body.keys-afloat) and the page scrolls behind them. The cursor's cell is kept in view: above
// the keys afloat, and inside the frame when larger text scrolls it.
var VeltranoViewport = (function () {
  'use strict';
  // With the hidden input focused on a touch screen, a viewport shorter than this share of the
  // tallest seen at its width has the phone's keyboard up: a keyboard takes 35 to 60% of a
  // phone's height, the browser's own bars coming and going under 20%.
  var kKeyboardShare = 0.75;

  var measure = null;  // a canvas's context, where texts are measured without a layout pass

  // `text`'s width in `element`'s font (at `size` when given), px.
  function text_width(element, text, size) {
    if (measure === null) measure = document.createElement('canvas').getContext('2d');
    var style = getComputedStyle(element);
    measure.font = style.fontStyle + ' ' + style.fontWeight + ' ' + (size || style.fontSize) + ' ' + style.fontFamily;
    return measure.measureText(text).width;
  }

  // A character's advance per px of font size, as the browser draws `element`'s font.
  function advance_of(element) { return text_width(element, 'M', '100px') / 100; }

  // `parts.cursor_row()`: the row element the cursor is on; `parts.cursor_column()`: its
  // column; `parts.soft`: the hidden input the phone's keyboard types into;
  // `parts.looking_elsewhere()`: the user has scrolled to what is under the screen (a timing
  // log), where a change of the viewport leaves the page (a key typed still shows the cursor).
  function follow(parts) {
    var view = window.visualViewport || null;
    var body = document.body;
    var root = document.documentElement;
    var frame = document.getElementById('frame');
    var controls = document.getElementById('controls');
    var keys = document.getElementById('keys');
    var hint = document.getElementById('hint');
    var notice = document.getElementById('update');
    var tallest = {};  // the tallest viewport seen at each width: the keyboard down
    var char_width = advance_of(frame);
    var afloat = false;

    function visible_height() {
      var full = root.clientHeight;
      return view ? Math.min(full, view.height * view.scale) : full;
    }

    function key_count() {
      var touch = body.classList.contains('touch');
      return Array.from(keys.querySelectorAll('button')).filter(function (b) {
        return !b.classList.contains('larger') && (touch || !b.classList.contains('touch'));
      }).length;
    }

    function set(name, value) { root.style.setProperty(name, value); }

    function fit() {
      var width = root.clientWidth;
      var visible = visible_height();
      tallest[width] = Math.max(tallest[width] || 0, root.clientHeight, visible);
      var touch = body.classList.contains('touch');
      afloat = touch && document.activeElement === parts.soft && visible < kKeyboardShare * tallest[width];
      var hint_cells = touch ? 0 : VeltranoLayout.cells_for(text_width(hint, hint.textContent));
      var layout = VeltranoLayout.arrange({
        width: width, height: afloat ? tallest[width] : visible, keys: key_count(),
        hint_cells: hint_cells, notice_width: notice.hidden ? 0 : text_width(notice, notice.textContent),
        char_width: char_width,
      });
      var larger = body.classList.contains('larger') && layout.larger_key;
      set('--font-size', (larger ? layout.larger_font : layout.font) + 'px');
      set('--room-width', layout.room.width + 'px');
      set('--room-height', layout.room.height + 'px');
      set('--keys-width', layout.keys_width + 'px');
      body.dataset.arrangement = layout.arrangement;
      body.classList.toggle('small-rows', layout.larger_key);
      body.classList.toggle('larger-shown', larger);
      var grid = layout;
      body.classList.toggle('keys-afloat', afloat);
      body.classList.toggle('keys-line', false);
      if (afloat) {
        var floating = VeltranoLayout.afloat(width, visible, key_count() + (layout.larger_key ? 1 : 0));
        body.classList.toggle('keys-line', floating.mode === 'line');
        grid = floating;
      }
      set('--key-columns', String(Math.max(1, grid.columns)));
      set('--key-width', grid.cell + 'px');
      hint.style.gridColumn = hint_cells > 0 ? 'span ' + Math.min(hint_cells, Math.max(1, grid.columns)) : '';
      // Room to scroll the last row above the keys afloat, also when the keyboard covers the
      // window rather than shortening it.
      if (afloat) set('--afloat-room', root.clientHeight - visible + controls.getBoundingClientRect().height + 'px');
      follow_scroll();
      if (!parts.looking_elsewhere()) keep_cursor_row_in_view();
    }

    function follow_scroll() {
      if (view) set('--view-bottom', view.offsetTop + view.height + 'px');
    }

    // `start` within `size` px from `at`, whose box is `length` long: the new `at`.
    function into(at, size, start, length) {
      if (start < at) return start;
      if (start + length > at + size) return Math.min(start, start + length - size);
      return at;
    }

    function keep_cursor_row_in_view() {
      var row = parts.cursor_row();
      var grid = row.offsetParent;
      if (frame.scrollWidth > frame.clientWidth || frame.scrollHeight > frame.clientHeight) {
        var cell = row.getBoundingClientRect().width / VeltranoRows.kColumns;
        var column = Math.min(parts.cursor_column(), VeltranoRows.kColumns);
        frame.scrollLeft = into(frame.scrollLeft, frame.clientWidth, grid.offsetLeft + (column - 1) * cell, cell);
        frame.scrollTop = into(frame.scrollTop, frame.clientHeight, grid.offsetTop + row.offsetTop, row.offsetHeight);
      }
      if (!view) return;
      var box = row.getBoundingClientRect();
      var top = view.offsetTop;
      var bottom = view.offsetTop + view.height;
      if (afloat) bottom -= controls.getBoundingClientRect().height;
      if (box.top < top) window.scrollBy(0, box.top - top);
      else if (box.bottom > bottom) window.scrollBy(0, box.bottom - bottom);
    }

    if (view) {
      view.addEventListener('resize', fit);
      view.addEventListener('scroll', follow_scroll);
    } else {
      window.addEventListener('resize', fit);
    }
    parts.soft.addEventListener('focus', fit);
    parts.soft.addEventListener('blur', fit);
    // The notice takes room of its own when it shows.
    new MutationObserver(fit).observe(notice, { attributes: true, attributeFilter: ['hidden'] });
    fit();

    return {
      fit: fit,
      keep_cursor_row_in_view: keep_cursor_row_in_view,
      // The frame back at its first row and column, where "Start again" shows.
      to_start: function () { frame.scrollTo(0, 0); },
    };
  }

  return { follow: follow };
})();
