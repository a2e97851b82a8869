// The keys under the screen (those a browser keeps for itself, and on a touch screen those a
// phone keyboard lacks), the page's own "Where am I" (a phone has no F2) and, upright,
// "Larger text"; and "Start again" after the end.
var VeltranoButtons = (function () {
  'use strict';

  function add_button(bar, label, classes) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    classes.forEach(function (name) { button.classList.add(name); });
    // A tap on a key leaves the focus (and the phone's keyboard) where it was.
    button.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    bar.appendChild(button);
    return button;
  }

  // `run`: the page's run, which "Start again" begins anew; `push(bytes)` types a key; `soft`:
  // the phone's keyboard; `say_where()`: what F2 does; `on_larger()`: the text's size changed.
  function make(run, push, soft, say_where, on_larger) {
    var again = document.getElementById('again');
    var bar = document.getElementById('keys');

    again.addEventListener('click', function () {
      if (run.start_again !== null) run.start_again();
    });

    // First, far from Esc. Off at every start: the screen fits the width until asked otherwise.
    var larger = add_button(bar, 'Larger text', ['upright']);
    larger.setAttribute('aria-pressed', 'false');
    larger.addEventListener('click', function () {
      var on = document.body.classList.toggle('larger');
      larger.setAttribute('aria-pressed', String(on));
      on_larger();
      soft.keep_up();
    });

    VeltranoKeys.on_screen_keys.forEach(function (k) {
      if (k.apart) {
        // Before Esc, which stands apart at the end.
        add_button(bar, 'Where am I', ['touch']).addEventListener('click', function () {
          say_where();
          soft.keep_up();
        });
      }
      var button = add_button(bar, k.label, [k.touch_only ? 'touch' : null, k.apart ? 'apart' : null]
        .filter(function (name) { return name !== null; }));
      var bytes = VeltranoKeys.bytes_of_key(k.event);
      button.addEventListener('click', function () {
        soft.commit_composition();
        push(bytes);
        soft.keep_up();
      });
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
