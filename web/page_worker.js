// Where the build made the app (a manifest beside the page), the app keeps itself for offline
// through its service worker; the single file registers none.
var VeltranoWorker = (function () {
  'use strict';

  function register() {
    if (document.querySelector('link[rel="manifest"]') && navigator.serviceWorker)
      navigator.serviceWorker.register('sw.js').catch(function () { /* online only, then */ });
  }

  return { register: register };
})();
