// The browser build in Debian's Chromium on a phone-sized touch screen, driven with real touch
// events (the DevTools protocol's, as a finger makes them). The first visit comes over an
// emulated phone network (1.5 Mbps, 150 ms) and must reach the title within 25 s, its music
// fetched only as it is played. Then: the page turns from portrait to landscape, a tap leaves
// the splash, the title and the main menu, the tutorial's card starts the level, the skin
// picker takes 猛男, a double tap uses its skill, a nudge and a quick grab after it drag the
// crystal as any drag does, the crystal is dragged up the first room's road into the next room,
// where the back gesture asks whether to leave (否 plays on), and off the road there; after a
// reload the progress is there: the skin bought before and the death just died. A hundred
// seconds of the page's clock (run fast) keep the game's frames within one of real time. Put
// away, the page stands still and saves; with the network off the page starts from its
// service worker's copy; the back gesture asks whether to leave: 否 plays on, 是 ends the
// game. Apart, in a page without the worker: downloads cut short say so and 重试 fetches
// them again.
//
// The game names each room it enters on the console (?trace_rooms=1), and the test waits for
// those lines, not for pixels; values are read through the page's crystal_global.
//
// usage: node touch_test.mjs --site DIR [--chromium PATH]
// Exits 0 on success, 1 on failure, 77 (skipped) only where Chromium cannot start.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync, mkdirSync } from 'node:fs';
import { createHash } from 'node:crypto';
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
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.webmanifest': 'application/manifest+json',
};
// A step that never returns (a page whose main thread is stuck, a browser that does not
// close) fails here with a message, well before the suite's own time limit.
setTimeout(() => {
  console.error('FAIL: the browser test did not finish in 240 s');
  console.log('0 passed, 1 failed');
  process.exit(1);
}, 280000).unref();

