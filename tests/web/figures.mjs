// Measures the web build as a phone's browser meets it and prints one table: what the first start
// transfers (compressed as a real host sends it), how soon the first frame and the lobby come,
// the game's own work per frame and the page's frame rate under the bot, the wasm heap's peak,
// and the bot's results in the page beside the desktop's for the same seeds.
// Run: scripts/web-figures (it builds nothing: scripts/web and the release preset first).
// VARDO_FIGURES_RUNS (startups, default 5), VARDO_FIGURES_LEVELS (default 10),
// VARDO_FIGURES_FRAME_LEVELS (levels of each run the frame figures come from, default 2) and
// VARDO_FIGURES_SEEDS (default "1,2,3") shorten a run while trying something out.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {launch, phone} from './harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(root, 'build/web/site');
const runs = Number(process.env.VARDO_FIGURES_RUNS || 5);
const levels = Number(process.env.VARDO_FIGURES_LEVELS || 10);
const seeds = (process.env.VARDO_FIGURES_SEEDS || '1,2,3').split(',').map(Number);

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.data': 'application/octet-stream',
};
// What a host compresses: everything but the pictures, which are compressed already.
const compressible = (file) => !file.endsWith('.png');

// ---- a static host on the loopback: brotli or gzip as the browser asks, every request noted --

const packed = new Map();  // file -> {raw, gzip, br}
function pack(file) {
  if (!packed.has(file)) {
    const raw = readFileSync(file);
    packed.set(file, {
      raw,
      gzip: zlib.gzipSync(raw, {level: 9}),
      br: zlib.brotliCompressSync(raw, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}),
    });
  }
  return packed.get(file);
}

