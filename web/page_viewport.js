// A phone's keyboard shortens the visual viewport, not always the window: the font follows the
// visual viewport (unzoomed), the key row stays at its bottom while the page scrolls behind it
// (body.keys-afloat), and the cursor's cell is kept in view, above the key row and, when the
// rows scroll sideways (larger text), across.
var VeltranoViewport = (function () {
  'use strict';
  // Shorter than this share of its width, a touch screen has the phone's keyboard up (a phone
  // sideways is 0.46, with the keyboard up 0.2 to 0.3): then the key row floats.
  var kShortest = 0.4;

  // `cursor_row()`: the row element the cursor is on; `cursor_column()`: its column.
  function follow(cursor_row, cursor_column) {
    var view = window.visualViewport;
    var body = document.body;
    var root = document.documentElement;
    var frame = document.getElementById('frame');
    var keys = document.getElementById('keys');

    function keep_cursor_row_in_view() {
      if (!view) return;
      var row = cursor_row();
      var box = row.getBoundingClientRect();
      var bottom = view.offsetTop + view.height;
      if (body.classList.contains('keys-afloat')) bottom -= keys.getBoundingClientRect().height;
      if (box.top < view.offsetTop) window.scrollBy(0, box.top - view.offsetTop);
      else if (box.bottom > bottom) window.scrollBy(0, box.bottom - bottom);
      if (frame.scrollWidth > frame.clientWidth) {
        var cell = row.scrollWidth / VeltranoRows.kColumns;
        var left = row.offsetParent.offsetLeft + (Math.min(cursor_column(), VeltranoRows.kColumns) - 1) * cell;
        if (left < frame.scrollLeft) frame.scrollLeft = left;
        else if (left + cell > frame.scrollLeft + frame.clientWidth) frame.scrollLeft = left + cell - frame.clientWidth;
      }
    }
    function follow_view() {
      root.style.setProperty('--view-height', view.height * view.scale + 'px');
      var afloat = body.classList.contains('touch') && view.height * view.scale < kShortest * window.innerWidth;
      body.classList.toggle('keys-afloat', afloat);
      root.style.setProperty('--view-bottom', view.offsetTop + view.height + 'px');
      keep_cursor_row_in_view();
    }
    if (view) {
      follow_view();
      view.addEventListener('resize', follow_view);
      view.addEventListener('scroll', function () {
        root.style.setProperty('--view-bottom', view.offsetTop + view.height + 'px');
      });
    }
    return { keep_cursor_row_in_view: keep_cursor_row_in_view, follow_view: function () { if (view) follow_view(); } };
  }

  return { follow: follow };
})();
