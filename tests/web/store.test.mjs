// The player's save in the browser (build/web/site in headless Chromium, a phone's screen): what
// the bot won outlives a killed browser, a save the browser refuses is told and written once it
// is taken again, a second tab of the profile is told the game runs elsewhere, a browser
// without a usable IndexedDB plays on and says progress cannot be saved, and a damaged save is
// named value by value or started again from its good copy.
// Run: scripts/web && (cd tests/web && npm ci && npm test)
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import * as harness from './harness.mjs';
import {colourAt, isPlayGreen, playButton, until, untilLobby as lobby} from './harness.mjs';

const shots = path.join(harness.shots, 'store');

let server;
let origin;
const browsers = [];
const profiles = [];

// A browser on its own profile folder (kept by the test that asks, to start the browser again).
async function launch(userDataDir) {
  const browser = await harness.launch({userDataDir});
  browsers.push(browser);
  return browser;
}

function newProfile() {
  const dir = mkdtempSync(path.join(tmpdir(), 'vardo-store-profile-'));
  profiles.push(dir);
  return dir;
}

before(async () => {
  mkdirSync(shots, {recursive: true});
  server = await harness.serve();
  origin = server.origin;
});

after(async () => {
  for (const browser of browsers) await browser.close().catch(() => {});
  if (server) await server.stop();
  for (const dir of profiles) rmSync(dir, {recursive: true, force: true});
});

// A page of the game at `query` of the site, with what its console says.
function openGame(where, query, patch) {
  return harness.openGame(where, origin + '/' + query, {patch});
}

// The red strip that says progress is not being saved.
const noticeStrip = {x: 60, y: 286};
const isNoticeRed = ([r, g, b]) => r > 110 && r < 170 && g < 70 && b < 70;

// Every transaction the page started has ended.
async function savesSettled(page) {
  await until('the page\'s saves end', 10, () => page.evaluate(() => VardoStore.pending() === 0));
}

// One value as the page's database holds it (the game's own checks come first; this one says
// what a later visit would read).
function storedValue(page, key) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open(VardoStore.name());
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const read = open.result.transaction('values').objectStore('values').get(key);
      read.onsuccess = () => {
        open.result.close();
        resolve(read.result);
      };
      read.onerror = () => reject(read.error);
    };
  }), key);
}

const levelLine = (log, n) => log.lines.find((line) => line.startsWith(`level ${n}: `));
const coinsOf = (line) => Number(/ coins (\d+) /.exec(line)[1]);

