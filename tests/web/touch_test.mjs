// The browser build in Debian's Chromium on a phone-sized touch screen, driven with real touch
// events (the DevTools protocol's, as a finger makes them): the page turns from portrait to
// landscape, a tap leaves the splash, the title and the main menu, the tutorial's card starts
// the level, the skin picker takes 猛男, a double tap uses its skill, the crystal is dragged up
// the first room's road into the next room and off the road there, and after a reload the
// progress is there: the skin bought before and the death just died. Put away, the page
// stands still and saves; last, the back gesture asks whether to leave: 否 plays on, 是 ends
// the game.
//
// The game names each room it enters on the console (?trace_rooms=1), and the test waits for
// those lines, not for pixels; values are read through the page's crystal_global.
//
// usage: node touch_test.mjs --site DIR [--chromium PATH]
// Exits 0 on success, 1 on failure, 77 (skipped) only where Chromium cannot start.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync, mkdirSync } from 'node:fs';
import { extname, join, normalize, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const SKIP = 77;
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = option('--site', null);
const chromiumPath = option('--chromium', '/usr/bin/chromium');
// Screenshots of the steps land here, and one of the screen a failure left.
const output = option('--output', null);

class Failure extends Error {}
// Before the browser runs, a failure ends the test at once; after, it unwinds to close it.
let running = false;
function fail(message) {
  if (running) throw new Failure(message);
  console.error('FAIL: ' + message);
  process.exit(1);
}

if (!site || !existsSync(join(site, 'index.html')))
  fail(`no browser build at ${site} (./scripts/web makes it)`);

const here = dirname(fileURLToPath(import.meta.url));
let chromium;
try {
  ({ chromium } = createRequire(join(here, 'package.json'))('playwright-core'));
} catch (e) {
  fail(`playwright-core is not installed in ${here} (./scripts/deps.sh test installs it): ${e.message}`);
}

// --- a static server on the loopback -------------------------------------------------------

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
};
// A step that never returns (a page whose main thread is stuck, a browser that does not
// close) fails here with a message, well before the suite's own time limit.
setTimeout(() => {
  console.error('FAIL: the browser test did not finish in 240 s');
  console.log('0 passed, 1 failed');
  process.exit(1);
}, 240000).unref();

