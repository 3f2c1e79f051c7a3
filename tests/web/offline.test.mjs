// The site as a phone keeps it: the first visit stores every file of it, so the game starts with
// no network; a new version is taken up at the next start, never under a level in play; and
// Chromium finds the page installable to the home screen.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {readdirSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {copyOfSite, launch, openGame, playButton, serve, until, untilLobby} from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { if (browser) await browser.close(); });

function siteFiles(dir, under = '') {
  return readdirSync(path.join(dir, under), {withFileTypes: true}).flatMap((entry) => {
    const name = path.posix.join(under, entry.name);
    return entry.isDirectory() ? siteFiles(dir, name) : [name];
  });
}

// Once the worker is active: the paths its copy holds and the name of that copy.
async function storedCopy(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const files = [];
    for (const name of names) {
      for (const request of await (await caches.open(name)).keys())
        files.push(new URL(request.url).pathname.slice(1));
    }
    return {names, files: files.sort()};
  });
}

test('the first visit keeps every file, and the game then starts with the server gone',
     async () => {
       const copy = copyOfSite();
       const server = await serve(copy.dir);
       const context = await browser.createBrowserContext();
       try {
         const {page, log} = await openGame(context, server.origin + '/');
         await untilLobby(page);
         const stored = await storedCopy(page);
         assert.equal(stored.names.length, 1);
         // The page itself is kept as "" (the address ./), sw.js by the browser on its own.
         const expected = siteFiles(copy.dir).filter((f) => f !== 'sw.js');
         assert.deepEqual(stored.files, ['', ...expected].sort());
         await server.stop();
         await page.reload();
         await untilLobby(page);
         assert.deepEqual(log.errors.filter((e) => !e.startsWith('request failed')), []);
       } finally {
         await context.close();
         await server.stop();
         copy.remove();
       }
     });

test('a new version waits while a level is played and takes over at the next start',
     async () => {
       const copy = copyOfSite();
       const server = await serve(copy.dir);
       const context = await browser.createBrowserContext();
       try {
         const {page, log} = await openGame(context, server.origin + '/?verbose');
         await untilLobby(page);
         const first = await storedCopy(page);
         // Reloaded once under the worker, then into a level.
         await page.reload();
         await untilLobby(page);
         await page.touchscreen.tap(playButton.x, playButton.y);
         await until('the level starts', 20,
                     () => log.lines.some((l) => /Set Gameplay state Game/.test(l)));
         const inLevel = log.lines.length;
         await page.evaluate(() => { window.sameVisit = true; });

         // The server gets a new version: a changed page and the worker's new version.
         const index = path.join(copy.dir, 'index.html');
         writeFileSync(index, readFileSync(index, 'utf8').replace(
                                  '<head>', '<head>\n<meta name="vardo-build" content="next">'));
         const sw = path.join(copy.dir, 'sw.js');
         writeFileSync(sw, readFileSync(sw, 'utf8').replace(/const VERSION = '([^']*)'/,
                                                              'const VERSION = \'$1-next\''));
         const waiting = await page.evaluate(async () => {
           const registration = await navigator.serviceWorker.getRegistration();
           await registration.update();
           const worker = registration.installing || registration.waiting;
           if (worker && worker.state !== 'installed') {
             await new Promise((resolve) => worker.addEventListener('statechange', () => {
               if (worker.state === 'installed') resolve();
             }));
           }
           return Boolean(registration.waiting);
         });
         assert.ok(waiting, 'the new version is fetched and waits');
         await new Promise((r) => setTimeout(r, 1000));
         assert.ok(await page.evaluate(() => window.sameVisit === true),
                   'the page was not reloaded');
         assert.ok(!log.lines.slice(inLevel).some((l) => /Set Gameplay state Lobby/.test(l)),
                   'the level goes on');
         assert.deepEqual((await storedCopy(page)).names.length, 2);

         // The next start (the game closed and opened again): the new version takes over
         // before the game loads. One that cannot take over within a few seconds (a busy
         // machine) leaves this start to the old one and takes the start after it.
         await page.close();
         let again;
         for (let start = 1; ; ++start) {
           again = await openGame(context, server.origin + '/');
           const isNew = () => again.page.evaluate(
               () => document.querySelector('meta[name=vardo-build]') !== null).catch(() => false);
           try {
             await until('the new page', 20, isNew);
             break;
           } catch (error) {
             if (start === 3) throw error;
             await untilLobby(again.page);  // the old version played this start
             await again.page.close();
           }
         }
         await untilLobby(again.page);
         const next = await storedCopy(again.page);
         assert.equal(next.names.length, 1);
         assert.notEqual(next.names[0], first.names[0]);
       } finally {
         await context.close();
         await server.stop();
         copy.remove();
       }
     });

test('Chromium finds the page installable', async () => {
  const server = await serve();
  // In the browser's own profile: a private one installs nothing.
  const {page} = await openGame(browser, server.origin + '/');
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const {url, data} = await cdp.send('Page.getAppManifest');
    assert.match(url, /manifest\.webmanifest$/);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.start_url, './');
    assert.deepEqual(manifest.icons.filter((i) => i.type === 'image/png').map((i) => i.sizes),
                     ['192x192', '512x512']);
  } finally {
    await page.close();
    await server.stop();
  }
});
