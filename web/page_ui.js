// The page's half of the front end: the 25 rows, the cursor, the keys typed and not yet read, the
// bell, the end, and what a screen reader is told. The program calls in through page_input.cpp
// and page_display.cpp.
// body[data-state] says what the program is doing: "busy", "waiting" (for a key), "pausing" or
// "ended", for the tests to follow.
var VeltranoPage = (function () {
  'use strict';
  var kRows = 25;
  var kColumns = 80;
  var kBellTone = { frequency: 880, seconds: 0.12, gain: 0.08 };

  var body = document.body;
  var frame = document.getElementById('frame');
  var screen = document.getElementById('screen');
  var cursor = document.getElementById('cursor');
  var again = document.getElementById('again');
  var soft = document.getElementById('soft-keys');
  var bar = document.getElementById('keys');
  var composing_shown = document.getElementById('composing');
  var spoken = document.getElementById('spoken');

  var rows = [];
  var queue = [];        // keys typed and not yet read by the program, each as its bytes
  var wake = null;       // ends the program's wait for a key
  var ended = false;     // between the program's end and "Start again"
  var start_again = null;  // begins the next run, while ended
  var soft_wanted = false;  // the screen was tapped: keep the phone's keyboard up
  var audio = null;      // made at the first bell after a user gesture
  var tones = 0;         // sounding now; the context is suspended when none is
  var bells = 0;
  var flash = null;      // the bell's flash of the frame, while it runs
  var first_screen = true;
  var shown_cursor = { row: 1, column: 1, shape: 'hidden' };
  // What a screen reader was last told each row holds, and whether a bell rang since.
  var said = [];
  var bell_unsaid = false;
  var composition = { active: false, taken: false };

  function set_state(state) { body.dataset.state = state; }

  // The build writes the first screen into the page, so it shows before the program starts.
  if (screen.querySelectorAll('.row').length === kRows) {
    rows = Array.from(screen.querySelectorAll('.row'));
  } else {
    for (var r = 0; r < kRows; ++r) {
      var row = document.createElement('div');
      row.className = 'row';
      row.textContent = ' '.repeat(kColumns);
      screen.appendChild(row);
      rows.push(row);
    }
  }
  for (var i = 0; i < kRows; ++i) said.push('');

  // A fresh node each time, so the same words twice are read twice.
  function say(text) {
    var words = document.createElement('div');
    words.textContent = text;
    spoken.replaceChildren(words);
  }
  // The rows that changed since the last announcement, trimmed, top to bottom, then the bell.
  function announce_changes() {
    var lines = [];
    for (var r = 0; r < kRows; ++r) {
      var text = rows[r].textContent;
      if (text === said[r]) continue;
      said[r] = text;
      if (text.trim() !== '') lines.push(text.trim());
    }
    if (bell_unsaid) lines.push('bell');
    bell_unsaid = false;
    if (lines.length > 0) say(lines.join('\n'));
  }
  function say_where() {
    var modes = { underline: 'overwrite mode', block: 'insert mode', hidden: 'no answer being typed' };
    say('row ' + shown_cursor.row + ', column ' + Math.min(shown_cursor.column, kColumns) + ', ' +
        modes[shown_cursor.shape]);
  }

  // A phone's keyboard shortens the visual viewport, not always the window: the font follows
  // the visual viewport (unzoomed), and the cursor's row is kept in it.
  var view = window.visualViewport;
  function keep_cursor_row_in_view() {
    if (!view) return;
    var box = rows[shown_cursor.row - 1].getBoundingClientRect();
    if (box.top < view.offsetTop || box.bottom > view.offsetTop + view.height)
      rows[shown_cursor.row - 1].scrollIntoView({ block: 'nearest' });
  }
  function follow_view() {
    document.documentElement.style.setProperty('--view-height', view.height * view.scale + 'px');
    keep_cursor_row_in_view();
  }
  if (view) {
    follow_view();
    view.addEventListener('resize', follow_view);
  }

  // Where the build made the app (a manifest beside the page), the app keeps itself for offline.
  if (document.querySelector('link[rel="manifest"]') && navigator.serviceWorker)
    navigator.serviceWorker.register('sw.js').catch(function () { /* online only, then */ });

  // The program has stopped to wait: tell the screen reader, and show the cursor's row.
  function stopped(state) {
    set_state(state);
    announce_changes();
    keep_cursor_row_in_view();
  }

  function is_touch() {
    return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
  }
  if (is_touch()) body.classList.add('touch');
  window.addEventListener('touchstart', function () { body.classList.add('touch'); },
                          { passive: true, once: true });

  function push(bytes) {
    if (ended || bytes === null || bytes.length === 0) return;
    var data = new Uint8Array(bytes.length);
    for (var i = 0; i < bytes.length; ++i) data[i] = bytes.charCodeAt(i);
    queue.push(data);
    if (wake !== null) {
      var w = wake;
      wake = null;
      w();
    }
  }

  function has_selection() {
    var selection = window.getSelection();
    return selection !== null && !selection.isCollapsed;
  }

  function on_keydown(e) {
    if (e.key === 'F2' && !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey) {
      e.preventDefault();
      say_where();
      return;
    }
    if (ended) {
      if (e.key === 'Enter' && start_again !== null) {  // wherever the focus is
        e.preventDefault();
        start_again();
      }
      return;
    }
    var letter = e.key === 'c' || e.key === 'C';
    if (e.ctrlKey && !e.altKey && letter && has_selection()) return;  // copy, not a break
    var bytes = VeltranoKeys.bytes_of_key(e);
    if (bytes === null) return;
    e.preventDefault();
    push(bytes);
  }
  window.addEventListener('keydown', on_keydown);
  // Keys pressed between the first screen and the program's start (see the page's start script).
  if (typeof VeltranoEarlyKeys !== 'undefined') {
    window.removeEventListener('keydown', veltrano_early_key);
    VeltranoEarlyKeys.splice(0).forEach(on_keydown);
  }

  window.addEventListener('paste', function (e) {
    if (ended || !e.clipboardData) return;
    e.preventDefault();
    VeltranoKeys.keys_of_text(e.clipboardData.getData('text/plain')).forEach(push);
  });

  // The phone's keyboard types into the hidden input; its text becomes typed characters. The
  // input holds one selected blank: a selection has no caret, whose blinking would cost the idle
  // page a task and a paint twice a second, and the phone's delete key always has something to
  // delete, so it is always reported.
  function empty_soft() {
    soft.value = ' ';
    soft.select();
  }
  soft.addEventListener('focus', empty_soft);
  soft.addEventListener('input', function (e) {
    if (e.isComposing) return;  // the word arrives whole at compositionend
    if (ended) {
      var line_break = e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph';
      if (line_break && start_again !== null) start_again();
    } else if (e.inputType === 'deleteContentBackward') {
      push('\x7f');
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      push('\r');
    } else if (e.data) {
      VeltranoKeys.keys_of_text(e.data).forEach(push);
    }
    empty_soft();
  });
  // What is being composed shows at the cursor until it is typed.
  soft.addEventListener('compositionstart', function () {
    composition = { active: true, taken: false };
  });
  soft.addEventListener('compositionupdate', function (e) {
    composing_shown.textContent = e.data || '';
  });
  soft.addEventListener('compositionend', function (e) {
    var taken = composition.taken;
    composition = { active: false, taken: false };
    composing_shown.textContent = '';
    if (e.data && !taken) VeltranoKeys.keys_of_text(e.data).forEach(push);
    empty_soft();
  });
  // A tap on an on-screen key comes after what the user was composing: type that first, and let
  // the keyboard finish the composition (leaving the input ends it) without typing it again.
  function commit_composition() {
    if (!composition.active) return;
    var text = composing_shown.textContent;
    composition.taken = true;
    composing_shown.textContent = '';
    VeltranoKeys.keys_of_text(text).forEach(push);
    soft.blur();
    soft.focus({ preventScroll: true });
  }

  again.addEventListener('click', function () {
    if (start_again !== null) start_again();
  });

  screen.addEventListener('click', function (e) {
    // A mouse click may be selecting text; a tap wants the keyboard.
    var tap = e.pointerType ? e.pointerType !== 'mouse' : body.classList.contains('touch');
    if (!tap) return;
    soft_wanted = true;
    soft.focus({ preventScroll: true });
  });

  VeltranoKeys.on_screen_keys.forEach(function (k) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = k.label;
    if (k.touch_only) button.classList.add('touch');
    if (k.apart) button.classList.add('apart');
    var bytes = VeltranoKeys.bytes_of_key(k.event);
    button.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    button.addEventListener('click', function () {
      commit_composition();
      push(bytes);
      if (soft_wanted) soft.focus({ preventScroll: true });
    });
    bar.appendChild(button);
  });

  function tone() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (audio === null) audio = new Context();
    audio.resume();
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.frequency.value = kBellTone.frequency;
    gain.gain.value = kBellTone.gain;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.onended = function () {
      if (--tones === 0) audio.suspend();  // an idle running context still costs CPU
    };
    ++tones;
    oscillator.start();
    oscillator.stop(audio.currentTime + kBellTone.seconds);
  }

  return {
    // Called by page_input.cpp: copies the next key's bytes, returns how many (0: none).
    take: function (buffer, size) {
      if (queue.length === 0) return 0;
      var data = queue[0];
      var n = Math.min(size, data.length);
      HEAPU8.set(data.subarray(0, n), buffer);
      if (n < data.length) queue[0] = data.subarray(n); else queue.shift();
      return n;
    },
    // Resolves when a key is typed, or after `timeout_ms` (never when negative). No timer runs
    // while the program waits for a key.
    wait: function (timeout_ms) {
      if (queue.length > 0) return Promise.resolve();
      return new Promise(function (resolve) {
        var timer = null;
        wake = function () {
          if (timer !== null) clearTimeout(timer);
          set_state('busy');
          resolve();
        };
        if (timeout_ms >= 0) {
          timer = setTimeout(function () {
            wake = null;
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
    // Called by page_display.cpp. `colours`: one byte a cell, foreground | background << 4.
    set_row: function (row, text, colours) {
      var spans = VeltranoRows.runs(text, colours).map(function (run) {
        var span = document.createElement('span');
        span.className = run.class_name;
        span.textContent = run.text;
        return span;
      });
      rows[row - 1].replaceChildren.apply(rows[row - 1], spans);
    },
    set_cursor: function (row, column, shape) {
      [cursor, composing_shown].forEach(function (at_cursor) {
        at_cursor.style.setProperty('--row', row);
        at_cursor.style.setProperty('--column', Math.min(column, kColumns));
      });
      cursor.dataset.shape = shape;
      shown_cursor = { row: row, column: column, shape: shape };
    },
    shown: function () {
      if (!first_screen) return;
      first_screen = false;
      performance.mark('veltrano-first-screen');
    },
    // A bell while the last one still sounds adds nothing to hear or see: a long paste into a
    // full answer rings thousands.
    ring_bell: function () {
      body.dataset.bells = String(++bells);
      bell_unsaid = true;
      if (flash !== null && flash.playState === 'running') return;
      flash = frame.animate([{ borderColor: '#fff' }, { borderColor: '#fff', offset: 0.6 },
                             { borderColor: '#333' }], { duration: 200, id: 'bell' });
      var active = navigator.userActivation;
      if (tones === 0 && (!active || active.hasBeenActive)) {
        try { tone(); } catch (e) { /* no sound here; the flash is enough */ }
      }
    },
    // The program has ended: "Start again" until pressed, or Enter.
    end: function () {
      ended = true;
      queue.length = 0;
      stopped('ended');
      again.hidden = false;
      if (!soft_wanted) again.focus();  // the phone's keyboard stays up, and its Enter works
      return new Promise(function (resolve) {
        start_again = function () {
          start_again = null;
          again.hidden = true;
          ended = false;
          set_state('busy');
          if (soft_wanted) soft.focus({ preventScroll: true });
          resolve();
        };
      });
    },
  };
})();
