// Drives the web build (build-web/) in the system's chromium: a static server on 127.0.0.1,
// the page's console as the game's log, real touch and mouse input at the points where the
// game draws its objects, and frames read back from the game's own screenshots (F12 or a
// script's `screenshot`).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {before, after} from 'node:test';
import puppeteer from 'puppeteer-core';
import {siteHandler} from '../../scripts/web.d/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');
export const buildDir = process.env.WEB_BUILD_DIR || path.join(repoRoot, 'build-web');
export const galleryDir = path.join(buildDir, 'tests');

export const siteDir = path.join(buildDir, 'site');
export const testPage = path.join(buildDir, 'testing/test.html');

// The site as scripts/web --serve serves it (compressed, with its cache lifetimes), the test
// page at /test.html, this folder's scripts at /scripts/ and the desktop journeys' at
// /journeys/.
export function startServer({root = siteDir} = {}) {
  const server = http.createServer(siteHandler(root, {
    '/test.html': testPage,
    '/scripts/': path.join(here, 'scripts'),
    '/journeys/': path.join(repoRoot, 'tests/journeys/scripts'),
  }));
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({server, origin: `http://127.0.0.1:${server.address().port}`});
    });
  });
}

// Stops a server of startServer's at once, open connections and all (a browser keeps them
// alive, and one left open keeps the test process from ending).
export function stopServer(server) {
  if (!server.listening) return;
  server.closeAllConnections();
  server.close();
}

// A server of the site and a browser shared by a test file's tests: `{origin, browser}` once its
// tests run, ended after the last.
export function siteAndBrowser() {
  const shared = {};
  before(async () => {
    Object.assign(shared, await startServer());
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    if (shared.server) stopServer(shared.server);
  });
  return shared;
}

// `userDataDir`: a profile that outlives the browser (a test that kills it and starts again).
export function launchBrowser({userDataDir} = {}) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // Sound only after the player's first gesture, as browsers have it by default.
      '--autoplay-policy=document-user-activation-required',
      // Nothing leaves this machine: names other than the test server's do not resolve.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
}

// How long a test waits for what the game should do before it calls it a failure. A machine
// loaded many times over draws a few frames a second, and the game's clock (at most 0.1 s a
// frame) runs slower than the wall's: waits are long, and only a failure waits them out.
export const PATIENCE_MS = 120000;

export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const DESKTOP = {width: 1280, height: 800, deviceScaleFactor: 1};

