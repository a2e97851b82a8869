// The page's half of the front end: the 25 rows, the cursor, the keys typed and not yet read, the
// bell and the end. The program calls in through page_input.cpp and page_display.cpp.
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

  var rows = [];
  var queue = [];        // keys typed and not yet read by the program, each as its bytes
  var wake = null;       // ends the program's wait for a key
  var ended = false;     // between the program's end and "Start again"
  var soft_wanted = false;  // the screen was tapped: keep the phone's keyboard up
  var audio = null;      // made at the first bell after a user gesture
  var tones = 0;         // sounding now; the context is suspended when none is
  var bells = 0;
  var flash = null;      // the bell's flash of the frame, while it runs
  var first_screen = true;

  function set_state(state) { body.dataset.state = state; }

  for (var r = 0; r < kRows; ++r) {
    var row = document.createElement('div');
    row.className = 'row';
    row.textContent = ' '.repeat(kColumns);
    screen.appendChild(row);
    rows.push(row);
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

  window.addEventListener('keydown', function (e) {
    if (ended) return;  // Enter or Space then press "Start again"
    var letter = e.key === 'c' || e.key === 'C';
    if (e.ctrlKey && !e.altKey && letter && has_selection()) return;  // copy, not a break
    var bytes = VeltranoKeys.bytes_of_key(e);
    if (bytes === null) return;
    e.preventDefault();
    push(bytes);
  });

  window.addEventListener('paste', function (e) {
    if (ended || !e.clipboardData) return;
    e.preventDefault();
    VeltranoKeys.keys_of_text(e.clipboardData.getData('text/plain')).forEach(push);
  });

  // The phone's keyboard types into the hidden input; its text becomes typed characters.
  soft.addEventListener('input', function (e) {
    if (e.isComposing) return;  // the word arrives whole at compositionend
    if (e.inputType === 'deleteContentBackward') {
      push('\x7f');
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      push('\r');
    } else if (e.data) {
      VeltranoKeys.keys_of_text(e.data).forEach(push);
    }
    soft.value = '';
  });
  soft.addEventListener('compositionend', function (e) {
    if (e.data) VeltranoKeys.keys_of_text(e.data).forEach(push);
    soft.value = '';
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
    if (k.touch_only) button.className = 'touch';
    var bytes = VeltranoKeys.bytes_of_key(k.event);
    button.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    button.addEventListener('click', function () {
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
        set_state('waiting');
      });
    },
    pause: function (ms) {
      set_state('pausing');
      return new Promise(function (resolve) {
        setTimeout(function () {
          set_state('busy');
          resolve();
        }, ms);
      });
    },
    // Called by page_display.cpp. `colours`: one byte a cell, foreground | background << 4.
    set_row: function (row, text, colours) {
      var characters = Array.from(text);
      var spans = [];
      var start = 0;
      for (var i = 1; i <= characters.length; ++i) {
        if (i < characters.length && colours[i] === colours[start]) continue;
        var span = document.createElement('span');
        span.className = 'f' + (colours[start] & 15) + ' b' + (colours[start] >> 4);
        span.textContent = characters.slice(start, i).join('');
        spans.push(span);
        start = i;
      }
      rows[row - 1].replaceChildren.apply(rows[row - 1], spans);
    },
    set_cursor: function (row, column, shape) {
      cursor.style.setProperty('--row', row);
      cursor.style.setProperty('--column', Math.min(column, kColumns));
      cursor.dataset.shape = shape;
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
      if (flash !== null && flash.playState === 'running') return;
      flash = frame.animate([{ borderColor: '#fff' }, { borderColor: '#fff', offset: 0.6 },
                             { borderColor: '#333' }], { duration: 200, id: 'bell' });
      var active = navigator.userActivation;
      if (tones === 0 && (!active || active.hasBeenActive)) {
        try { tone(); } catch (e) { /* no sound here; the flash is enough */ }
      }
    },
    // The program has ended: "Start again" until pressed.
    end: function () {
      ended = true;
      queue.length = 0;
      set_state('ended');
      again.hidden = false;
      again.focus();
      return new Promise(function (resolve) {
        again.addEventListener('click', function () {
          again.hidden = true;
          ended = false;
          set_state('busy');
          if (soft_wanted) soft.focus({ preventScroll: true });
          resolve();
        }, { once: true });
      });
    },
  };
})();
