// The page's HMAC-SHA-256 (hash.js under the game's KeyedHash) against the known answers, in
// headless Chromium: build/web/vardo-hmac-check, which scripts/web builds beside the game.
// Run: scripts/web && (cd tests/web && npm ci && npm test)
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {existsSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch} from './harness.mjs';

const build = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web');

test('the page\'s HMAC matches every known answer, UTF-8 and NUL bytes included', async () => {
  const program = path.join(build, 'vardo-hmac-check.js');
  assert.ok(existsSync(program), `no ${program}: run scripts/web first`);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    // The page and the program straight from the build folder, at an origin of their own.
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const name = new URL(request.url()).pathname.slice(1);
      if (name === 'check.html') {
        request.respond({contentType: 'text/html', body:
            '<script>var Module = {print: (t) => console.log(t), printErr: (t) => console.error(t)};' +
            '</script><script src="vardo-hmac-check.js"></script>'});
      } else if (/^vardo-hmac-check\.(js|wasm)$/.test(name)) {
        request.respond({contentType: name.endsWith('.wasm') ? 'application/wasm' : 'text/javascript',
                         body: readFileSync(path.join(build, name))});
      } else {
        request.respond({status: 204, body: ''});  // the browser's own asks (the page's icon)
      }
    });
    const lines = [];
    const errors = [];
    page.on('console', (m) => (m.type() === 'error' ? errors : lines).push(m.text()));
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto('http://vardo.test/check.html');
    const end = Date.now() + 20000;
    while (!lines.some((l) => l.startsWith('hmac check: ')) && Date.now() < end)
      await new Promise((r) => setTimeout(r, 100));
    assert.deepEqual(errors, []);
    assert.match(lines.join('\n'), /^hmac check: (\d+) of \1 match$/m, lines.join('\n'));
  } finally {
    await browser.close();
  }
});
