// Plays the site that scripts/web assembled (build/web/site) in headless Chromium with a phone's
// screen and touch: the lobby comes up with nothing on the console's error channel, and the bot
// plays levels in the page and prints its summary line to the console.
// Run: scripts/web && (cd tests/web && npm ci && npm test)
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {existsSync, mkdirSync} from 'node:fs';
import {createServer} from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(root, 'build/web/site');
const shots = process.env.VARDO_WEB_SHOTS || '/work/shots/web';

const phone = {
  viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
};

let server;
let browser;
let origin;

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

before(async () => {
  assert.ok(existsSync(path.join(site, 'index.html')), `no site in ${site}: run scripts/web first`);
  mkdirSync(shots, {recursive: true});
  const port = await freePort();
  server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)],
                 {cwd: site, stdio: 'ignore'});
  origin = `http://127.0.0.1:${port}`;
  await waitForServer(origin + '/index.html');
  const args = ['--headless=new', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-gl=swiftshader',
                '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// A page of the game with what its console and its errors say.
async function openGame(query) {
  const page = await browser.newPage();
  await page.emulate(phone);
  const log = {lines: [], errors: []};
  page.on('console', (m) => {
    log.lines.push(m.text());
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push('page error: ' + e.message));
  page.on('requestfailed', (r) => log.errors.push('request failed: ' + r.url()));
  await page.goto(origin + '/' + query);
  return {page, log};
}

// The colour at a place of the page (CSS pixels), read from a screenshot: the WebGL canvas keeps
// no picture of its own for the page to read back.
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

async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 250));
  }
  assert.fail(`${what} within ${seconds} s`);
}

// The lobby's PLAY button: a green band across the middle of the screen, two thirds down.
const playButton = {x: 195, y: 562};
const isPlayGreen = ([r, g, b]) => g > 150 && r < 120 && b < 140;

test('the lobby comes up on a phone, and a tap on PLAY starts a level', async () => {
  const {page, log} = await openGame('');
  await until('the lobby shows its PLAY button', 60,
              async () => isPlayGreen(await colourAt(page, playButton.x, playButton.y)));
  await page.screenshot({path: path.join(shots, 'lobby.png')});
  assert.deepEqual(log.errors, []);
  // A finger on the canvas reaches the game as a touch (and lets the page's sound start).
  await page.touchscreen.tap(playButton.x, playButton.y);
  await until('the level replaces the lobby', 20,
              async () => !isPlayGreen(await colourAt(page, playButton.x, playButton.y)));
  // The browser held the sound back until that touch; now it plays.
  await until('the sound starts', 5, () => page.evaluate(
      () => typeof AL !== 'undefined' && AL.currentCtx?.audioCtx?.state === 'running'));
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({path: path.join(shots, 'level.png')});
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('the bot plays three levels in the page and prints its summary', async () => {
  const {page, log} = await openGame('?autoplay&levels=3&seed=1');
  const summary = () => log.lines.find((line) => line.startsWith('summary: '));
  await until('the bot\'s summary line', 240, async () => summary() !== undefined);
  assert.match(summary(), /^summary: 3 levels, \d+ won, \d+ lost, \d+ coins$/);
  assert.ok(log.lines.includes('Vardo Siege ended (exit code 0)'), log.lines.join('\n'));
  assert.deepEqual(log.errors, []);
  await page.screenshot({path: path.join(shots, 'after-bot.png')});
  await page.close();
});