// Keeps the page's clock (milliseconds since the navigation began) at the game's first-frame
// line, for the time to the first frame, and at each scene's arrival ("Scene: NAME"), and the
// intervals between the browser's animation frames, for the frames around a scene's arrival.
function noteFirstFrame() {
  window.sceneAt = {};
  for (const level of ['log', 'info', 'warn', 'error']) {
    const write = console[level];
    console[level] = function (...args) {
      const text = String(args[0]);
      if (window.firstFrameAt === undefined && text.includes('First frame drawn')) {
        window.firstFrameAt = performance.now();
      }
      const scene = text.match(/Scene: (\w+)/);
      if (scene) window.sceneAt[scene[1]] = performance.now();
      return write.apply(this, args);
    };
  }
  window.frameIntervals = [];  // [time, milliseconds since the frame before]
  let last;
  const tick = (now) => {
    if (last !== undefined) window.frameIntervals.push([now, now - last]);
    last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// One page of the game with its log. A fresh browser context each: its own IndexedDB. `page`
// is the test page, which takes a scripted run's options from its URL, or the player's.
export class GamePage {
  static async open(browser, origin, viewport, {name, query = '', before, page: file = 'test.html', context: shared} = {}) {
    const context = shared || await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    const game = new GamePage(context, page, origin, name);
    game.file = file;
    game.ownsContext = !shared;
    await page.evaluateOnNewDocument(noteFirstFrame);
    if (before) await before(page);
    await game.load(query);
    return game;
  }

  // Opens a page of the game, plays `fn(game)` on it, and closes it, whatever happens.
  static async with(browser, origin, viewport, options, fn) {
    const game = await GamePage.open(browser, origin, viewport, options);
    try {
      return await fn(game);
    } finally {
      await game.close();
    }
  }

  constructor(context, page, origin, name) {
    this.context = context;
    this.page = page;
    this.origin = origin;
    this.name = name;
    this.lines = [];
    this.errors = [];
    this.dir = path.join(galleryDir, name);
    fs.rmSync(this.dir, {recursive: true, force: true});
    fs.mkdirSync(this.dir, {recursive: true});
    page.on('console', (m) => this.lines.push(m.text()));
    page.on('pageerror', (e) => this.errors.push(e.message));
  }

  async load(query) {
    this.lines = [];
    this.query = query;
    await this.page.goto(`${this.origin}/${this.file}${query ? '?' + query : ''}`);
  }

  async reload() {
    await this.settled();
    this.lines = [];
    await this.page.reload();
  }

  log() {
    return this.lines.join('\n');
  }
  logged(text) {
    return this.lines.some((l) => l.includes(text));
  }

  // Waits for a log line containing `text` (after `from` lines); returns the line.
  async waitFor(text, {timeout = PATIENCE_MS, from = 0} = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const line = this.lines.slice(from).find((l) => l.includes(text));
      if (line) return line;
      if (this.errors.length) throw new Error(`page error: ${this.errors.join('; ')}\n${this.log()}`);
      if (Date.now() > end) throw new Error(`no log line "${text}" within ${timeout} ms:\n${this.log()}`);
      await sleep(50);
    }
  }

  // The longest interval between two animation frames from `before` ms ahead of the last arrival
  // of `scene` (its transition, when its art is made) to `after` ms past it, once that has passed.
  async longestFrameAround(scene, {before = 1500, after = 2000} = {}) {
    await this.waitFor(`Scene: ${scene}`);
    await sleep(after + 100);
    return this.read(
        ([name, ahead, past]) => {
          const at = window.sceneAt[name];
          let longest = 0;
          for (const [time, interval] of window.frameIntervals)
            if (time >= at - ahead && time <= at + past) longest = Math.max(longest, interval);
          return longest;
        },
        [scene, before, after]);
  }

  // Game time, from the page's clock: frames run as the browser paints them.
  async pause(ms) {
    await sleep(ms);
  }

  // Runs `fn(...args)` in the page as the page's own code would. (Puppeteer's evaluate counts
  // as a user's gesture, which would let sound start before the player has touched anything.)
  async read(fn, ...args) {
    const {result, exceptionDetails} = await (await this.session()).send('Runtime.evaluate', {
      expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) {
      throw new Error(`in the page: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    }
    return result.value;
  }

  // The network off (or on again) for the page: navigator.onLine follows. (Both DevTools
  // sessions must say so: after a reload the page takes the second session's word.)
  async setOffline(offline) {
    await this.page.setOfflineMode(offline);
    await (await this.session()).send('Network.emulateNetworkConditions',
      {offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  }

  async session() {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    return this.cdp;
  }

  // Where the game draws the active object at `path` (a script's `@Path`): its box and centre in
  // top-left pixels of the logical screen, and that screen's size; null when it is not there.
  async find(path) {
    return this.read((p) => JSON.parse(Module.ccall('GameLocate', 'string', ['string'], [p])), path);
  }

  async locate(path) {
    const box = await this.find(path);
    if (!box) throw new Error(`no active object ${path} on the screen:\n${this.log()}`);
    return box;
  }

  // A target as scripts write one: 'Path' is the object's centre, 'Path:DX,DY' a point that
  // many logical pixels right of and below it. Returns the CSS pixel of the page.
  async pointOf(target) {
    const [, path, dx = 0, dy = 0] = target.match(/^([^:]+)(?::(-?[\d.]+),(-?[\d.]+))?$/);
    const box = await this.locate(path);
    return this.toPage(box.centreX + Number(dx), box.centreY + Number(dy), box);
  }

  // The CSS pixel where a point of the logical screen (`screen`'s size) is drawn; the mapping
  // keeps the aspect, centred, so it also holds for a screen that does not fill the canvas.
  async toPage(x, y, {screenWidth: w, screenHeight: h}) {
    return this.read((x, y, w, h) => {
      const r = Module.canvas.getBoundingClientRect();
      const s = Math.min(r.width / w, r.height / h);
      return [r.left + (r.width - w * s) / 2 + x * s, r.top + (r.height - h * s) / 2 + y * s];
    }, x, y, w, h);
  }

  // Touches through the DevTools protocol as a touch screen sends them: a release lists no
  // points.
  async touch(type, points) {
    await (await this.session()).send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y]) => ({x: Math.round(x), y: Math.round(y), id: 1})),
    });
  }

  async touchTap(target) {
    const p = await this.pointOf(target);
    await this.touch('touchStart', [p]);
    await sleep(80);
    await this.touch('touchEnd', []);
  }

  async click(target) {
    const [px, py] = await this.pointOf(target);
    await this.page.mouse.click(px, py, {delay: 80});
  }

  async touchSwipe(from, to, ms) {
    const [a, b] = await this.pointOf(from);
    const [c, d] = await this.pointOf(to);
    await this.touch('touchStart', [[a, b]]);
    const steps = 12;
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await this.touch('touchMove', [[a + ((c - a) * i) / steps, b + ((d - b) * i) / steps]]);
    }
    await this.touch('touchEnd', []);
  }

  // Waits until the objects at `paths` are there and stop moving on the screen (an easing has
  // come to rest: frame rates differ widely between machines, so no fixed delay fits); returns
  // their boxes.
  async waitForRest(paths, {timeout = PATIENCE_MS, steady = 3} = {}) {
    const end = Date.now() + timeout;
    const where = () => Promise.all(paths.map((p) => this.find(p)));
    let last = await where(), still = 0;
    for (;;) {
      await sleep(250);
      const now = await where();
      const moved = now.some((b, i) => !b || !last[i] || Math.abs(b.centreX - last[i].centreX) > 0.5 ||
        Math.abs(b.centreY - last[i].centreY) > 0.5);
      still = moved ? 0 : still + 1;
      if (still >= steady) return now;
      if (Date.now() > end) throw new Error(`${paths} not there or still moving after ${timeout} ms:\n${this.log()}`);
      last = now;
    }
  }

  // Waits until the game's logical screen has this size (after the window changed shape).
  async waitForScreen(width, height, {timeout = PATIENCE_MS} = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const box = await this.find('Canvas');
      if (box && box.screenWidth === width && box.screenHeight === height) return;
      if (Date.now() > end) throw new Error(`the screen is not ${width} x ${height} after ${timeout} ms:\n${this.log()}`);
      await sleep(50);
    }
  }

  // Waits until the active object at `path` is there (or, with `shown` false, gone).
  async waitForObject(path, shown = true, {timeout = PATIENCE_MS} = {}) {
    const end = Date.now() + timeout;
    while (Boolean(await this.find(path)) !== shown) {
      if (Date.now() > end) throw new Error(`${path} ${shown ? 'not there' : 'still there'} after ${timeout} ms:\n${this.log()}`);
      await sleep(50);
    }
  }

  // Asks the game for a frame (F12) and returns its name once written.
  async frame(label) {
    const from = this.lines.length;
    await this.page.keyboard.press('F12');
    const line = await this.waitFor('Screenshot written: ', {from});
    const file = line.slice(line.indexOf('/shots/'));
    const name = label || path.basename(file, '.png');
    await this.savePng(file, name);
    return file;
  }

  // A frame once `region` has stopped changing (an item's flight or a highlight has ended: how
  // long those take in real time depends on the machine's load, so no fixed delay fits).
  async steadyFrame(label, region, {timeout = PATIENCE_MS, steady = 2} = {}) {
    const end = Date.now() + timeout;
    let last = await this.frame(), still = 0;
    for (;;) {
      await sleep(300);
      const now = await this.frame();
      still = (await this.changedShare(last, now, region)) < 0.001 ? still + 1 : 0;
      last = now;
      if (still >= steady) return label ? this.frame(label) : now;
      if (Date.now() > end) throw new Error(`${label}: the screen still changing after ${timeout} ms`);
    }
  }

  // A frame's bytes, to bring into the page again after a reload (putFrame).
  async takeFrame(file) {
    return this.read((f) => Array.from(FS.readFile(f)), file);
  }
  async putFrame(bytes, file) {
    await this.read((b, f) => FS.writeFile(f, new Uint8Array(b)), bytes, file);
    return file;
  }

  async savePng(file, name) {
    const bytes = await this.read((f) => Array.from(FS.readFile(f)), file);
    fs.writeFileSync(path.join(this.dir, `${name}.png`), Buffer.from(bytes));
  }

  async viewShot(name) {
    await this.page.screenshot({path: path.join(this.dir, `${name}.png`)});
  }

  // A file of the game's data folder as the page's file system has it, or null.
  async dataFile(name) {
    return this.read((n) => {
      try {
        return Array.from(FS.readFile('/data/' + n));
      } catch (e) {
        return null;
      }
    }, name);
  }

  async settings() {
    const bytes = await this.dataFile('settings.json');
    return bytes ? JSON.parse(Buffer.from(bytes).toString('utf8')) : {};
  }

  // Waits until every change to the data folder has reached IndexedDB.
  async settled({timeout = 10000} = {}) {
    const end = Date.now() + timeout;
    while (!(await this.read(() => Boolean(Module.storageSettled && Module.storageSettled())))) {
      if (Date.now() > end) throw new Error(`stored data not written to IndexedDB within ${timeout} ms`);
      await sleep(50);
    }
  }

  // The share of the pixels of `region` (a box as `locate` gives, in logical pixels) that differ
  // between two frames (PNG files of the page's file system, at the window's size).
  async changedShare(fileA, fileB, region, tolerance = 24) {
    return this.read(async (a, b, r, tol) => {
      const decode = async (f) => {
        const bitmap = await createImageBitmap(new Blob([FS.readFile(f)], {type: 'image/png'}));
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        const sx = bitmap.width / r.screenWidth, sy = bitmap.height / r.screenHeight;
        const [x, y] = [Math.floor(r.left * sx), Math.floor(r.top * sy)];
        return g.getImageData(x, y, Math.max(1, Math.ceil(r.right * sx) - x),
          Math.max(1, Math.ceil(r.bottom * sy) - y)).data;
      };
      const [pa, pb] = [await decode(a), await decode(b)];
      let changed = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]),
          Math.abs(pa[i + 2] - pb[i + 2]));
        if (d > tol) ++changed;
      }
      return changed / (pa.length / 4);
    }, fileA, fileB, region, tolerance);
  }

  async close() {
    if (this.ownsContext) await this.context.close();
    else await this.page.close();
  }
}

export const CARDS = {Liora: 'Deck/CardLiora/Art', Couple: 'Deck/CardCouple/Art', Prom: 'Deck/CardProm/Art'};

// Which card of the menu's ring is in front (drawn largest), from their boxes.
function frontCard(boxes) {
  const size = (b) => (b.right - b.left) * (b.bottom - b.top);
  return Object.keys(CARDS).reduce((a, b) => (size(boxes[b]) > size(boxes[a]) ? b : a));
}

// The menu with its ring come to rest (a tap opens only the resting front card); on a first
// launch the consent dialog answered (by the script). Nothing here is a gesture of the
// player's. Returns the card in front.
export async function toMenu(game, {consent = true} = {}) {
  await game.waitFor('Scene: Menu');
  if (consent) await game.waitFor('Consent accepted');
  const names = Object.keys(CARDS);
  const boxes = await game.waitForRest(names.map((n) => CARDS[n]));
  return frontCard(Object.fromEntries(names.map((n, i) => [n, boxes[i]])));
}

// A dress-up scene (Liora unless named) on a first visit: its explanation shows over the item
// lists for a while, then goes.
export async function explained(game, scene = 'Liora') {
  await game.waitFor(`Scene: ${scene}`);
  const until = async (shown, what) => {
    const end = Date.now() + PATIENCE_MS;
    while (Boolean(await game.find('Canvas/ExplainPopUp')) !== shown) {
      if (Date.now() > end) throw new Error(`the explanation ${what} in time:\n${game.log()}`);
      await sleep(100);
    }
  };
  await until(true, 'did not show');
  await until(false, 'stayed');
  await sleep(300);
}

// Figures for docs/web.md (first frames, the storage window), kept in build-web/tests/figures.json.
export const figuresFile = path.join(galleryDir, 'figures.json');
export function recordFigures(name, values) {
  const all = fs.existsSync(figuresFile) ? JSON.parse(fs.readFileSync(figuresFile, 'utf8')) : {};
  all[name] = values;
  fs.mkdirSync(path.dirname(figuresFile), {recursive: true});
  fs.writeFileSync(figuresFile, JSON.stringify(all, null, 1) + '\n');
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
