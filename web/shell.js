// The page around the game: the program's arguments from the address, its output to the
// console, one clear message when something it needs cannot be had, the browser's own touch
// gestures kept off the game, and the service worker that lets it start offline.
'use strict';

var VardoShell = (function () {
  var message = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var failed = false;

  // The command line the desktop game takes, from the address: ?autoplay&levels=3&seed=1&verbose
  // (a bare name is a switch, name=value an option with its value).
  function argumentsFromAddress() {
    var allowed = ['autoplay', 'levels', 'seed', 'verbose', 'dev', 'frame-stats', 'clock-offset',
                   'scene', 'bot-keeps-coins', 'summary-json'];
    var args = [];
    new URLSearchParams(location.search).forEach(function (value, name) {
      if (allowed.indexOf(name) < 0) return;
      args.push('--' + name);
      if (value !== '') args.push(value);
    });
    return args;
  }

  function fail(file, detail) {
    if (failed) return;
    failed = true;
    messageText.textContent = 'Vardo Siege could not start: ' + file +
        (detail ? ' (' + detail + ')' : '') + ' could not be loaded. ' +
        'Check your connection and reload the page; if this keeps happening, the site is ' +
        'missing that file and needs to be published again.';
    message.classList.add('shown');
    console.error('Vardo Siege could not start: ' + file + (detail ? ': ' + detail : ''));
  }

  // Shown by the game itself when it must stop (a damaged asset names its file and field).
  function stop(text) {
    if (failed) return;
    failed = true;
    messageText.textContent = text;
    message.classList.add('shown');
  }

  // Pull-to-refresh, double-tap zoom, pinch and long-press menus stay off the game.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu']
      .forEach(function (type) {
        document.addEventListener(type, function (e) {
          if (e.target && e.target.id === 'canvas') e.preventDefault();
        }, {passive: false});
      });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Vardo Siege: the offline copy is not available: ' + e);
      });
    });
  }

  return {argumentsFromAddress: argumentsFromAddress, fail: fail, stop: stop};
})();

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: VardoShell.argumentsFromAddress(),
  print: function (text) { console.log(text); },
  // The game writes only its errors to stderr, unless --verbose adds every information line.
  printErr: (function () {
    var verbose = new URLSearchParams(location.search).has('verbose');
    return function (text) { (verbose ? console.info : console.error)(text); };
  })(),
  locateFile: function (path) { return path; },
  onAbort: function (what) { VardoShell.fail('vardo-siege.wasm', String(what)); },
};