const served = [];  // {at, name, raw, sent, encoding}
const server = createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/+/, '') ||
      'index.html';
  const file = path.resolve(site, name);
  if (!file.startsWith(site + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  const body = pack(file);
  const accepts = String(request.headers['accept-encoding'] || '');
  const encoding = !compressible(name) ? null : /\bbr\b/.test(accepts) ? 'br' :
                   /\bgzip\b/.test(accepts) ? 'gzip' : null;
  const sent = encoding ? body[encoding] : body.raw;
  const headers = {'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                   'Content-Length': sent.length, 'Cache-Control': 'no-cache'};
  if (encoding) headers['Content-Encoding'] = encoding;
  response.writeHead(200, headers);
  response.end(sent);
  served.push({at: Date.now(), name, raw: body.raw.length, sent: sent.length, encoding});
});
// A real host compresses ahead of time: so does this one, before the first page asks.
for (const name of execFileSync('find', ['.', '-type', 'f'], {cwd: site, encoding: 'utf8'})
         .split('\n').filter(Boolean)) {
  pack(path.resolve(site, name));
}
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// The page's timers and frames keep their pace while another page is in front.
const browser = await launch({extraArgs: ['--disable-background-timer-throttling',
                                          '--disable-renderer-backgrounding',
                                          '--disable-backgrounding-occluded-windows']});

// Watches a page from its first script: when the game first draws (its first WebGL draw call,
// presented at the end of that animation frame), when each console line came (on the page's own
// clock, whose zero is the navigation's start), the page's animation frames, and the wasm heap.
function probe() {
  const seen = (window.__vardoFigures = {firstDraw: null, lines: [], frames: [], heapPeak: 0});
  for (const Context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!Context) continue;
    for (const call of ['drawArrays', 'drawElements']) {
      const original = Context.prototype[call];
      Context.prototype[call] = function (...a) {
        if (seen.firstDraw === null) seen.firstDraw = performance.now();
        return original.apply(this, a);
      };
    }
  }
  for (const level of ['log', 'info', 'warn', 'error']) {
    const original = console[level];
    console[level] = function (...a) {
      seen.lines.push({at: performance.now(), text: a.map(String).join(' ')});
      return original.apply(this, a);
    };
  }
  const heap = () => {
    const memory = typeof wasmMemory !== 'undefined' ? wasmMemory
                 : typeof HEAP8 !== 'undefined' ? {buffer: HEAP8.buffer} : null;
    if (memory) seen.heapPeak = Math.max(seen.heapPeak, memory.buffer.byteLength);
  };
  const tick = (now) => {
    seen.frames.push(now);
    heap();
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function openPage(context, query) {
  const page = await context.newPage();
  await page.emulate(phone);
  await page.evaluateOnNewDocument(probe);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(origin + '/' + query);
  return {page, errors};
}

async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const value = await check();
    if (value) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`figures: no ${what} within ${seconds} s`);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const mb = (bytes) => (bytes / 1e6).toFixed(2);
const lineAt = (seen, text) => seen.lines.find((l) => l.text.includes(text))?.at ?? null;

// ---- the first start: a fresh profile each time (nothing cached, no service worker yet) ------

const startups = [];
let firstRequests = null;
for (let i = 0; i < runs; ++i) {
  const context = await browser.createBrowserContext();
  const from = served.length;
  const {page, errors} = await openPage(context, '?verbose');
  const seen = await until('lobby', 60, () => page.evaluate(() => {
    const s = window.__vardoFigures;
    return s.lines.some((l) => l.text.includes('Set Gameplay state Lobby')) ? s : null;
  }));
  // The service worker keeps its copy of the site once the page has loaded: part of a first
  // start too, though it no longer holds the game up.
  await new Promise((r) => setTimeout(r, 3000));
  startups.push({firstFrame: seen.firstDraw, lobby: lineAt(seen, 'Set Gameplay state Lobby'),
                 errors});
  if (!firstRequests) firstRequests = served.slice(from);
  await context.close();
}

// ---- the bot: the seeds side by side in pages of their own -----------------------------------

async function botInPage(seed, levels) {
  const context = await browser.createBrowserContext();
  const summary = '/tmp/summary.json';
  const {page, errors} = await openPage(
      context,
      `?autoplay&levels=${levels}&seed=${seed}&frame-stats&verbose&summary-json=${summary}`);
  const started = Date.now();
  // A run that does not end is a figure too: how far it came and what it said last.
  let finished = true;
  try {
    await until(`end of the bot's run for seed ${seed}`, 60 + levels * 60, () => page.evaluate(
        () => window.__vardoFigures.lines.some((l) => l.text.startsWith('Vardo Siege ended'))));
  } catch {
    finished = false;
  }
  const result = await page.evaluate((file) => {
    const s = window.__vardoFigures;
    let json = null;
    try { json = JSON.parse(FS.readFile(file, {encoding: 'utf8'})); } catch (e) {}
    const autoplayFrom = s.lines.find((l) => l.text.includes('Set Gameplay state Game'))?.at ?? 0;
    const frames = s.frames.filter((t) => t >= autoplayFrom);
    return {
      json,
      stats: s.lines.find((l) => l.text.startsWith('frame stats: '))?.text ?? null,
      summary: s.lines.find((l) => l.text.startsWith('summary: '))?.text ?? null,
      fps: frames.length > 1 ? (frames.length - 1) * 1000 / (frames.at(-1) - frames[0]) : 0,
      heapPeak: s.heapPeak,
      states: s.lines.filter((l) => /Set Gameplay state (Win|Lose)/.test(l.text)).map(
          (l) => l.text.match(/state (\w+)/)[1][0]).join(''),
      lastLines: s.lines.slice(-4).map((l) => `${(l.at / 1000).toFixed(1)} s: ${l.text.slice(0, 160)}`),
    };
  }, summary);
  await context.close();
  const number = (name) => Number(result.stats?.match(new RegExp(name + ' ([\\d.]+)'))?.[1]);
  return {seed, ...result, finished, errors, minutes: (Date.now() - started) / 60000,
          p50: number('p50'), p99: number('p99')};
}
// The frame figures from pages played one at a time: the pages of one browser share its GPU
// process (a software one here), so pages side by side slow each other's frames.
const frameLevels = Number(process.env.VARDO_FIGURES_FRAME_LEVELS || 2);
const framed = [];
for (let i = 0; i < 3; ++i) framed.push(await botInPage(1, frameLevels));
// The results: every seed at once, as the page's clock is the real one whatever the frame rate.
const bots = await Promise.all(seeds.map((seed) => botInPage(seed, levels)));
await browser.close();
server.close();

// ---- the desktop's bot for the same seeds ---------------------------------------------------

const desktopGame = [path.join(root, 'build/release/vardo-siege'), '/work/baseline/vardo-siege-main']
    .find((p) => existsSync(p));
const scratch = mkdtempSync(path.join(os.tmpdir(), 'vardo-figures-'));
const desktop = {};
for (const seed of seeds) {
  const out = path.join(scratch, `seed${seed}.json`);
  execFileSync(desktopGame, ['--headless', '--autoplay', '--levels', String(levels), '--seed',
                             String(seed), '--summary-json', out], {stdio: 'ignore', cwd: scratch});
  desktop[seed] = JSON.parse(readFileSync(out, 'utf8'));
}
rmSync(scratch, {recursive: true, force: true});

// ---- the table -------------------------------------------------------------------------------

const rows = [];
const row = (figure, value, goal, met) =>
  rows.push([figure, value, goal, met === undefined ? '' : met ? 'met' : 'MISSED']);

const sentTotal = firstRequests.reduce((n, r) => n + r.sent, 0);
const rawTotal = firstRequests.reduce((n, r) => n + r.raw, 0);
const names = new Set(firstRequests.map((r) => r.name));
row('bytes at the first start (sent)', `${mb(sentTotal)} MB (raw ${mb(rawTotal)} MB)`, '<= 3 MB',
    sentTotal <= 3e6);
row('files fetched at the first start', `${names.size} files, ${firstRequests.length} requests`,
    '<= 20', names.size <= 20);
const firstFrame = median(startups.map((s) => s.firstFrame)) / 1000;
const lobby = median(startups.map((s) => s.lobby)) / 1000;
row(`first frame after navigation (median of ${runs})`, `${firstFrame.toFixed(3)} s`, '<= 1.0 s',
    firstFrame <= 1.0);
row(`lobby ready after navigation (median of ${runs})`, `${lobby.toFixed(3)} s`, '<= 2.0 s',
    lobby <= 2.0);
const p50 = median(framed.map((b) => b.p50)), p99 = median(framed.map((b) => b.p99));
const alone = `${framed.length} runs of ${frameLevels} levels alone`;
row(`game work a frame under the bot, p50 (median of ${alone})`, `${p50.toFixed(2)} ms`,
    '<= 4 ms', p50 <= 4);
row(`game work a frame under the bot, p99 (median of ${alone})`, `${p99.toFixed(2)} ms`, '-');
const fps = median(framed.map((b) => b.fps));
row(`animation frames a second under the bot (median of ${alone})`, fps.toFixed(1), '>= 58',
    fps >= 58);
const ended = bots.filter((b) => b.finished);
row(`bot runs of ${levels} levels in the page that ended (side by side)`,
    `${ended.length} of ${bots.length}`, '-');
const heap = Math.max(...[...framed, ...bots].map((b) => b.heapPeak));
row('wasm heap peak (memory buffer, largest)', `${mb(heap)} MB`, '<= 96 MB', heap <= 96e6);

const width = [0, 1, 2, 3].map((c) => Math.max(...rows.map((r) => r[c].length)));
const print = (r) => console.log(r.map((cell, c) => cell.padEnd(width[c])).join('  ').trimEnd());
print(['figure', 'measured', 'goal', '']);
for (const r of rows) print(r);

console.log('\nfiles at the first start (raw / gzip -9 / brotli 11 / sent):');
for (const name of [...names].sort()) {
  const p = packed.get(path.resolve(site, name));
  const times = firstRequests.filter((r) => r.name === name);
  console.log(`  ${name.padEnd(24)} ${String(p.raw.length).padStart(9)} ${
      String(p.gzip.length).padStart(9)} ${String(p.br.length).padStart(9)} ${
      String(times[0].sent).padStart(9)}${times.length > 1 ? `  (fetched ${times.length}x)` : ''}`);
}
console.log('\nframe stats of the runs alone:');
for (const b of framed) console.log(`  ${b.stats} (${b.fps.toFixed(1)} fps)`);
console.log('\nstartups (first frame / lobby, s): ' +
            startups.map((s) => `${(s.firstFrame / 1000).toFixed(3)}/${(s.lobby / 1000).toFixed(3)}`)
                .join(', '));

console.log(`\nthe bot, ${levels} levels (desktop: ${path.relative(root, desktopGame)} --headless):`);
const levelLine = (l) => `${l.level}:${l.result[0]}${l.coins}/${l.shots}`;
for (const b of bots) {
  const d = desktop[b.seed];
  const same = b.json && JSON.stringify(b.json.levels.map(({seconds, ...rest}) => rest)) ===
      JSON.stringify(d.levels.map(({seconds, ...rest}) => rest));
  console.log(`  seed ${b.seed}: page  ${b.summary} (${b.minutes.toFixed(1)} min, ${
      b.fps.toFixed(1)} fps, heap ${mb(b.heapPeak)} MB)`);
  console.log(`          page    ${b.json ? b.json.levels.map(levelLine).join(' ') : 'no summary file'}`);
  console.log(`          desktop ${d.levels.map(levelLine).join(' ')}  (won ${d.won}, coins ${
      d.coins})`);
  console.log(`          ${same ? 'identical (but for the seconds)' : 'DIFFERENT'}; ${b.stats}`);
  if (!b.finished) {
    console.log(`          did not end within ${b.minutes.toFixed(1)} min; results so far ${
        b.states || 'none'} (W won, L lost); its last lines:`);
    for (const line of b.lastLines) console.log(`            ${line}`);
  }
  for (const e of b.errors) console.log(`          page error: ${e}`);
}
for (const s of startups) for (const e of s.errors) console.log(`startup page error: ${e}`);