// The killed browser's test plays two levels in real time; the others run one after another
// beside it, each on a browser context of its own.
describe('the save in the browser', {concurrency: 2}, () => {
  test('a level the bot finished outlives a killed browser, and the next start plays on from it',
       async () => {
    const profile = newProfile();
    const query = '?autoplay&levels=2&seed=1&bot-keeps-coins';
    let browser = await launch(profile);
    let {page, log} = await openGame(browser, query);
    await until('the bot finishes level 1', 90, async () => levelLine(log, 1) !== undefined);
    assert.match(levelLine(log, 1), /^level 1: won /);
    await savesSettled(page);
    const coinsAfterOne = (await storedValue(page, 'VS_Coins')).value;
    assert.deepEqual(await storedValue(page, 'VS_Level'), {type: 'int', value: 1});
    // The second level is under way when the browser dies: no clean close, no last save.
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal(levelLine(log, 2), undefined, 'level 2 is still in play');
    await page.screenshot({path: path.join(shots, 'level-2-before-kill.png')});
    browser.process().kill('SIGKILL');
    await new Promise((resolve) => browser.process().once('exit', resolve));
    browsers.splice(browsers.indexOf(browser), 1);

    browser = await launch(profile);
    ({page, log} = await openGame(browser, '?autoplay&levels=1&seed=1&bot-keeps-coins'));
    await until('the bot finishes a level after the restart', 90,
                async () => log.lines.some((line) => /^level \d+: /.test(line)));
    assert.equal(levelLine(log, 1), undefined, 'level 1 was not played again');
    const two = levelLine(log, 2);
    assert.ok(two, log.lines.join('\n'));
    await until('the run ends', 10,
                async () => log.lines.includes('Vardo Siege ended (exit code 0)'));
    await savesSettled(page);
    assert.equal((await storedValue(page, 'VS_Coins')).value, coinsAfterOne + coinsOf(two),
                 'the coins of level 1 were kept and those of level 2 added to them');
    assert.deepEqual(log.errors, []);

    // A plain visit shows the lobby of the save as it is now.
    await page.goto(origin + '/');
    await lobby(page);
    await page.screenshot({path: path.join(shots, 'lobby-after-restart.png')});
    await browser.close();
    browsers.splice(browsers.indexOf(browser), 1);
  });

  // One browser for the tests below, each in a context of its own (a fresh profile's storage and
  // locks).
  let sharedBrowser;
  async function freshContext() {
    sharedBrowser ??= await launch(undefined);
    return sharedBrowser.createBrowserContext();
  }

  const stripShown = async (page) =>
    isNoticeRed(await colourAt(page, noticeStrip.x, noticeStrip.y));

  test('a save the browser refuses is told, and written with the next once it is taken again',
       async () => {
    const context = await freshContext();
    // The browser's quota runs out while the flag is up: every value put fails.
    const quota = () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.vardoQuotaFull)
          throw new DOMException('the quota of this site is used up', 'QuotaExceededError');
        return put.apply(this, args);
      };
    };
    const {page, log} = await openGame(context, '?dev&verbose', quota);
    await lobby(page);
    assert.equal(await stripShown(page), false);
    await page.evaluate(() => { window.vardoQuotaFull = true; });
    await page.keyboard.press('KeyA');  // the developer key: 100000 coins, saved at once
    await until('the player is told progress is not being saved', 10, () => stripShown(page));
    await page.screenshot({path: path.join(shots, 'quota-full.png')});
    const failed = /saving .*"VS_Coins".* failed: QuotaExceededError/;
    assert.ok(log.lines.some((line) => failed.test(line)),
              log.lines.filter((line) => line.includes('store')).join('\n'));
    assert.equal(await storedValue(page, 'VS_Coins'), undefined, 'nothing of it was kept');

    await page.evaluate(() => { window.vardoQuotaFull = false; });
    await until('the notice goes once the save is kept', 10, async () => !(await stripShown(page)));
    await savesSettled(page);
    const coins = (await storedValue(page, 'VS_Coins')).value;
    assert.ok(coins >= 100000, `VS_Coins ${coins}`);

    // The next visit reads them before its first frame, and has nothing to tell.
    await page.reload();
    await lobby(page);
    assert.equal(await stripShown(page), false);
    const read = /"vardo-siege \(IndexedDB\)": [1-9]\d* values read/;
    assert.ok(log.lines.some((line) => read.test(line)));
    await page.screenshot({path: path.join(shots, 'quota-kept-after-reload.png')});
    await context.close();
  });

  test('a second tab of the profile is told the game runs in the first, in the player\'s language',
       async () => {
    const context = await freshContext();
    const first = await openGame(context, '');
    await lobby(first.page);
    for (const {language, message} of [
      {language: 'en-US', message: 'Vardo Siege is already running on this save'},
      {language: 'ru-RU', message: 'Vardo Siege уже запущена с этим сохранением'},
    ]) {
      const speaks = (language) => {
        Object.defineProperty(navigator, 'languages', {get: () => [language]});
        Object.defineProperty(navigator, 'language', {get: () => language});
      };
      const second = await openGame(context, '', `(${speaks})(${JSON.stringify(language)})`);
      await until(`the second tab's message (${language})`, 20, () => second.page.evaluate(
          () => document.getElementById('message').classList.contains('shown')));
      const text = await second.page.$eval('#message-text', (e) => e.textContent);
      assert.ok(text.includes(message), text);
      assert.equal(await second.page.evaluate(() => VardoStore.locked()), false);
      if (language === 'en-US')
        await second.page.screenshot({path: path.join(shots, 'second-tab.png')});
      await second.page.close();
    }
    // The first tab gone, the lock is free again.
    await first.page.close();
    const later = await openGame(context, '');
    await lobby(later.page);
    assert.deepEqual(later.log.errors, []);
    await later.page.close();

    // A browser without Web Locks cannot tell a second tab: the game plays on, saves, and says so.
    const noLocks = await openGame(context, '', () => {
      Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined});
    });
    await lobby(noLocks.page);
    assert.ok(noLocks.log.lines.some((line) => line.includes('this browser has no Web Locks')));
    assert.equal(await stripShown(noLocks.page), false);
    await context.close();
  });

  test('a browser that refuses IndexedDB plays on in memory and says progress cannot be saved',
       async () => {
    const cases = [
      {name: 'no IndexedDB', patch: () => {
        Object.defineProperty(window, 'indexedDB', {value: undefined});
      }},
      {name: 'open throws', patch: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('The user denied permission to access the database.',
                                 'SecurityError');
        };
      }},
      {name: 'open fails later', patch: () => {
        IDBFactory.prototype.open = function () {
          const request = {error: new DOMException('Internal error opening backing store',
                                                   'UnknownError')};
          setTimeout(() => request.onerror && request.onerror({}), 10);
          return request;
        };
      }},
    ];
    for (const {name, patch} of cases) {
      const context = await freshContext();
      const {page, log} = await openGame(context, '', patch);
      await lobby(page);
      await until(`the cannot-save notice (${name})`, 10, () => stripShown(page));
      const refused = '"vardo-siege (IndexedDB)" cannot be used';
      assert.ok(log.errors.some((line) => line.includes(refused)),
                `${name}: ${log.errors.join('\n')}`);
      if (name === 'open throws')
        await page.screenshot({path: path.join(shots, 'indexeddb-refused.png')});
      // It plays on: a level starts from the lobby.
      await page.touchscreen.tap(playButton.x, playButton.y);
      await until(`the level replaces the lobby (${name})`, 20,
                  async () => !isPlayGreen(await colourAt(page, playButton.x, playButton.y)));
      await context.close();
    }
  });

  // The database as a damaged save leaves it, written on the site's origin before the game opens.
  async function plantDatabase(context, stores) {
    const page = await context.newPage();
    await page.goto(origin + '/manifest.webmanifest');
    await page.evaluate((stores) => new Promise((resolve, reject) => {
      const open = indexedDB.open('vardo-siege', 1);
      open.onupgradeneeded = () => {
        for (const name of Object.keys(stores)) open.result.createObjectStore(name);
      };
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction(Object.keys(stores), 'readwrite');
        for (const [name, entries] of Object.entries(stores))
          for (const [key, value] of entries) tx.objectStore(name).put(value, key);
        tx.oncomplete = () => {
          open.result.close();
          resolve();
        };
        tx.onabort = () => reject(tx.error);
      };
    }), stores);
    await page.close();
  }

  test('a damaged save is named value by value, and one that does not read starts from its copy',
       async () => {
    const int = (value) => ({type: 'int', value});
    const cases = [
      {
        name: 'values of the wrong kind',
        stores: {values: [['VS_Coins', int('lots')], [5, int(1)], ['VS_Level', int(3)],
                          ['isMusic', {type: 'bool', value: 0.5}]], good: []},
        errors: ['key "VS_Coins" is stored as int but holds a text',
                 'key "isMusic" is stored as bool but holds neither a number nor a text',
                 'an entry whose key 5 is not a text is left alone'],
        // Refused, not overwritten: the stored value stays until play changes it.
        after: {VS_Coins: int('lots'), VS_Level: int(3)},
        notice: false,
      },
      {
        name: 'values that do not read',
        stores: {good: [['good-1', {time: Date.UTC(2026, 11, 24, 12),
                                    values: [['VS_Level', int(4)], ['VS_Coins', int(777)]]}]]},
        errors: ['did not read (NotFoundError: the values\' object store was missing); started ' +
                 'again from its last good copy'],
        after: {VS_Coins: int(777), VS_Level: int(4)},
        notice: true,  // "Your save was damaged; restored from …"
      },
    ];
    for (const {name, stores, errors, after, notice} of cases) {
      const context = await freshContext();
      await plantDatabase(context, stores);
      const {page, log} = await openGame(context, '');
      await lobby(page);
      for (const error of errors)
        assert.ok(log.errors.some((line) => line.includes(error)),
                  `${name}: ${log.errors.join('\n')}`);
      assert.equal(await stripShown(page), notice, name);
      await page.screenshot({path: path.join(shots, `damaged-${name.replaceAll(' ', '-')}.png`)});
      for (const [key, value] of Object.entries(after))
        assert.deepEqual(await storedValue(page, key), value, `${name}: ${key}`);
      await context.close();
    }
  });

});
