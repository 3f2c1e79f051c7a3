// The player's save in the browser (build/web/site in headless Chromium, a phone's screen): what
// the bot won outlives a killed browser, a save the browser refuses is told and written once it
// is taken again, a second tab of the profile is told the game runs elsewhere, and a browser
// without a usable IndexedDB plays on and says progress cannot be saved.
// Run: scripts/web && (cd tests/web && npm ci && npm test)
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(root, 'build/web/site');
const shots = process.env.VARDO_WEB_SHOTS || '/work/shots/webstore';

const phone = {
  viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
};

let server;
let origin;
const browsers = [];
const profiles = [];

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitForServer(url) {
  for (let i = 0; i < 50; ++i) {
    try {
      if ((await fetch(url)).ok) return;
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the site server did not come up at ' + url);
}

// A browser on its own profile folder (kept by the test that asks, to start the browser again).
async function launch(userDataDir) {
  const args = ['--headless=new', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-gl=swiftshader',
                '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch(
      {executablePath: '/usr/bin/chromium', headless: true, args, userDataDir});
  browsers.push(browser);
  return browser;
}

function newProfile() {
  const dir = mkdtempSync(path.join(tmpdir(), 'vardo-store-profile-'));
  profiles.push(dir);
  return dir;
}

before(async () => {
  assert.ok(existsSync(path.join(site, 'index.html')), `no site in ${site}: run scripts/web first`);
  mkdirSync(shots, {recursive: true});
  const port = await freePort();
  server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)],
                 {cwd: site, stdio: 'ignore'});
  origin = `http://127.0.0.1:${port}`;
  await waitForServer(origin + '/index.html');
});

after(async () => {
  for (const browser of browsers) await browser.close().catch(() => {});
  if (server) server.kill();
  for (const dir of profiles) rmSync(dir, {recursive: true, force: true});
});

// A page of the game (in a browser or a context of one) with what its console says; `patch`
// runs in the page before any of its scripts.
async function openGame(where, query, patch) {
  const page = await where.newPage();
  await page.emulate(phone);
  const log = {lines: [], errors: []};
  page.on('console', (m) => {
    log.lines.push(m.text());
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push('page error: ' + e.message));
  if (patch) await page.evaluateOnNewDocument(patch);
  await page.goto(origin + '/' + query);
  return {page, log};
}

async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 200));
  }
  assert.fail(`${what} within ${seconds} s`);
}

async function colourAt(page, x, y) {
  const png = await page.screenshot({encoding: 'base64', clip: {x, y, width: 1, height: 1}});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, png);
}

// The lobby's PLAY button, and the red strip that says progress is not being saved.
const playButton = {x: 195, y: 562};
const isPlayGreen = ([r, g, b]) => g > 150 && r < 120 && b < 140;
const noticeStrip = {x: 60, y: 286};
const isNoticeRed = ([r, g, b]) => r > 110 && r < 170 && g < 70 && b < 70;

async function lobby(page) {
  await until('the lobby shows its PLAY button', 60,
              async () => isPlayGreen(await colourAt(page, playButton.x, playButton.y)));
}

// Every transaction the page started has ended.
async function savesSettled(page) {
  await until('the page\'s saves end', 10, () => page.evaluate(() => VardoStore.pending() === 0));
}

// One value as the page's database holds it (the game's own checks come first; this one says
// what a later visit would read).
function storedValue(page, key) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open('vardo-siege');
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
  await new Promise((r) => setTimeout(r, 3000));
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
