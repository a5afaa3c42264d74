// Drives the web build (build-web/) in the system's chromium: a static server on 127.0.0.1,
// the page's console as the game's log, real touch and mouse input at logical screen points,
// and frames read back from the game's own screenshots (F12 or a script's `screenshot`).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const buildDir = process.env.WEB_BUILD_DIR || path.join(root, 'build-web');
export const galleryDir = path.join(buildDir, 'tests');
export const LOGICAL = {width: 1080, height: 1920};

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.script': 'text/plain; charset=utf-8',
};

// build-web/ at /, this folder's scripts/ at /scripts/, the desktop journeys' scripts at
// /journeys/.
const scriptDirs = {'/scripts/': path.join(here, 'scripts'),
  '/journeys/': path.join(root, 'tests/journeys/scripts')};
export function startServer() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const prefix = Object.keys(scriptDirs).find((p) => url.pathname.startsWith(p));
    const file = prefix
      ? path.join(scriptDirs[prefix], path.basename(url.pathname))
      : path.join(buildDir, path.normalize(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(buildDir + path.sep) && !prefix) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, bytes) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      res.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({server, origin: `http://127.0.0.1:${server.address().port}`});
    });
  });
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=user-gesture-required',
      // Nothing leaves this machine: names other than the test server's do not resolve.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
}

export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const DESKTOP = {width: 1280, height: 800, deviceScaleFactor: 1};

// One page of the game with its log. A fresh browser context each: its own IndexedDB.
export class GamePage {
  static async open(browser, origin, viewport, {name, query = '', before} = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    const game = new GamePage(context, page, origin, name);
    if (before) await before(page);
    await game.load(query);
    return game;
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
    await this.page.goto(`${this.origin}/index.html${query ? '?' + query : ''}`);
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
  async waitFor(text, {timeout = 30000, from = 0} = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const line = this.lines.slice(from).find((l) => l.includes(text));
      if (line) return line;
      if (this.errors.length) throw new Error(`page error: ${this.errors.join('; ')}\n${this.log()}`);
      if (Date.now() > end) throw new Error(`no log line "${text}" within ${timeout} ms:\n${this.log()}`);
      await sleep(50);
    }
  }

  // Game time, from the page's clock: frames run as the browser paints them.
  async pause(ms) {
    await sleep(ms);
  }

  // The CSS pixel where a logical screen point (top-left origin) is drawn: the frame is
  // letterboxed into the canvas.
  async toPage(x, y) {
    return this.page.evaluate((x, y, w, h) => {
      const r = Module.canvas.getBoundingClientRect();
      const s = Math.min(r.width / w, r.height / h);
      return [r.left + (r.width - w * s) / 2 + x * s, r.top + (r.height - h * s) / 2 + y * s];
    }, x, y, LOGICAL.width, LOGICAL.height);
  }

  // Touches through the DevTools protocol as a touch screen sends them: a release lists no
  // points.
  async touch(type, points) {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y]) => ({x: Math.round(x), y: Math.round(y), id: 1})),
    });
  }

  async touchTap(x, y) {
    const p = await this.toPage(x, y);
    await this.touch('touchStart', [p]);
    await sleep(80);
    await this.touch('touchEnd', []);
  }

  async click(x, y) {
    const [px, py] = await this.toPage(x, y);
    await this.page.mouse.click(px, py, {delay: 80});
  }

  async touchSwipe(x1, y1, x2, y2, ms) {
    const [a, b] = await this.toPage(x1, y1);
    const [c, d] = await this.toPage(x2, y2);
    await this.touch('touchStart', [[a, b]]);
    const steps = 12;
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await this.touch('touchMove', [[a + ((c - a) * i) / steps, b + ((d - b) * i) / steps]]);
    }
    await this.touch('touchEnd', []);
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

  // Waits until `box` of the frame stops changing (an animation or an easing has come to
  // rest); frame rates differ widely between machines, so no fixed delay fits.
  async waitForStill(box, {timeout = 30000, tolerance = 200} = {}) {
    const end = Date.now() + timeout;
    let last = await this.frame('still');
    for (;;) {
      await sleep(300);
      const next = await this.frame('still');
      if ((await this.changedPixels(last, next, box)) <= tolerance) return next;
      if (Date.now() > end) throw new Error(`the picture in ${box} kept changing for ${timeout} ms`);
      last = next;
    }
  }

  // A frame's bytes, to bring into the page again after a reload (putFrame).
  async takeFrame(file) {
    return this.page.evaluate((f) => Array.from(FS.readFile(f)), file);
  }
  async putFrame(bytes, file) {
    await this.page.evaluate((b, f) => FS.writeFile(f, new Uint8Array(b)), bytes, file);
    return file;
  }

  async savePng(file, name) {
    const bytes = await this.page.evaluate((f) => Array.from(FS.readFile(f)), file);
    fs.writeFileSync(path.join(this.dir, `${name}.png`), Buffer.from(bytes));
  }

  async viewShot(name) {
    await this.page.screenshot({path: path.join(this.dir, `${name}.png`)});
  }

  // A file of the game's data folder as the page's file system has it, or null.
  async dataFile(name) {
    return this.page.evaluate((n) => {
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
  async settled() {
    await this.page.waitForFunction(() => Module.storageSettled && Module.storageSettled(),
      {timeout: 10000, polling: 50});
  }

  // Pixel statistics of frames (PNG files of the page's file system), decoded by the browser.
  async changedPixels(fileA, fileB, box, tolerance = 24) {
    return this.page.evaluate(async (a, b, box, tol) => {
      const decode = async (f) => {
        const bitmap = await createImageBitmap(new Blob([FS.readFile(f)], {type: 'image/png'}));
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return g.getImageData(box[0], box[1], box[2] - box[0], box[3] - box[1]).data;
      };
      const [pa, pb] = [await decode(a), await decode(b)];
      let changed = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]),
          Math.abs(pa[i + 2] - pb[i + 2]));
        if (d > tol) ++changed;
      }
      return changed;
    }, fileA, fileB, box, tolerance);
  }

  async close() {
    await this.context.close();
  }
}

export function area(box) {
  return (box[2] - box[0]) * (box[3] - box[1]);
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