// As a web server does (web/serve.py): the gzip copy where there is one, and a check with the
// server before the browser uses its own copy. It counts the bytes it sends of each file, and
// cuts the connection halfway through the files named in `cut`, once each.
const sent = new Map();
const cut = new Set();
// Set, the worker is served as a new build's would be: with this version.
let workerVersion = null;
const bytesSent = () => [...sent.values()].reduce((a, b) => a + b, 0);
const server = createServer(async (req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  const name = path === '/' ? 'index.html' : path.slice(1);
  const file = normalize(join(site, name));
  if (!file.startsWith(normalize(site))) {
    res.writeHead(403).end();
    return;
  }
  try {
    const newWorker = name === 'sw.js' && workerVersion;
    const gzip = !newWorker && /\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(file + '.gz');
    let body = await readFile(gzip ? file + '.gz' : file);
    if (newWorker) body = Buffer.from(body.toString().replace(/crystal-[0-9a-f]{16}/, `crystal-${workerVersion}`));
    const etag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (gzip) headers['Content-Encoding'] = 'gzip';
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Length': body.length });
    if (cut.delete(name)) {
      // As a dropped mobile connection: reset, not closed.
      res.write(body.subarray(0, body.length >> 1), () => res.socket.resetAndDestroy());
      sent.set(name, (sent.get(name) || 0) + (body.length >> 1));
      return;
    }
    sent.set(name, (sent.get(name) || 0) + body.length);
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
const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const context = await browser.newContext({ ...phone, viewport: portrait });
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

// The game's frames so far (the page's own count) and the page's clock, read at one moment.
const clock = () => look('[Module._crystal_web_frames(), performance.now()]');
const frameCount = async () => (await clock())[0];
// How far the game's clock is from the page's between two readings of a 30 Hz room, in ms.
const drift = ([f0, t0], [f1, t1]) => (f1 - f0) * (1000 / 30) - (t1 - t0);

// Frame cost: the time the browser spends in each call of the game's loop that runs a frame
// (the loop is called at every display frame, and most of those at 30 Hz run none).
async function measureFrames() {
  await page.evaluate(() => {
    window.crystalFrames = [];
    window.crystalFrameStarts = [];
    let start = 0;
    let before = 0;
    Module.preMainLoop = () => {
      start = performance.now();
      before = Module._crystal_web_frames();
    };
    Module.postMainLoop = () => {
      if (Module._crystal_web_frames() === before) return;
      window.crystalFrames.push(performance.now() - start);
      window.crystalFrameStarts.push(start);
    };
  });
  return clock();
}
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
// The back gesture asks whether to leave, in the game's own dialog: the frames wait for the
// answer.
async function asked() {
  await page.evaluate(() => history.back());
  await framesStop('the back gesture asked nothing: the frames went on');
}
const fileThere = (path) => look(`Module.FS.analyzePath(${JSON.stringify(path)}).exists`);

running = true;
let failed = false;
try {
  // First visit, over a phone's network: the title within 25 s, having fetched the program,
  // the data and no music but the title's own.
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 150,
    downloadThroughput: 1.5e6 / 8,
    uploadThroughput: 0.75e6 / 8,
  });
  // What has arrived: the bytes of each download done, as they came over the network.
  const downloaded = new Map();
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, new URL(e.response.url).pathname.slice(1)));
  cdp.on('Network.loadingFinished', (e) => {
    const name = urls.get(e.requestId) || 'the page';
    downloaded.set(name, (downloaded.get(name) || 0) + e.encodedDataLength);
  });
  const bytesArrived = () => [...downloaded.values()].reduce((a, b) => a + b, 0);
  let started = Date.now();
  await page.goto(url);
  await waitForRoom('room_loading', 30000);
  const firstScreen = Date.now() - started;
  await tapInto(640, 560, 'room_titleroom', 30000);
  const title = { ms: Date.now() - started, bytes: bytesArrived() };
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  const list = () => [...downloaded].map(([n, b]) => `${n || 'index'} ${mb(b)}`).join(', ');
  const beforeTitle = list();
  await until(() => fileThere('/audio/m_titleroom.ogg'), 30000, 'the title music never arrived');
  const titleMusic = { ms: Date.now() - started, bytes: bytesArrived() };
  console.log(
    `at 1.5 Mbps, 150 ms: first screen after ${firstScreen} ms; the title after ${title.ms} ms, ` +
      `${mb(title.bytes)} arrived (${beforeTitle}); its music there after ${titleMusic.ms} ms, ` +
      `${mb(titleMusic.bytes)} arrived in all`,
  );
  if (title.ms > 25000) fail(`at 1.5 Mbps the title took ${title.ms} ms`);
  const music = [...sent.keys()].filter((n) => n.startsWith('audio/'));
  if (music.join() !== 'audio/m_titleroom.ogg') fail(`the title fetched the music ${music.join(', ')}`);
  if (await fileThere('/audio/m_beginning.ogg')) fail('the tutorial\'s music came with the data');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 0,
    downloadThroughput: -1,
    uploadThroughput: -1,
  });

  // The page is an installable app, whose worker keeps it for starting offline.
  await look('navigator.serviceWorker.ready.then(() => true)');
  // (The test's own browser context is a private one, which Chromium names as its one reason;
  // a page that lacked anything of its own would be named for that.)
  const installabilityErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors.filter(
    (e) => e.errorId !== 'in-incognito',
  );
  if (installabilityErrors.length)
    fail(`Chromium finds the page not installable: ${JSON.stringify(installabilityErrors)}`);

  // The progress starts empty; a save with the 猛男 skin bought is put in the browser's
  // storage the way the game's own saves get there.
  const owned = await global('mengnan');
  if (owned !== 0) fail(`a fresh browser reads mengnan=${owned}`);
  await page.evaluate(async (file) => {
    Module.FS.writeFile(file + '.tmp', '[skinsn]\nmengnan=1\n');
    Module.FS.rename(file + '.tmp', file);
    await Module.crystalSynced();
  }, saveFile);

  // Second visit, held upright: the canvas fills the page at the screen's pixel density.
  rooms = [];
  await page.reload().catch((e) => fail("second visit: " + e.message));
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
  started = Date.now();
  await tapInto(640, 420, 'room_level_beginning_1', 40000, 12000);
  console.log(`the tutorial's first room ${Date.now() - started} ms after its card`);
  const clockInLevel = await measureFrames();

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

  // A nudge up the road, and a quick grab right after it that drags on: the second touch is
  // a drag, not the second tap of a double tap, and carries the crystal all the way.
  {
    const nudge = await toPage(600, 600);
    const grab = await toPage(605, 605);
    await touchAt('touchStart', nudge);
    await sleep(40);
    await touchAt('touchMove', { x: nudge.x, y: nudge.y - 5 });
    await sleep(40);
    await touchAt('touchEnd', { x: nudge.x, y: nudge.y - 5 });
    await sleep(80);
    await touchAt('touchStart', grab);
    await sleep(70);
    const to = await toPage(605, 545);
    for (let i = 1; i <= 6; ++i) {
      await touchAt('touchMove', { x: grab.x, y: grab.y + ((to.y - grab.y) * i) / 6 });
      await sleep(30);
    }
    await sleep(150);
    const carried = await global('y_chazhi');
    await touchAt('touchEnd', to);
    // (Touches land on whole page pixels, nearly two field pixels here.)
    if (Math.abs(carried + 60) > 4) fail(`a quick grab after a nudge carried the crystal ${carried} px, not -60`);
    if ((await global('jn_mengnan')) !== 1) fail('a nudge and a grab used the skill');
  }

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
  // Frames shown for other than two display frames of 60 Hz.
  const uneven = starts.slice(1).filter((t, i) => Math.abs(t - starts[i] - 1000 / 30) > 1000 / 120).length;
  const clockNow = await clock();
  console.log(
    `frame cost over ${frames.length} frames: mean ${mean.toFixed(2)} ms, ` +
      `median ${frames[frames.length >> 1].toFixed(2)} ms, ` +
      `95th percentile ${frames[Math.floor(frames.length * 0.95)].toFixed(2)} ms; ` +
      `a frame every ${pace.toFixed(2)} ms, ${((100 * uneven) / (starts.length - 1)).toFixed(1)} % ` +
      `of them not two display frames after the one before; the game's clock ` +
      `${drift(clockInLevel, clockNow).toFixed(1)} ms off the page's over ` +
      `${((clockNow[1] - clockInLevel[1]) / 1000).toFixed(1)} s`,
  );
  // The loop runs at the game's 30 Hz, give or take a busy machine's delays.
  if (pace < 30 || pace > 45) fail(`the frames came every ${pace.toFixed(1)} ms, not every 33`);

  if ((await global('death')) !== deaths) fail('the crystal broke on its way up the first room');
  await sleep(300);
  await shot('next_room');

  // In a level too, the back gesture asks whether to leave; 否 plays on in the same room.
  await asked();
  await shot('question_in_level');
  {
    const waiting = await frameCount();
    await tap(760, 450);
    await until(async () => (await frameCount()) > waiting + 10, 5000, '否 did not let the level go on');
    if (last() !== 'room_level_beginning_2') fail(`after 否 the game is in ${last()}`);
  }

  // The browser takes the WebGL context away and gives it back: the page says so meanwhile,
  // and without a reload the game draws again, and takes the touches that follow.
  await look(`(() => {
    const canvas = document.getElementById('canvas');
    window.crystalLose = (canvas.getContext('webgl2') || canvas.getContext('webgl')).getExtension('WEBGL_lose_context');
    window.crystalLose.loseContext();
  })()`);
  const statusShown = () => look(`!document.getElementById('status').hidden`);
  await until(statusShown, 5000, 'a lost context was not reported');
  await shot('context_lost');
  await look('window.crystalLose.restoreContext()');
  await until(async () => !(await statusShown()), 5000, 'the page still reports the context lost');
  {
    const restoredAt = await frameCount();
    await until(async () => (await frameCount()) > restoredAt + 10, 5000, 'after the context came back the game stood still');
  }
  await shot('context_restored');

  // Off the road in the next room: the death is counted and saved at once.
  await until(async () => {
    await stroke(640, 200, 500, 300, 10);
    await sleep(300);
    return (await global('death')) === deaths + 1;
  }, 10000, 'leaving the road did not break the crystal');
  await page.evaluate(() => Module.crystalSynced());

  // After a reload the progress is still there.
  rooms = [];
  await page.reload().catch((e) => fail("after the death: " + e.message));
  await waitForRoom('room_loading', 30000);
  const kept = { death: await global('death'), mengnan: await global('mengnan') };
  if (kept.death !== deaths + 1 || kept.mengnan !== 1)
    fail(`after the reload the game read death=${kept.death} mengnan=${kept.mengnan}`);
  const text = await page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), saveFile);
  if (!/\[death\][^[]*death\s*=\s*1/.test(text)) fail(`the saved file reads:\n${text}`);
  await tapInto(640, 560, 'room_titleroom', 15000);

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

  // Started with the network off, the page comes from the worker's copy, the title's music
  // with it.
  await context.setOffline(true);
  rooms = [];
  await page.reload().catch((e) => fail("offline: " + e.message));
  await waitForRoom('room_loading', 30000);
  await tapInto(640, 560, 'room_titleroom', 15000);
  await until(() => fileThere('/audio/m_titleroom.ogg'), 10000, 'offline, the title music is not there');
  await shot('offline_title');
  await context.setOffline(false);

  // A new build: its worker takes over, and the copy the old one kept goes whole.
  const keptCaches = await look('caches.keys()');
  if (keptCaches.length !== 1 || !/^crystal-[0-9a-f]{16}$/.test(keptCaches[0]))
    fail(`the worker keeps the caches ${keptCaches}`);
  workerVersion = '0123456789abcdef';
  await look('navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true)');
  await until(async () => (await look('caches.keys()')).join() === `crystal-${workerVersion}`, 15000,
    `after a new build the caches are ${await look('caches.keys()')}`);

  // 否 plays on; 是 saves and ends the game, and the page says so.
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

  // Apart, without the worker's copy: the data package cut off halfway says so, and 重试
  // fetches it again; so does a track of music, while the game plays on.
  const bare = await browser.newContext({ ...phone, viewport: landscape, serviceWorkers: 'block' });
  const cutPage = await bare.newPage();
  const cutLog = [];
  cutPage.on('console', (m) => cutLog.push(m.text()));
  const seen = (text) => cutPage.evaluate((t) => document.body.innerText.includes(t), text);
  cut.add('crystal.data');
  cut.add('audio/m_titleroom.ogg');
  await cutPage.goto(url);
  await until(() => seen('下载中断，请检查网络后重试。'), 10000, `a cut download was not reported:\n  ${cutLog.join('\n  ')}`);
  if (output) await cutPage.screenshot({ path: join(output, 'cut_download.png') });
  await cutPage.locator('#retry').tap();
  await until(() => cutLog.includes('crystal: room room_loading'), 20000, `重试 did not start the game:\n  ${cutLog.join('\n  ')}`);
  await until(() => cutPage.evaluate(() => !document.getElementById('music').hidden), 10000,
    'a cut track of music was not reported');
  if (output) await cutPage.screenshot({ path: join(output, 'cut_music.png') });
  await cutPage.locator('#music-retry').tap();
  await until(() => cutPage.evaluate(() => Module.FS.analyzePath('/audio/m_titleroom.ogg').exists), 10000,
    '重试 did not bring the title music');
  // In this page, a hundred seconds of its clock, run fast: the page's clock and its display frames
  // (60 Hz, each a little off its time) are the test's for a while, and the game's frames
  // must keep within one of that clock. The page is left alone afterwards.
  const [f0, t0, f1, t1] = await cutPage.evaluate(`(async () => {
    const realNow = performance.now.bind(performance);
    const realFrame = window.requestAnimationFrame.bind(window);
    let now = realNow();
    let waiting = [];
    performance.now = () => now;
    window.requestAnimationFrame = (f) => waiting.push(f);
    // The loop's next call asks for its display frame here.
    while (!waiting.length) await new Promise((r) => setTimeout(r, 5));
    const start = now;
    let i = 0;
    const run = (ms) => {
      for (const end = now + ms; now < end; ) {
        ++i;
        now = start + (i * 1000) / 60 + 1.5 * Math.sin(i * 2.4);
        const due = waiting;
        waiting = [];
        due.forEach((f) => f(now));
      }
    };
    run(1000);
    const before = [Module._crystal_web_frames(), now];
    run(100000);
    const after = [Module._crystal_web_frames(), now];
    const offset = now - realNow();
    performance.now = () => realNow() + offset;
    window.requestAnimationFrame = realFrame;
    waiting.forEach((f) => realFrame(f));
    return [...before, ...after];
  })()`);
  const off = drift([f0, t0], [f1, t1]);
  console.log(`over ${((t1 - t0) / 1000).toFixed(1)} s of the page's clock ${f1 - f0} frames: ${off.toFixed(1)} ms off`);
  if (Math.abs(off) >= 1000 / 30) fail(`over 100 s the game's clock went ${off.toFixed(1)} ms off`);

  await bare.close();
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
