// The phone's keyboard, brought up by a tap on the screen, types into the hidden input; its text
// becomes typed characters. The input holds one selected blank: a selection has no caret, whose
// blinking would cost the idle page a task and a paint twice a second, and the phone's delete
// key always has something to delete, so it is always reported.
var VeltranoSoftKeyboard = (function () {
  'use strict';

  // `run`: the page's run, whose end the keyboard's Enter ends; `push(bytes)` types a key.
  function listen(run, push) {
    var soft = document.getElementById('soft-keys');
    var composing_shown = document.getElementById('composing');
    var wanted = false;  // the screen was tapped: keep the phone's keyboard up
    var tapped = false;  // a tap (not the desktop's start) put the keys here: a phone's keyboard
    var composition = { active: false, taken: false };

    function empty_soft() {
      soft.value = ' ';
      soft.select();
    }
    function focus() { soft.focus({ preventScroll: true }); }

    soft.addEventListener('focus', empty_soft);
    // Some phone keyboards send their Enter as Ctrl-Enter: once a tap has brought the phone's
    // keyboard up it is Enter, not the Ctrl-J a keyboard's own Ctrl-Enter gives (the hidden
    // input has the desktop's keys too).
    soft.addEventListener('keydown', function (e) {
      if (e.key !== 'Enter' || !e.ctrlKey || e.altKey || e.metaKey || run.ended || !tapped) return;
      e.preventDefault();
      e.stopPropagation();
      push('\r');
    });
    soft.addEventListener('input', function (e) {
      if (e.isComposing) return;  // the word arrives whole at compositionend
      if (run.ended) {
        var line_break = e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph';
        if (line_break && run.start_again !== null) run.start_again();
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

    document.getElementById('screen').addEventListener('click', function (e) {
      // A mouse click may be selecting text; a tap wants the keyboard.
      var tap = e.pointerType ? e.pointerType !== 'mouse' : document.body.classList.contains('touch');
      if (!tap) return;
      wanted = true;
      tapped = true;
      focus();
    });
    // A click that selected nothing gives the keys back to the input it took them from.
    document.addEventListener('click', function () {
      var selection = window.getSelection();
      if (wanted && document.activeElement === document.body && (selection === null || selection.isCollapsed))
        focus();
    });

    return {
      // A desktop's keys, from the start: no keyboard comes up for them.
      focus_from_start: function () {
        wanted = true;
        focus();
      },
      // `mode`: the inputmode of the keyboard that suits what is asked. A browser that changes
      // keyboards while one is up shows it at once, another at the next tap.
      suit: function (mode) { if (soft.inputMode !== mode) soft.inputMode = mode; },
      // Back to the hidden input, where the screen was tapped.
      keep_up: function () { if (wanted) focus(); },
      // A tap on an on-screen key comes after what the user was composing: type that first, and
      // let the keyboard finish the composition (leaving the input ends it) without typing it
      // again.
      commit_composition: function () {
        if (!composition.active) return;
        var text = composing_shown.textContent;
        composition.taken = true;
        composing_shown.textContent = '';
        VeltranoKeys.keys_of_text(text).forEach(push);
        soft.blur();
        focus();
      },
    };
  }

  return { listen: listen };
})();
