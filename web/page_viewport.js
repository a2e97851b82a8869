// A phone's keyboard shortens the visual viewport, not always the window: the font follows the
// visual viewport (unzoomed), and the cursor's row is kept in it.
var VeltranoViewport = (function () {
  'use strict';

  // `cursor_row()`: the row element the cursor is on.
  function follow(cursor_row) {
    var view = window.visualViewport;
    function keep_cursor_row_in_view() {
      if (!view) return;
      var row = cursor_row();
      var box = row.getBoundingClientRect();
      if (box.top < view.offsetTop || box.bottom > view.offsetTop + view.height)
        row.scrollIntoView({ block: 'nearest' });
    }
    function follow_view() {
      document.documentElement.style.setProperty('--view-height', view.height * view.scale + 'px');
      keep_cursor_row_in_view();
    }
    if (view) {
      follow_view();
      view.addEventListener('resize', follow_view);
    }
    return { keep_cursor_row_in_view: keep_cursor_row_in_view };
  }

  return { follow: follow };
})();
