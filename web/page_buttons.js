// The keys under the screen (those a browser keeps for itself, and on a touch screen those a
// phone keyboard lacks), and "Start again" after the end.
var VeltranoButtons = (function () {
  'use strict';

  // `run`: the page's run, which "Start again" begins anew; `push(bytes)` types a key; `soft`:
  // the phone's keyboard.
  function make(run, push, soft) {
    var again = document.getElementById('again');
    var bar = document.getElementById('keys');

    again.addEventListener('click', function () {
      if (run.start_again !== null) run.start_again();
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
        soft.commit_composition();
        push(bytes);
        soft.keep_up();
      });
      bar.appendChild(button);
    });

    return {
      show_again: function (focused) {
        again.hidden = false;
        if (focused) again.focus();
      },
      hide_again: function () { again.hidden = true; },
    };
  }

  return { make: make };
})();
