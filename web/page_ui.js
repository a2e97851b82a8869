// The page's half of the front end, wired from its parts: the rows and cursor (page_screen.js),
// what a screen reader is told (page_announcer.js), the viewport (page_viewport.js), the app's
// service worker (page_worker.js), the keys typed (page_typing.js), the phone's keyboard
// (page_soft_keyboard.js), the keys under the screen and "Start again" (page_buttons.js), the
// bell (page_bell.js) and a timing log read on the page (page_log.js). The program calls in
// through page_input.cpp, page_display.cpp and page_main.cpp, and page_log.cpp in page_log.js.
// body[data-state] says what the program is doing: "busy", "waiting" (for a key), "pausing" or
// "ended", for the tests to follow.
var VeltranoPage = (function () {
  'use strict';
  var body = document.body;
  // Shared with the parts that take keys: an ended program gets none, and Enter starts again.
  var run = {
    ended: false,       // between the program's end and "Start again"
    start_again: null,  // begins the next run, while ended
  };
  var first_screen = true;

  function set_state(state) { body.dataset.state = state; }

  var screen = VeltranoScreen.make();
  var say = VeltranoAnnouncer.speaker(document.getElementById('spoken'));
  var announcer = VeltranoAnnouncer.make(VeltranoRows.kRows, VeltranoRows.kColumns);

  function is_touch() {
    return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
  }
  VeltranoWorker.register(document.getElementById('update'));

  // The program has stopped to wait: tell the screen reader (and `more`, when given, after what
  // changed), suit the phone's keyboard to what is asked, and show the cursor's row.
  function stopped(state, more) {
    set_state(state);
    var texts = screen.texts();
    var words = announcer.changes(texts, screen.cursor(), typing.typed_since());
    if (more) words = words === null ? more : words + '\n' + more;
    if (words !== null) say(words);
    soft.suit(VeltranoKeyboardMode.of(texts, screen.cursor(), point_usual));
    viewport.keep_cursor_row_in_view();
    log.program_started();
    log.program_stopped();
  }

  var point_usual = VeltranoKeyboardMode.point_is_usual();
  function say_where() { say(announcer.where(screen.cursor())); }
  var typing = VeltranoTyping.listen(run, say_where);
  var soft = VeltranoSoftKeyboard.listen(run, typing.push);
  var viewport = null;  // laid out once the keys are there
  var buttons = VeltranoButtons.make(run, typing.push, soft, say_where, function () { viewport.fit(); });
  // Its key among those under the screen, before they are laid out.
  var log = VeltranoLog.make({
    say: say,
    // Back from the log's controls: the keys to the screen, as a tap on it gives them.
    give_keys_back: function () {
      if (document.activeElement) document.activeElement.blur();
      soft.keep_up();
    },
    keep_screen_in_view: function () {
      document.getElementById('frame').scrollIntoView({ block: 'start' });
      viewport.keep_cursor_row_in_view();
    },
  });
  viewport = VeltranoViewport.follow({
    cursor_row: screen.cursor_row,
    cursor_column: function () { return screen.cursor().column; },
    soft: document.getElementById('soft-keys'),
    looking_elsewhere: log.in_view,
  });
  // body.touch: the touch-only keys, the phone's keyboard brought up by a tap, the Where am I
  // key named in the text box's description.
  function touch_found() {
    body.classList.add('touch');
    buttons.describe_where(true);
    viewport.fit();
  }
  if (is_touch()) touch_found();
  window.addEventListener('touchstart', touch_found, { passive: true, once: true });
  var bell = VeltranoBell.make();
  // On a desktop the keys go to the labelled input from the start, so a screen reader passes
  // them on rather than taking letters as its own; a phone's keyboard waits for a tap.
  if (!is_touch()) soft.focus_from_start();

  return {
    // Called by page_input.cpp: copies the next key's bytes, returns how many (0: none).
    take: typing.take,
    // Resolves when a key is typed, or after `timeout_ms` (never when negative). No timer runs
    // while the program waits for a key.
    wait: function (timeout_ms) {
      if (typing.has_keys()) return Promise.resolve();
      return new Promise(function (resolve) {
        var timer = null;
        typing.wake_on_key(function () {
          if (timer !== null) clearTimeout(timer);
          set_state('busy');
          resolve();
        });
        if (timeout_ms >= 0) {
          timer = setTimeout(function () {
            typing.wake_on_key(null);
            set_state('busy');
            resolve();
          }, timeout_ms);
        }
        stopped('waiting');
      });
    },
    pause: function (ms) {
      stopped('pausing');
      return new Promise(function (resolve) {
        setTimeout(function () {
          set_state('busy');
          resolve();
        }, ms);
      });
    },
    // Called by page_display.cpp.
    set_row: screen.set_row,
    set_cursor: screen.set_cursor,
    shown: function () {
      if (!first_screen) return;
      first_screen = false;
      performance.mark('veltrano-first-screen');
    },
    ring_bell: function () {
      announcer.bell();
      bell.ring();
    },
    // The program has ended: "Start again" until pressed, or Enter.
    end: function () {
      run.ended = true;
      typing.clear();
      viewport.to_start();
      stopped('ended', announcer.ended());
      buttons.show_again();  // the focus too, so a listener is where the next run starts
      return new Promise(function (resolve) {
        run.start_again = function () {
          run.start_again = null;
          buttons.hide_again();
          run.ended = false;
          set_state('busy');
          soft.keep_up();
          resolve();
        };
      });
    },
  };
})();
