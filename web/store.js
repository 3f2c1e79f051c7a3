// The player's save in the browser: the page's side of the game's store (its C++ side is
// src/platform/web/IndexedDbStoreStorage.cpp). Before main runs it takes the profile's lock and
// reads every value, so the game's first frame has them; then it runs each batch of saves as
// one IndexedDB transaction and tells the game how each one ended when the game asks.
// One copy of the game per browser profile: a tab that does not get the lock never opens the
// database, and the game tells the player why it stops.
// (Linked in front of the program with --pre-js: Module is the game's.)
'use strict';

var VardoStore = (function () {
  // The bot (an address with ?autoplay) plays on a save of its own, so a visit to its address
  // never touches the player's; it is kept like the player's, so its next visit goes on.
  var BOT = /[?&]autoplay(=|&|$)/.test(location.search);
  var NAME = BOT ? 'vardo-siege-bot' : 'vardo-siege';
  var VALUES = 'values';  // one record a key: {type: 'int', value: 5}
  var GOOD = 'good';      // 'good-1' (the newest) and 'good-2': {time, values: [[key, record]]}
  var LOCK = NAME + '-save';
  var OPEN_WAIT_MS = 5000;
  var CANNOT_KEEP = 'the browser does not let this page keep saves';

  var db = null;
  var held = false;
  var valuesMissing = false;  // an existing database had lost its values' object store
  var opening = {values: [], damaged: [], notWritable: '', detail: '', recovery: null};
  var ended = {any: false, failed: [], problem: '', detail: '', keptSince: false};
  var pending = 0;

  function describe(error) {
    if (!error) return 'no reason given';
    return (error.name || 'Error') + ': ' + (error.message || String(error));
  }

  function problemFor(error) {
    if (error && error.name === 'QuotaExceededError')
      return 'the browser\'s storage for this site is full';
    return 'the browser refused to keep the save';
  }

  // A text JSON can carry to the game: no half of a surrogate pair on its own.
  function wellFormed(text) {
    return !/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(text);
  }

  function keyForLog(key) {
    try {
      return String(JSON.stringify(key)).slice(0, 60);
    } catch (e) {
      return 'of another kind';
    }
  }

  // One value for the game: [key, type, form, value], a whole number written out in decimal so
  // no digit is lost. What is not a number or a text reaches the game as neither, which refuses
  // it by its key at the load; a key that is not a text is told of here and left alone.
  function row(key, record) {
    if (typeof key !== 'string' || !wellFormed(key)) {
      opening.damaged.push('an entry whose key ' + keyForLog(key) +
                           ' is not a text is left alone');
      return null;
    }
    var type = record && typeof record.type === 'string' && wellFormed(record.type)
        ? record.type : '(none)';
    var value = record ? record.value : undefined;
    if (typeof value === 'string' && wellFormed(value)) return [key, type, 't', value];
    if (typeof value === 'bigint' || (typeof value === 'number' && Number.isSafeInteger(value)))
      return [key, type, 'n', String(value)];
    return [key, type, 'o', null];
  }

  function recordOf(change) {
    var value = null;
    if (change[2] === 't') value = change[3];
    if (change[2] === 'n') {
      var n = Number(change[3]);
      value = Number.isSafeInteger(n) ? n : BigInt(change[3]);
    }
    return {type: change[1], value: value};
  }

  function refuse(detail) {
    opening.notWritable = CANNOT_KEEP;
    opening.detail = detail;
  }

  function takeLock() {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') {
      console.warn('Vardo Siege: this browser has no Web Locks; a second tab of the game could ' +
                   'play on the same save');
      return Promise.resolve(true);
    }
    return new Promise(function (resolve) {
      navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
        resolve(lock !== null);
        // Held until the page goes; the browser lets it go then, however the page ends.
        return lock ? new Promise(function () {}) : undefined;
      }).catch(function (e) {
        console.warn('Vardo Siege: the save\'s lock cannot be taken (' + describe(e) +
                     '); playing on without it');
        resolve(true);
      });
    });
  }

  function watch(database) {
    database.onversionchange = function () { database.close(); db = null; };
    database.onclose = function () { db = null; };
  }

  // Opens the database, with its object stores made if some are missing (a higher version
  // each time one has to be made).
  function openDatabase(version) {
    return new Promise(function (resolve, reject) {
      var settled = false;
      var timer = setTimeout(function () {
        settled = true;
        reject(new Error('the database did not open within ' + OPEN_WAIT_MS / 1000 + ' s'));
      }, OPEN_WAIT_MS);
      var request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('there is no IndexedDB');
        request = version ? indexedDB.open(NAME, version) : indexedDB.open(NAME);
      } catch (e) {
        clearTimeout(timer);
        reject(e);
        return;
      }
      request.onupgradeneeded = function (e) {
        var database = request.result;
        if (e.oldVersion > 0 && !database.objectStoreNames.contains(VALUES)) valuesMissing = true;
        [VALUES, GOOD].forEach(function (name) {
          if (!database.objectStoreNames.contains(name)) database.createObjectStore(name);
        });
      };
      request.onerror = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        clearTimeout(timer);
        if (!settled) reject(request.error);
        settled = true;
      };
      request.onsuccess = function () {
        clearTimeout(timer);
        var database = request.result;
        if (settled) { database.close(); return; }
        settled = true;
        if (database.objectStoreNames.contains(VALUES) && database.objectStoreNames.contains(GOOD)) {
          resolve(database);
          return;
        }
        var next = database.version + 1;
        database.close();
        openDatabase(next).then(resolve, reject);
      };
    });
  }

  // Every value, read in one transaction with the good copies; when the values do not read,
  // the newest good copy that does takes their place.
  function readAll(database) {
    return new Promise(function (resolve) {
      var tx;
      try {
        tx = database.transaction([VALUES, GOOD], 'readonly');
      } catch (e) {
        refuse(describe(e));
        resolve();
        return;
      }
      var mainError = null;
      var values = tx.objectStore(VALUES);
      var keys = values.getAllKeys();
      var records = values.getAll();
      [keys, records].forEach(function (request) {
        request.onerror = function (e) {
          mainError = request.error;
          e.preventDefault();  // the good copies are still read
          e.stopPropagation();
        };
      });
      var copies = [tx.objectStore(GOOD).get('good-1'), tx.objectStore(GOOD).get('good-2')];
      tx.oncomplete = tx.onabort = function () {
        if (valuesMissing)
          mainError = {name: 'NotFoundError', message: 'the values\' object store was missing'};
        if (!mainError && keys.result && records.result &&
            keys.result.length === records.result.length) {
          for (var i = 0; i < keys.result.length; ++i) {
            var r = row(keys.result[i], records.result[i]);
            if (r) opening.values.push(r);
          }
          resolve();
          return;
        }
        var copy = null;
        copies.forEach(function (request) {
          var c = request.readyState === 'done' ? request.result : null;
          if (!copy && c && typeof c.time === 'number' && Array.isArray(c.values)) copy = c;
        });
        restore(database, copy, describe(mainError || tx.error)).then(resolve);
      };
    });
  }

  // The values start again from the copy (or from nothing), written back at once.
  function restore(database, copy, why) {
    opening.recovery = {kind: copy ? 'restored' : 'lost', time: copy ? copy.time : 0};
    opening.detail = why;
    var kept = [];
    if (copy)
      copy.values.forEach(function (entry) {
        if (!Array.isArray(entry) || entry.length !== 2) return;
        var r = row(entry[0], entry[1]);
        if (r) { opening.values.push(r); kept.push(entry); }
      });
    return new Promise(function (resolve) {
      try {
        var tx = database.transaction([VALUES], 'readwrite');
        var store = tx.objectStore(VALUES);
        store.clear();
        kept.forEach(function (entry) { store.put(entry[1], entry[0]); });
        tx.oncomplete = function () { resolve(); };
        tx.onabort = function () {
          opening.notWritable = problemFor(tx.error);
          opening.detail = why + '; writing the copy back failed: ' + describe(tx.error);
          resolve();
        };
      } catch (e) {
        opening.notWritable = problemFor(e);
        opening.detail = why + '; writing the copy back failed: ' + describe(e);
        resolve();
      }
    });
  }

  // Before main: the lock, then every value. main waits for both.
  function start() {
    addRunDependency('vardo-store');
    takeLock().then(function (got) {
      held = got;
      if (!got) return undefined;  // a second tab: the save is the other tab's, left untouched
      return openDatabase(0).then(function (database) {
        db = database;
        watch(db);
        return readAll(db);
      }, function (e) {
        refuse(describe(e));
      });
    }).catch(function (e) {
      refuse(describe(e));
    }).then(function () {
      removeRunDependency('vardo-store');
    });
  }

  // One transaction for the changes ([key] removes it, [key, type, form, value] saves it); ''
  // once it is started, else why it could not be. How it ends is told by finished().
  function write(text) {
    if (!db) return 'the database is not open (the browser closed it)';
    var changes;
    try {
      changes = JSON.parse(text);
    } catch (e) {
      return describe(e);
    }
    var tx;
    try {
      tx = db.transaction([VALUES], 'readwrite', {durability: 'strict'});
    } catch (e) {
      return describe(e);
    }
    var keys = changes.map(function (change) { return change[0]; });
    var failure = null;
    ++pending;
    tx.oncomplete = function () {
      --pending;
      ended.any = true;
      ended.keptSince = true;
    };
    tx.onabort = function () {
      --pending;
      var error = failure || tx.error;
      ended.any = true;
      Array.prototype.push.apply(ended.failed, keys);
      ended.problem = problemFor(error);
      ended.detail = describe(error);
      ended.keptSince = false;
    };
    try {
      var store = tx.objectStore(VALUES);
      changes.forEach(function (change) {
        if (change.length === 1)
          store.delete(change[0]);
        else
          store.put(recordOf(change), change[0]);
      });
      if (typeof tx.commit === 'function') tx.commit();
    } catch (e) {
      failure = e;  // nothing of it is kept: told as the transaction's end
      try { tx.abort(); } catch (ignored) {}
    }
    return '';
  }

  // How the transactions that ended since the last call went, as JSON; '' when none ended.
  function finished() {
    if (!ended.any) return '';
    var out = JSON.stringify({failed: ended.failed, problem: ended.problem, detail: ended.detail,
                              keptSince: ended.keptSince});
    ended = {any: false, failed: [], problem: '', detail: '', keptSince: false};
    return out;
  }

  // The values as they are now become the newest good copy, the one before it the older.
  function keepGoodCopy() {
    if (!db) return false;
    try {
      var tx = db.transaction([VALUES, GOOD], 'readwrite');
      var values = tx.objectStore(VALUES);
      var good = tx.objectStore(GOOD);
      var keys = values.getAllKeys();
      var records = values.getAll();
      var newest = good.get('good-1');
      newest.onsuccess = function () {  // the last asked: the others are in by now
        if (newest.result) good.put(newest.result, 'good-2');
        good.put({time: Date.now(), values: keys.result.map(function (key, i) {
          return [key, records.result[i]];
        })}, 'good-1');
      };
      tx.onabort = function () {
        console.warn('Vardo Siege: the good copy of the save was not kept: ' + describe(tx.error));
      };
      return true;
    } catch (e) {
      return false;
    }
  }

  return {
    start: start,
    name: function () { return NAME; },
    locked: function () { return held; },
    opening: function () { return JSON.stringify(opening); },
    write: write,
    finished: finished,
    keepGoodCopy: keepGoodCopy,
    // Transactions started and not yet ended (the page's tests wait for none).
    pending: function () { return pending; },
  };
})();

Module['preRun'] = [].concat(Module['preRun'] || [], [VardoStore.start]);