const server = createServer(async (req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  const file = normalize(join(site, path === '/' ? 'index.html' : path));
  if (!file.startsWith(normalize(site))) {
    res.writeHead(403).end();
    return;
  }
  try {
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/?trace_rooms=1`;

// --- the browser ---------------------------------------------------------------------------

let browser;
try {
  if (!existsSync(chromiumPath)) throw new Error(`${chromiumPath} does not exist`);
  browser = await chromium.launch({
    executablePath: chromiumPath,
    // Root needs no sandbox here; WebGL runs on the CPU without a GPU.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    timeout: 60000,
  });
} catch (e) {
  console.log(`SKIP: Chromium cannot start here: ${e.message.split('\n')[0]}`);
  server.close();
  process.exit(SKIP);
}

const portrait = { width: 390, height: 844 };
const landscape = { width: 844, height: 390 };
const context = await browser.newContext({
  viewport: portrait,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
});
const page = await context.newPage();
const cdp = await context.newCDPSession(page);

let rooms = [];
const log = [];
page.on('console', (m) => {
  const text = m.text();
  log.push(text);
  const match = /^crystal: room (\S+)$/.exec(text);
  if (match) rooms.push(match[1]);
});
page.on('pageerror', (e) => log.push('page error: ' + e.message));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(ok, timeout, what) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await ok()) return;
    await sleep(25);
  }
  if (await ok()) return;
  fail(`${what}; the page said:\n  ${log.slice(-30).join('\n  ')}`);
}
const last = () => rooms[rooms.length - 1];
const waitForRoom = (room, timeout) =>
  until(() => last() === room, timeout, `the game never entered ${room} (rooms: ${rooms.join(' ')})`);
// Looks into the page as no gesture (Playwright's own evaluate counts as one, and would let
// the audio out by itself).
async function look(expression) {
  const r = await cdp.send('Runtime.evaluate', {
    expression,
    returnByValue: true,
    awaitPromise: true,
    userGesture: false,
  });
  if (r.exceptionDetails) throw new Failure(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.unserializableValue ? Number(r.result.unserializableValue) : r.result.value;
}
const global = (name) => look(`Module.ccall('crystal_global', 'number', ['string'], [${JSON.stringify(name)}])`);

// Field coordinates (1280x720, letterboxed in the canvas) to page coordinates.
async function toPage(x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const scale = Math.min(r.width / 1280, r.height / 720);
  return {
    x: r.left + (r.width - 1280 * scale) / 2 + x * scale,
    y: r.top + (r.height - 720 * scale) / 2 + y * scale,
  };
}
async function touchAt(type, p) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4 }],
  });
}
async function tap(x, y) {
  const p = await toPage(x, y);
  await touchAt('touchStart', p);
  await sleep(40);
  await touchAt('touchEnd', p);
}
// The four touches are sent on without waiting for the page to take each: a busy page takes
// them late, but closer together, never further apart than a finger made them.
async function doubleTap(x, y) {
  const p = await toPage(x, y);
  const sent = [];
  for (const [type, pause] of [['touchStart', 30], ['touchEnd', 60], ['touchStart', 30], ['touchEnd', 0]]) {
    sent.push(touchAt(type, p));
    await sleep(pause);
  }
  await Promise.all(sent);
}
// Taps until the game enters room (a tap may come before the screen listens).
async function tapInto(x, y, room, timeout, patience = 1000) {
  const before = rooms.length;
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    await tap(x, y);
    const waitEnd = Date.now() + patience;
    while (Date.now() < waitEnd && !(rooms.length > before && last() === room)) await sleep(25);
    if (rooms.length > before && last() === room) return;
  }
  fail(`tapping (${x}, ${y}) never led into ${room} (rooms: ${rooms.join(' ')})`);
}
// One finger stroke from (x, y) by (dx, dy) in steps, as a finger moves; the finger lifts
// early once stop() holds.
async function stroke(x, y, dx, dy, steps = 20, stop = () => false) {
  const from = await toPage(x, y);
  const to = await toPage(x + dx, y + dy);
  const at = (f) => ({ x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f });
  await touchAt('touchStart', from);
  await sleep(120);
  let i = 1;
  for (; i <= steps && !stop(); ++i) {
    await touchAt('touchMove', at(i / steps));
    await sleep(30);
  }
  if (i > steps) await sleep(120);
  await touchAt('touchEnd', at((i - 1) / steps));
}
const canvasSize = () =>
  page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
async function shot(name) {
  if (!output) return;
  mkdirSync(output, { recursive: true });
  await page.screenshot({ path: join(output, name + '.png') }).catch(() => {});
}
const saveFile = '/libsdl/crystalroad/crystal-road/fx_fending.dll';

// Frame cost: the time the browser spends in each call of the game's loop.
async function measureFrames() {
  await page.evaluate(() => {
    window.crystalFrames = [];
    window.crystalFrameStarts = [];
    let start = 0;
    Module.preMainLoop = () => {
      start = performance.now();
      window.crystalFrameStarts.push(start);
    };
    Module.postMainLoop = () => window.crystalFrames.push(performance.now() - start);
  });
}

running = true;
let failed = false;
try {
  // First visit: the progress starts empty; a save with the 猛男 skin bought is put in the
  // browser's storage the way the game's own saves get there.
  let started = Date.now();
  await page.goto(url);
  await waitForRoom('room_loading', 30000);
  console.log(`first screen after ${Date.now() - started} ms`);
  const owned = await global('mengnan');
  if (owned !== 0) fail(`a fresh browser reads mengnan=${owned}`);
  await page.evaluate(async (file) => {
    Module.FS.writeFile(file + '.tmp', '[skinsn]\nmengnan=1\n');
    Module.FS.rename(file + '.tmp', file);
    await Module.crystalSynced();
  }, saveFile);

  // Second visit, held upright: the canvas fills the page at the screen's pixel density.
  rooms = [];
  await page.reload();
  await waitForRoom('room_loading', 30000);
  if ((await global('mengnan')) !== 1) fail('the save written before the reload was not loaded');
  const [pw, ph] = await canvasSize();
  if (pw !== portrait.width * 3 || ph !== portrait.height * 3)
    fail(`upright, the canvas is ${pw}x${ph}, not the screen's ${portrait.width * 3}x${portrait.height * 3}`);
  await shot('portrait');
  // Turned on its side, the canvas follows.
  await page.setViewportSize(landscape);
  await until(async () => {
    const [w, h] = await canvasSize();
    return w === landscape.width * 3 && h === landscape.height * 3;
  }, 5000, `turned, the canvas stayed ${await canvasSize()}`);

  // Splash, title, main menu (its map button 关卡), the level select's tutorial card.
  await tapInto(640, 560, 'room_titleroom', 15000);
  // Phones keep the audio shut until a touch that counts as a gesture (a touchend, not the
  // touchstart SDL listens to once); this Chromium lets it out at once, so it is shut here
  // by hand, and the next tap must open it.
  const audio = () => look('Module.SDL2.audioContext.state');
  await look('Module.SDL2.audioContext.suspend()');
  if ((await audio()) !== 'suspended') fail(`the audio would not stop: ${await audio()}`);
  await tapInto(640, 560, 'room_choose_choose', 10000);
  await until(async () => (await audio()) === 'running', 5000, `after a tap the audio is ${await audio()}`);
  await tapInto(640, 338, 'room_choose', 10000);
  await tapInto(640, 420, 'room_level_beginning_1', 40000, 12000);
  await measureFrames();

  // The skin picker: three steps right to 猛男, then normal mode.
  for (let i = 0; i < 20 && (await global('skins_choose')) < 3; ++i) {
    await tap(1060, 318);
    await sleep(300);
  }
  if ((await global('skins_choose')) !== 3) fail('the picker never reached 猛男');
  // Normal mode starts the room: the crystal comes, and its drag tracker takes the pointer.
  await until(async () => {
    await tap(790, 622);
    await sleep(500);
    return (await global('x')) !== 0;
  }, 5000, 'normal mode did not start the room');

  // A double tap is the right button: 猛男 shrinks, once.
  await until(async () => {
    await doubleTap(900, 500);
    await sleep(300);
    return (await global('jn_mengnan')) === 1;
  }, 8000, 'a double tap did not use the skill');
  await shot('skill');

  // Up the road in strokes to the continue button; the finger lifts as the next room comes.
  const deaths = await global('death');
  const before = rooms.length;
  const arrived = () => rooms.length > before;
  for (let i = 0; i < 8 && !arrived(); ++i) {
    await stroke(600, 600, 10, -300, 20, arrived);
    await sleep(400);
  }
  if (last() !== 'room_level_beginning_2')
    fail(`the crystal did not reach the next room (rooms: ${rooms.join(' ')})`);

  const { frames, starts } = await page.evaluate(() => ({
    frames: window.crystalFrames.slice(),
    starts: window.crystalFrameStarts.slice(),
  }));
  frames.sort((a, b) => a - b);
  const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
  const pace = (starts[starts.length - 1] - starts[0]) / (starts.length - 1);
  console.log(
    `frame cost over ${frames.length} frames: mean ${mean.toFixed(2)} ms, ` +
      `median ${frames[frames.length >> 1].toFixed(2)} ms, ` +
      `95th percentile ${frames[Math.floor(frames.length * 0.95)].toFixed(2)} ms; ` +
      `a frame every ${pace.toFixed(1)} ms`,
  );
  // The loop runs at the game's 30 Hz, give or take a busy machine's delays.
  if (pace < 30 || pace > 45) fail(`the frames came every ${pace.toFixed(1)} ms, not every 33`);

  if ((await global('death')) !== deaths) fail('the crystal broke on its way up the first room');
  await sleep(300);
  await shot('next_room');

  // Off the road in the next room: the death is counted and saved at once.
  await until(async () => {
    await stroke(640, 200, 500, 300, 10);
    await sleep(300);
    return (await global('death')) === deaths + 1;
  }, 10000, 'leaving the road did not break the crystal');
  await page.evaluate(() => Module.crystalSynced());

  // After a reload the progress is still there.
  rooms = [];
  await page.reload();
  await waitForRoom('room_loading', 30000);
  const kept = { death: await global('death'), mengnan: await global('mengnan') };
  if (kept.death !== deaths + 1 || kept.mengnan !== 1)
    fail(`after the reload the game read death=${kept.death} mengnan=${kept.mengnan}`);
  const text = await page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), saveFile);
  if (!/\[death\][^[]*death\s*=\s*1/.test(text)) fail(`the saved file reads:\n${text}`);
  await tapInto(640, 560, 'room_titleroom', 15000);
  await page.evaluate(() => {
    window.crystalFrameCount = 0;
    Module.postMainLoop = () => ++window.crystalFrameCount;
  });
  const frameCount = () => look('window.crystalFrameCount');
  // Waits until no frame has run for half a second.
  async function framesStop(what) {
    let seen = await frameCount();
    let still = 0;
    await until(async () => {
      await sleep(100);
      const now = await frameCount();
      still = now === seen ? still + 1 : 0;
      seen = now;
      return still >= 5;
    }, 10000, what);
  }

  // Put away (the page told it is hidden, as a phone's browser does), the game stands still,
  // silent, and saves as if its window were closed; shown again, it plays on.
  const savedAt = () => look(`Module.FS.stat(${JSON.stringify(saveFile)}).mtime.getTime()`);
  const before_hiding = await savedAt();
  await sleep(20);
  const setHidden = (hidden) =>
    look(`(() => {
      for (const [name, value] of [['hidden', ${hidden}], ['visibilityState', ${hidden} ? 'hidden' : 'visible']])
        Object.defineProperty(document, name, { configurable: true, get: () => value });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
  await setHidden(true);
  await framesStop('a hidden page went on running frames');
  if ((await audio()) !== 'suspended') fail(`a hidden page's audio is ${await audio()}`);
  if ((await savedAt()) <= before_hiding) fail('putting the page away saved nothing');
  const hiddenAt = await frameCount();
  await setHidden(false);
  await until(async () => (await frameCount()) > hiddenAt + 10, 5000, 'shown again, the game stood still');
  await until(async () => (await audio()) === 'running', 5000, `shown again, the audio is ${await audio()}`);

  // The back gesture asks whether to leave, in the game's own dialog: the frames wait for
  // the answer. 否 plays on; 是 saves and ends the game, and the page says so.
  async function asked() {
    await page.evaluate(() => history.back());
    await framesStop('the back gesture asked nothing: the frames went on');
  }
  await asked();
  await shot('question');
  const waiting = await frameCount();
  await tap(760, 450);
  await until(async () => (await frameCount()) > waiting + 10, 5000, '否 did not let the game go on');
  if (last() !== 'room_titleroom') fail(`after 否 the game is in ${last()}`);
  await asked();
  await tap(520, 450);
  await until(() => page.evaluate(() => !document.getElementById('left').hidden), 10000,
    '是 did not end the game');
  await shot('left');
  const errors = log.filter((l) => l.startsWith('page error'));
  if (errors.length) fail(errors.join('\n'));
} catch (e) {
  failed = true;
  console.error('FAIL: ' + (e instanceof Failure ? e.message : e.stack));
  await shot('failure');
} finally {
  await browser.close();
  server.close();
}
console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
process.exit(failed ? 1 : 0);
