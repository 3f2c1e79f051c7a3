// A site that lost a file or holds a damaged one: the page says which file and what to do
// (reload, then clear the site's data), in the browser's language where the game has it, and
// says it soon, in place of a blank page or a start that never ends.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync, rmSync, truncateSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {copyOfSite, launch, openGame, serve, shots, until} from './harness.mjs';

let browser;
let copy;
let server;
before(async () => {
  browser = await launch();
  copy = copyOfSite();
  server = await serve(copy.dir);
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (copy) copy.remove();
});

const english = [/Vardo Siege could not start/, /Reload the page/, /clear the site's data/];
const russian = [/Vardo Siege не запускается/, /Перезагрузите страницу/, /очистите данные сайта/];

const cases = [
  {what: 'no .wasm', file: 'vardo-siege.wasm', damage: rmSync, language: 'en-US',
   says: [/The file vardo-siege\.wasm could not be loaded/, ...english]},
  {what: 'no .data', file: 'vardo-siege.data', damage: rmSync, language: 'ru-RU',
   says: [/vardo-siege\.data не загрузился \(HTTP 404\)/, ...russian]},
  {what: 'a .data cut short', file: 'vardo-siege.data', damage: (f) => truncateSync(f, 4096),
   language: 'en-GB', says: [/The file vardo-siege\.data is damaged \(4096 \/ \d+ bytes\)/, ...english]},
  {what: 'no .js', file: 'vardo-siege.js', damage: rmSync, language: 'ru',
   says: [/vardo-siege\.js не загрузился/, ...russian]},
];

test('a missing or damaged file of the site is told on the screen', async () => {
  for (const c of cases) {
    const file = path.join(copy.dir, c.file);
    const kept = readFileSync(file);
    c.damage(file);
    // A private profile each time: no copy kept from the case before.
    const context = await browser.createBrowserContext();
    try {
      const {page} = await openGame(context, server.origin + '/', {language: c.language});
      const shown = () => page.evaluate(() => {
        const box = document.getElementById('message');
        if (!box.classList.contains('shown')) return null;
        const r = box.getBoundingClientRect();
        const top = document.elementFromPoint(r.width / 2, r.height / 2);
        return {text: box.textContent, onTop: box.contains(top)};
      });
      await until(`the message for ${c.what}`, 20, async () => (await shown()) !== null);
      const {text, onTop} = await shown();
      for (const pattern of c.says) assert.match(text, pattern, c.what);
      assert.ok(onTop, `the message for ${c.what} covers the game`);
      await page.screenshot({path: path.join(shots, `broken-${c.file}-${c.language}.png`)});
    } finally {
      await context.close();
      writeFileSync(file, kept);
    }
  }
});
