// Where the build made the app (a manifest beside the page), the app keeps itself for offline
// through its service worker; the single file registers none. A new build is looked for at the
// start and whenever the app comes back into view; once it is installed the page says so, and
// only the user's tap on that notice restarts into it, so nothing typed is lost to an update.
var VeltranoWorker = (function () {
  'use strict';
  var kTakeOver = 'take over';  // the message that lets the waiting worker take over (sw.js)

  function nothing() { /* online only, or no new build: the build in use goes on */ }

  // `notice`: the button that says a new version is ready.
  function register(notice) {
    var workers = navigator.serviceWorker;
    if (!document.querySelector('link[rel="manifest"]') || !workers) return;
    var tapped = false;  // only a tap lets a change of worker reload the page
    workers.addEventListener('controllerchange', function () {
      if (tapped) location.reload();
    });

    workers.register('sw.js').then(function (registration) {
      // A worker waits only beside one in use: the first install takes over at once.
      function say_when_waiting() {
        if (registration.waiting !== null && workers.controller !== null) notice.hidden = false;
      }
      notice.addEventListener('click', function () {
        tapped = true;
        if (registration.waiting !== null) registration.waiting.postMessage(kTakeOver);
        else location.reload();  // another window of the app has already let it take over
      });
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') say_when_waiting();
        });
      });
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'visible') registration.update().catch(nothing);
      });
      say_when_waiting();
      registration.update().catch(nothing);
    }).catch(nothing);
  }

  return { register: register };
})();
