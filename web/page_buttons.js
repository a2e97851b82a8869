// The keys under the screen (those a browser keeps for itself, and on a touch screen those a
// phone keyboard lacks), the page's own "Where am I" (a phone has no F2) and, where the rows
// are small, "Larger text"; and "Start again" after the end.
var VeltranoButtons = (function () {
  'use strict';
  // What the text box's description says: the key that says where the cursor is, on this device.
  var kWhereHints = { keyboard: 'F2 says where the cursor is.',
                      touch: 'The Where am I key says where the cursor is.' };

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
    var hint = document.getElementById('hint');
    // Between the pinned keys: the others, which scroll when the keys have one line only.
    var more = document.createElement('div');
    more.id = 'more-keys';

    again.addEventListener('click', function () {
      if (run.start_again !== null) run.start_again();
    });

    function where_key() {
      add_button(bar, 'Where am I', ['touch']).addEventListener('click', function () {
        say_where();
        soft.keep_up();
      });
    }

    VeltranoKeys.on_screen_keys.forEach(function (k) {
      if (k.apart) where_key();  // before Esc, which stands apart at the end
      if (!k.pinned && !k.apart && more.parentNode === null) bar.appendChild(more);
      var classes = [k.touch_only ? 'touch' : null, k.apart ? 'apart' : null]
        .filter(function (name) { return name !== null; });
      var button = add_button(k.pinned || k.apart ? bar : more, k.label, classes);
      if (k.words) button.setAttribute('aria-label', k.words);
      var bytes = VeltranoKeys.bytes_of_key(k.event);
      button.addEventListener('click', function () {
        soft.commit_composition();
        push(bytes);
        soft.keep_up();
      });
    });
    bar.appendChild(hint);

    // Last of the keys that scroll, far from Enter. Off at every start: the screen fits the room
    // until asked otherwise.
    var larger = add_button(more, 'Larger text', ['larger']);
    larger.setAttribute('aria-pressed', 'false');
    larger.addEventListener('click', function () {
      var on = document.body.classList.toggle('larger');
      larger.setAttribute('aria-pressed', String(on));
      on_larger();
      soft.keep_up();
    });

    return {
      // `touch`: the device has a touch screen, and so the Where am I key.
      describe_where: function (touch) { hint.textContent = touch ? kWhereHints.touch : kWhereHints.keyboard; },
      show_again: function () {
        again.hidden = false;
        again.focus();
      },
      hide_again: function () { again.hidden = true; },
    };
  }

  return { make: make };
})();
