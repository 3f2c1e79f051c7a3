// Plays the site that scripts/web assembled (build/web/site) in headless Chromium with a phone's
// screen and touch: the lobby comes up with nothing on the console's error channel, a level is
// played with the fingers (taps fire, a swipe swaps the towers, a hidden page pauses it), the
// game speaks the browser's language, the boss fight and the duel come up, and the bot plays
// levels in the page. The pictures land in build/web/shots (or $VARDO_WEB_SHOTS).
// Run: scripts/web && (cd tests/web && npm ci && npm test)
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {colourAt, isPlayGreen, launch, openGame, playButton, serve, shots, sleep, until,
        untilLobby} from './harness.mjs';

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

// Where the fingers go on a 390x844 phone: the three tanks across the bottom, the green button
// of the first card the level shows.
const tanks = [{x: 65, y: 673}, {x: 195, y: 673}, {x: 325, y: 673}];
const cardButton = {x: 195, y: 350};

const lineAfter = (log, from, pattern) => log.lines.slice(from).some((l) => pattern.test(l));

async function swipe(page, from, to) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 8; ++i) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 8,
                                     from.y + (to.y - from.y) * i / 8);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

// From the lobby into a level by a tap on PLAY, past the card the first level opens with.
async function startLevel(page, log) {
  await untilLobby(page);
  await page.touchscreen.tap(playButton.x, playButton.y);
  await until('the level starts', 20,
              () => log.lines.some((l) => /Set Gameplay state Game/.test(l)));
  const cardShown = async () => isPlayGreen(await colourAt(page, cardButton.x, cardButton.y));
  await until('the first card of the level', 10, cardShown);
  await page.touchscreen.tap(cardButton.x, cardButton.y);
  await until('the card closes', 5, async () => !await cardShown());
}

test('the lobby comes up on a phone with no error and nothing but the game on screen',
     async () => {
       const {page, log} = await openGame(browser, server.origin + '/');
       await untilLobby(page);
       await page.screenshot({path: path.join(shots, 'lobby.png')});
       // The page itself: drawn as sharp as the game's frame, kept inside the safe area, and
       // none of the browser's own gestures on the game.
       const shell = await page.evaluate(() => {
         const canvas = document.getElementById('canvas');
         const style = getComputedStyle(canvas);
         const box = canvas.getBoundingClientRect();
         return {
           pixels: [canvas.width, canvas.height],
           css: [box.width, box.height],
           touchAction: style.touchAction,
           userSelect: getComputedStyle(document.body).userSelect,
           overscroll: getComputedStyle(document.body).overscrollBehaviorY,
           viewport: document.querySelector('meta[name=viewport]').content,
           menuKept: !canvas.dispatchEvent(new MouseEvent('contextmenu', {cancelable: true})),
         };
       });
       // As many canvas pixels as show the game's 720x1280 frame one to one (fewer than the
       // phone's three to one: finer would only cost fill for the same picture).
       const ratio = Math.min(3, Math.max(1, 1 / Math.min(shell.css[0] / 720, shell.css[1] / 1280)));
       assert.deepEqual(shell.pixels, shell.css.map((v) => Math.round(v * ratio)));
       assert.ok(shell.pixels[0] >= 720 || shell.pixels[1] >= 1280, 'the frame is not shrunk');
       assert.equal(shell.css[0], 390);  // the full width of a portrait phone
       assert.equal(shell.touchAction, 'none');
       assert.equal(shell.userSelect, 'none');
       assert.equal(shell.overscroll, 'none');
       assert.match(shell.viewport, /viewport-fit=cover/);
       assert.ok(shell.menuKept, 'a long press opens no menu on the canvas');
       assert.deepEqual(log.errors, []);
       await page.close();
     });

