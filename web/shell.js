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

  // The page's own words, in the game's languages; the game itself reads the browser's language
  // the same way (the loader hands navigator.languages[0] to it as LANG).
  var russian = /^ru\b/i.test((navigator.languages && navigator.languages[0]) ||
                              navigator.language || '');
  var words = russian ? {
    title: 'Vardo Siege не запускается',
    missing: 'файл {0} не загрузился',
    damaged: 'файл {0} повреждён',
    stopped: 'игра остановилась из-за ошибки',
    advice: 'Перезагрузите страницу. Если это повторится, очистите данные сайта (в настройках ' +
        'браузера для этого сайта) и перезагрузите её снова: сохранённая копия игры будет ' +
        'загружена заново.',
  } : {
    title: 'Vardo Siege could not start',
    missing: 'the file {0} could not be loaded',
    damaged: 'the file {0} is damaged',
    stopped: 'the game stopped on an error',
    advice: 'Reload the page. If this happens again, clear the site\'s data (in the browser\'s ' +
        'settings for this site) and reload it: the stored copy of the game is then fetched ' +
        'anew.',
  };

  // The message over the game: a title in bold on a line of its own, then what happened.
  function show(text, title) {
    if (failed) return false;
    failed = true;
    messageText.textContent = '';
    if (title) {
      var heading = document.createElement('strong');
      heading.textContent = title;
      messageText.appendChild(heading);
      messageText.appendChild(document.createElement('br'));
    }
    messageText.appendChild(document.createTextNode(text));
    message.classList.add('shown');
    document.body.classList.add('failed');
    return true;
  }

  function capital(text) { return text.charAt(0).toUpperCase() + text.slice(1); }

  // One message for a file of the game that is missing or damaged (kind: 'missing' or
  // 'damaged'), naming it, with what the player can do; the first such trouble is the one told.
  function fail(file, detail, kind) {
    var what = words[kind || 'missing'].replace('{0}', file) + (detail ? ' (' + detail + ')' : '');
    if (show(capital(what) + '. ' + words.advice, words.title))
      console.error('Vardo Siege could not start: ' + file + ' ' + (kind || 'missing') +
                    (detail ? ': ' + detail : ''));
  }

  // Something went wrong after the game had started.
  function crash(detail) {
    if (show(capital(words.stopped) + ' (' + detail + '). ' + words.advice, words.title))
      console.error('Vardo Siege stopped: ' + detail);
  }

  // Shown by the game itself when it must stop (a damaged asset names its file and field).
  // The game's own message (its title as the heading) when it cannot go on.
  function stop(text, title) { show(text, title); }

  // Pull-to-refresh, double-tap zoom, pinch and long-press menus stay off the game.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu']
      .forEach(function (type) {
        document.addEventListener(type, function (e) {
          if (e.target && e.target.id === 'canvas') e.preventDefault();
        }, {passive: false});
      });

  // A version of the game the service worker fetched during an earlier visit waits until now,
  // the start of the page, to take over: never while a level is in play. The page then reloads
  // once, from the new copy, before any of the game has loaded.
  function takeOverWaitingVersion() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve(false);
    var worker = navigator.serviceWorker;
    return worker.getRegistration().then(function (registration) {
      var waiting = registration && registration.waiting;
      if (!waiting || !worker.controller) return false;
      return new Promise(function (resolve) {
        var done = false;
        function finish(reload) {
          if (done) return;
          done = true;
          clearInterval(asking);
          if (reload) location.reload();
          resolve(reload);
        }
        worker.addEventListener('controllerchange', function () { finish(true); });
        waiting.addEventListener('statechange', function () {
          if (waiting.state === 'activated') finish(true);
        });
        // Asked again until it answers (a stopped worker may miss the first word); a version
        // that does not take over in a few seconds waits for the start after this one.
        waiting.postMessage('take-over');
        var asking = setInterval(function () { waiting.postMessage('take-over'); }, 500);
        setTimeout(function () { finish(false); }, 5000);
      });
    }).catch(function () { return false; });
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('Vardo Siege: the offline copy is not available: ' + e);
    });
  }

  // The game's data pack, fetched by the page itself so that a missing or cut-short pack is told
  // as such (the loader would wait for it forever or start on half of it).
  var dataFile = 'vardo-siege.data';
  var data = null;
  function fetchData() {
    return fetch(dataFile).then(function (response) {
      if (!response.ok) throw {kind: 'missing', detail: 'HTTP ' + response.status};
      return response.arrayBuffer();
    }, function (e) {
      throw {kind: 'missing', detail: String(e && e.message || e)};
    }).then(function (buffer) { data = buffer; });
  }

  // Called by the loader with the size the build gave the pack.
  function preloadedPackage(name, size) {
    if (name !== dataFile || !data) return null;
    if (data.byteLength !== size) {
      fail(dataFile, data.byteLength + ' / ' + size + ' bytes', 'damaged');
      throw new Error('Vardo Siege: ' + dataFile + ' is damaged');
    }
    var buffer = data;
    data = null;
    return buffer;
  }

  function loadProgram() {
    var script = document.createElement('script');
    script.src = 'vardo-siege.js';
    script.onerror = function () { fail('vardo-siege.js'); };
    document.body.appendChild(script);
  }

  function start() {
    takeOverWaitingVersion().then(function (reloading) {
      if (reloading) return;
      registerWorker();
      fetchData().then(loadProgram, function (e) { fail(dataFile, e.detail, e.kind); });
    });
  }

  return {
    argumentsFromAddress: argumentsFromAddress,
    fail: fail,
    crash: crash,
    stop: stop,
    preloadedPackage: preloadedPackage,
    start: start,
  };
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
  getPreloadedPackage: VardoShell.preloadedPackage,
  // Before the program runs only its .wasm can be missing; after, an abort is the game's own.
  onAbort: function (what) {
    if (Module.calledRun) VardoShell.crash(String(what));
    else if (/wasm binary|fetching of the wasm/.test(String(what)))
      VardoShell.fail('vardo-siege.wasm');
    else VardoShell.fail('vardo-siege.wasm', String(what));
  },
};
VardoShell.start();
