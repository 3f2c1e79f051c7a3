// The daily reminder in the page: the browser's permission prompt never comes on its own or in
// play, only from the player turning the reminder switch on; and a reminder that falls due while
// the tab is hidden (where the game's frames stand still) is shown at its time by the page.
// Run: scripts/web && (cd tests/web && npm ci && npm test)
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';

import {launch, phone, serve} from './harness.mjs';

let server;
let browser;
let origin;

before(async () => {
  server = await serve();
  origin = server.origin;
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

// The browser's notifications played by the page itself: what was asked and shown, with the
// permission given, and the tab hidden when told.
function fakeNotifications(permission, hidden) {
  const record = (window.__reminders = {asked: 0, shown: []});
  class FakeNotification {
    constructor(title, options) { record.shown.push({title, body: options.body}); }
    close() {}
  }
  FakeNotification.permission = permission;
  FakeNotification.requestPermission = () => {
    ++record.asked;
    return Promise.resolve(FakeNotification.permission);
  };
  window.Notification = FakeNotification;
  if (hidden) Object.defineProperty(Document.prototype, 'hidden', {get: () => true});
}

async function openGame(query, permission, hidden) {
  const page = await browser.newPage();
  await page.emulate(phone);
  await page.evaluateOnNewDocument(fakeNotifications, permission, hidden);
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  await page.goto(origin + '/' + query);
  return {page, errors, record: () => page.evaluate(() => window.__reminders)};
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

test('the permission prompt comes only when the player turns the reminders on', async () => {
  const {page, errors, record} = await openGame('', 'default', false);
  await pause(4000);
  // Into a level and a little play: nothing asked.
  await page.touchscreen.tap(195, 562);
  await pause(3000);
  assert.equal((await record()).asked, 0);
  // Back to the lobby through the pause panel is a longer way: a fresh page is the lobby.
  await page.goto(origin + '/');
  await pause(4000);
  // The settings (the gear at the top right), then the reminder switch off and on again.
  await page.touchscreen.tap(354, 111);
  await pause(800);
  await page.touchscreen.tap(312, 445);
  await pause(500);
  assert.equal((await record()).asked, 0, 'turned off');
  await page.touchscreen.tap(312, 445);
  await pause(500);
  assert.equal((await record()).asked, 1, 'turned on');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a reminder due while the tab is hidden is shown by the page at its time', async () => {
  // The reminder falls due 30 s after the last change of what it says: the bot plays on the
  // simulated clock's steps, so whether it won its first level by then (the reminder then
  // names the score of 2) depends on how fast the machine draws.
  const {page, errors, record} = await openGame('?autoplay&levels=2&seed=1', 'granted', true);
  const end = Date.now() + 150000;
  let shown = [];
  while (Date.now() < end && shown.length === 0) {
    await pause(1000);
    shown = (await record()).shown;
  }
  assert.equal(shown.length, 1);
  assert.equal(shown[0].title, 'Vardo Siege');
  assert.match(shown[0].body, /^We miss you try to beat you maximum score of [12]$/);
  assert.equal((await record()).asked, 0, 'allowed already');
  assert.deepEqual(errors, []);
  await page.close();
});
