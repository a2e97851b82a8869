// The keys typed and not yet read by the program: key events (those pressed before the program
// started too) and pastes, and, through `push`, the phone's keyboard and the keys under the
// screen. F2 is the page's own key.
var VeltranoTyping = (function () {
  'use strict';

  function has_selection() {
    var selection = window.getSelection();
    return selection !== null && !selection.isCollapsed;
  }

  // Enter or Space on a button of the page's own (the update notice) presses it; in a part of
  // the page's own (the timing log's controls) every key is the page's.
  function presses_own_button(e) {
    if (typeof e.target.closest === 'function' && e.target.closest('[data-own-keys="all"]')) return true;
    var own = typeof e.target.hasAttribute === 'function' && e.target.hasAttribute('data-own-keys');
    return own && (e.key === 'Enter' || e.key === ' ') && !e.ctrlKey && !e.altKey && !e.metaKey;
  }

  // `run`: the page's run, whose end no key reaches; `say_where()`: what F2 does.
  function listen(run, say_where) {
    var queue = [];  // keys typed and not yet read by the program, each as its bytes
    var typed = [];  // keys typed since the program last stopped, for the screen reader's words
    var wake = null;  // ends the program's wait for a key

    function push(bytes) {
      if (run.ended || bytes === null || bytes.length === 0) return;
      var data = new Uint8Array(bytes.length);
      for (var i = 0; i < bytes.length; ++i) data[i] = bytes.charCodeAt(i);
      queue.push(data);
      typed.push(bytes);
      if (wake !== null) {
        var w = wake;
        wake = null;
        w();
      }
    }

    function on_keydown(e) {
      if (presses_own_button(e)) return;
      if (e.key === 'F2' && !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey) {
        e.preventDefault();
        say_where();
        return;
      }
      if (run.ended) {
        if (e.key === 'Enter' && run.start_again !== null) {  // wherever the focus is
          e.preventDefault();
          run.start_again();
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
      if (run.ended || !e.clipboardData) return;
      e.preventDefault();
      VeltranoKeys.keys_of_text(e.clipboardData.getData('text/plain')).forEach(push);
    });

    return {
      push: push,
      // Copies the next key's bytes to the program's `buffer`, returns how many (0: none). Each
      // read holds one whole key, which the program decodes as it stands: a key cut in two would
      // be read as two. So a key longer than `size` is dropped whole (none is: the program reads
      // into thousands of bytes, a key is at most a few).
      take: function (buffer, size) {
        while (queue.length > 0 && queue[0].length > size) queue.shift();
        if (queue.length === 0) return 0;
        var data = queue.shift();
        HEAPU8.set(data, buffer);
        return data.length;
      },
      has_keys: function () { return queue.length > 0; },
      // `on_key()` is called at the next key typed; null calls nothing.
      wake_on_key: function (on_key) { wake = on_key; },
      clear: function () { queue.length = 0; },
      // The keys typed since the last call, each as its bytes.
      typed_since: function () { return typed.splice(0); },
    };
  }

  return { listen: listen };
})();

if (typeof module === 'object' && module.exports) module.exports = VeltranoTyping;