test('a level played by touch: taps fire, a swipe swaps, a hidden page pauses it', async () => {
  const {page, log} = await openGame(browser, server.origin + '/?verbose');
  await startLevel(page, log);
  // The browser held the sound back until the first touch; now it plays.
  await until('the sound starts', 5, () => page.evaluate(
      () => typeof AL !== 'undefined' && AL.currentCtx?.audioCtx?.state === 'running'));

  let from = log.lines.length;
  for (const [lane, tank] of tanks.entries()) {
    await page.touchscreen.tap(tank.x, tank.y);
    await until(`a tap on tank ${lane} fires it`, 5,
                () => lineAfter(log, from, new RegExp(`^Shot from VS\\.Tank\\.${lane}$`)));
  }
  from = log.lines.length;
  await swipe(page, {x: 100, y: 600}, {x: 300, y: 600});
  await until('the swipe is handled', 5,
              () => lineAfter(log, from, /^InstanceOnSwiped .*SwipeDirection\(1, 0\)/));
  await page.screenshot({path: path.join(shots, 'play.png')});

  // Another tab in front hides the page: the level pauses at once and stays paused when the
  // page comes back, with its sound stopped meanwhile.
  from = log.lines.length;
  const other = await browser.newPage();
  await other.bringToFront();
  await until('the hidden page pauses the level', 5,
              () => lineAfter(log, from, /Set Ui State PauseGame/));
  assert.equal(await page.evaluate(() => AL.currentCtx.audioCtx.state), 'suspended');
  await page.bringToFront();
  await other.close();
  await until('the sound is back', 5,
              () => page.evaluate(() => AL.currentCtx.audioCtx.state === 'running'));
  await sleep(500);
  assert.ok(!lineAfter(log, from, /Set Ui State Gameplay/), 'the level stays paused');
  await page.screenshot({path: path.join(shots, 'pause.png')});
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('the game speaks the browser\'s language', async () => {
  for (const [browserLanguage, game] of [['ru-RU', 'ru'], ['en-GB', 'en'], ['de-DE', 'en']]) {
    const {page, log} = await openGame(browser, server.origin + '/?verbose',
                                       {language: browserLanguage});
    await until(`a game in ${game} for a browser in ${browserLanguage}`, 60,
                () => log.lines.some((l) => l.startsWith('Language: ')));
    assert.ok(log.lines.includes('Language: ' + game), log.lines.filter((l) => /^Lang/.test(l)));
    if (game === 'ru') {
      await untilLobby(page);
      await page.screenshot({path: path.join(shots, 'lobby-ru.png')});
    }
    await page.close();
  }
});

// The developer keys (with ?dev) win a level into either cut-scene at once.
test('the boss fight and the duel on a phone', async () => {
  for (const [key, name, started] of [['KeyS', 'boss', /\[BossBattle\] Set state/],
                                      ['KeyD', 'duel', /^WinScene Started!$/]]) {
    const {page, log} = await openGame(browser, server.origin + '/?verbose&dev');
    await startLevel(page, log);
    await page.keyboard.press(key);
    await until(`the ${name} starts`, 10, () => log.lines.some((l) => started.test(l)));
    await sleep(3500);
    if (name === 'boss') {
      // Past the card that tells how the fight goes, then a few fast taps.
      await page.touchscreen.tap(195, 404);
      for (let i = 0; i < 6; ++i) {
        await page.touchscreen.tap(195, 500);
        await sleep(120);
      }
    }
    await page.screenshot({path: path.join(shots, name + '.png')});
    // A developer key ends the level with a wall still due, which the spawner may then report;
    // that line is the gameplay's own, not the page's.
    const unexpected = log.errors.filter(
        (e) => !/Level object without an instance: VS\.Wall\.\d+/.test(e));
    assert.deepEqual(unexpected, []);
    await page.close();
  }
});

test('the bot plays three levels in the page and prints its summary', async () => {
  const {page, log} = await openGame(browser, server.origin + '/?autoplay&levels=3&seed=1');
  const summary = () => log.lines.find((line) => line.startsWith('summary: '));
  await until('the bot\'s summary line', 240, async () => summary() !== undefined);
  assert.match(summary(), /^summary: 3 levels, \d+ won, \d+ lost, \d+ coins$/);
  assert.ok(log.lines.includes('Vardo Siege ended (exit code 0)'), log.lines.join('\n'));
  assert.deepEqual(log.errors, []);
  await page.screenshot({path: path.join(shots, 'after-bot.png')});
  await page.close();
});
