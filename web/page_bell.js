// The bell: a flash of the screen's frame and, once the page has had a key or a tap, a short
// tone. body[data-bells] counts the bells, for the tests.
var VeltranoBell = (function () {
  'use strict';
  var kBellTone = { frequency: 880, seconds: 0.12, gain: 0.08 };

  function make() {
    var frame = document.getElementById('frame');
    var audio = null;  // made at the first bell after a user gesture
    var tones = 0;     // sounding now; the context is suspended when none is
    var bells = 0;
    var flash = null;  // the bell's flash of the frame, made at the first bell and played again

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
      // A bell during the flash starts the same flash again, so each bell is seen and a flood
      // of them (a long paste into a full answer rings thousands) keeps the frame lit without
      // making an animation each. A bell while the last one's tone still sounds adds no tone.
      ring: function () {
        document.body.dataset.bells = String(++bells);
        if (flash === null) {
          flash = frame.animate([{ borderColor: '#fff' }, { borderColor: '#fff', offset: 0.6 },
                                 { borderColor: '#333' }], { duration: 200, id: 'bell' });
        } else {
          flash.currentTime = 0;
          flash.play();
        }
        var active = navigator.userActivation;
        if (tones === 0 && (!active || active.hasBeenActive)) {
          try { tone(); } catch (e) { /* no sound here; the flash is enough */ }
        }
      },
    };
  }

  return { make: make };
})();
