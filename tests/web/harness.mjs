// What the page tests share: a static server for a copy of the site on a free port, headless
// Chromium with a phone's screen and touch, a page of the game with its console collected, and
// the colour at a place of the page.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {cpSync, existsSync, mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.join(root, 'build/web/site');
export const shots = process.env.VARDO_WEB_SHOTS || path.join(root, 'build/web/shots');

export const phone = {
  viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
};

// The lobby's PLAY button: a green band across the middle of the screen, two thirds down.
export const playButton = {x: 195, y: 562};
export const isPlayGreen = ([r, g, b]) => g > 150 && r < 120 && b < 140;

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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
    await sleep(100);
  }
  throw new Error('the site server did not come up at ' + url);
}

// A copy of the site in a folder of its own, for a test that breaks or changes a file of it.
export function copyOfSite() {
  const dir = mkdtempSync(path.join(tmpdir(), 'vardo-site-'));
  cpSync(site, dir, {recursive: true});
  return {dir, remove: () => rmSync(dir, {recursive: true, force: true})};
}

// Python's server on a free port of 127.0.0.1 (a secure context), serving `dir`.
export async function serve(dir = site, port = 0) {
  assert.ok(existsSync(path.join(dir, 'index.html')), `no site in ${dir}: run scripts/web first`);
  port = port || await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)],
                       {cwd: dir, stdio: 'ignore'});
  const origin = `http://127.0.0.1:${port}`;
  await waitForServer(origin + '/index.html');
  return {
    origin,
    port,
    stop: () => new Promise((resolve) => {
      if (server.exitCode !== null || server.signalCode !== null) return resolve();
      server.once('exit', resolve);
      server.kill();
    }),
  };
}

// Headless Chromium; `userDataDir` keeps its profile in a folder the test owns (to start the
// browser again on it), else a fresh one of its own; `extraArgs` go to Chromium as well.
export async function launch({userDataDir, extraArgs = []} = {}) {
  mkdirSync(shots, {recursive: true});
  const args = ['--headless=new', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-gl=swiftshader',
                '--enable-unsafe-swiftshader', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args, userDataDir});
}

// A page of the game (in a browser or a context of one) with what its console and its errors
// say. `language` stands for the browser's own (navigator.language and navigator.languages);
// `patch` runs in the page before any of its scripts.
export async function openGame(where, url, {language, patch} = {}) {
  const page = await where.newPage();
  await page.emulate(phone);
  if (patch) await page.evaluateOnNewDocument(patch);
  if (language) {
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, 'language', {get: () => l});
      Object.defineProperty(navigator, 'languages', {get: () => [l]});
    }, language);
  }
  const log = {lines: [], errors: []};
  page.on('console', (m) => {
    log.lines.push(m.text());
    // With ?verbose every line of the game comes as information; its error lines keep their red.
    if (m.type() === 'error' || m.text().startsWith('\x1b[31m')) log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push('page error: ' + e.message));
  page.on('requestfailed', (r) => log.errors.push('request failed: ' + r.url()));
  await page.goto(url);
  return {page, log};
}

// The colour at a place of the page (CSS pixels), read from a screenshot: the WebGL canvas keeps
// no picture of its own for the page to read back.
export async function colourAt(page, x, y) {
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

export async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await check()) return;
    await sleep(250);
  }
  assert.fail(`${what} within ${seconds} s`);
}

export async function untilLobby(page, seconds = 60) {
  await until('the lobby shows its PLAY button', seconds,
              async () => isPlayGreen(await colourAt(page, playButton.x, playButton.y)));
}
