// The published site as a player meets it (the player's page, index.html): what a link may
// change, installing it, playing it offline, and a new build taken whole.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {startServer, GamePage, PHONE, sleep, toMenu, explained, repoRoot, buildDir, siteDir, PATIENCE_MS, siteAndBrowser, stopServer, galleryDir} from './harness.mjs';

const FRONT_CARD = 'Deck';
const CONSENT_ACCEPT = 'ConsentDialog/Panel/Accept';

const site = siteAndBrowser();

// The consent dialog of a first launch answered with a real tap, as a player does.
async function acceptConsent(game) {
  await game.waitFor('Consent dialog shown');
  await game.waitForRest([CONSENT_ACCEPT]);
  await game.touchTap(CONSENT_ACCEPT);
  await game.waitFor('Consent accepted');
}

// A server that keeps every request it gets: where a link would send the player's token.
async function listeningServer() {
  const requests = [];
  const s = http.createServer((req, res) => {
    requests.push(`${req.method} ${req.url}`);
    res.writeHead(200, {'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*',
      'Content-Type': 'application/json'}).end('{}');
  });
  await new Promise((resolve) => s.listen(0, '127.0.0.1', resolve));
  return {requests, url: `http://127.0.0.1:${s.address().port}`, close: () => s.close()};
}

test('a link changes only harmless options: the language and the offline switch are taken, the leaderboard\'s address, a script and folders are not, on the player\'s page and on the test page', async () => {
  const other = await listeningServer();
  try {
    const query = (extra) => `lang=de&set=${encodeURIComponent(`gameServices.url=${other.url}`)}` +
      `&data-dir=/elsewhere&${extra}`;
    const game = await GamePage.open(site.browser, site.origin, PHONE, {name: 'url-options', page: 'index.html',
      query: query('script=/scripts/consent-accept.script&seed=4')});
    try {
      for (const option of ['set', 'data-dir', 'script', 'seed'])
        await game.waitFor(`URL option ignored: ${option}`);
      await game.waitFor('Texts: de');
      await game.waitFor('Data folder: /data');
      await acceptConsent(game);  // no script answered it
      await toMenu(game);
      await game.touchTap(FRONT_CARD);
      await game.waitFor('Scene: Liora');  // where the game signs in to its leaderboard
      await sleep(2000);
      assert.ok(!game.logged('online leaderboard at'), game.log());
    } finally {
      await game.close();
    }

    // The test page takes a scripted run's options, but no more than that.
    const tested = await GamePage.open(site.browser, site.origin, PHONE, {name: 'url-options-test-page',
      query: query('script=/scripts/consent-accept.script&seed=4')});
    try {
      await tested.waitFor('URL option ignored: set');
      await tested.waitFor('URL option ignored: data-dir');
      await tested.waitFor('Seed: 4;');
      await toMenu(tested);
      await tested.touchTap(FRONT_CARD);
      await tested.waitFor('Scene: Liora');
      await sleep(2000);
      assert.ok(!tested.logged('online leaderboard at'), tested.log());
    } finally {
      await tested.close();
    }
    assert.deepEqual(other.requests, [], 'nothing reached the other server');

    const offline = await GamePage.open(site.browser, site.origin, PHONE, {name: 'url-offline', page: 'index.html', query: 'offline'});
    try {
      await offline.waitFor('Network: not reachable');
    } finally {
      await offline.close();
    }
  } finally {
    other.close();
  }
});

const table = (code) => JSON.parse(fs.readFileSync(path.join(repoRoot, 'assets/strings', `${code}.json`), 'utf8'));

test('the loading screen speaks the language the game will: the link\'s, else the browser\'s first that the game has, else English; a game that cannot start says so in it', async () => {
  const cases = [
    [['ru-RU', 'en-US'], '', 'ru'], [['de-AT'], '', 'de'], [['pt-PT', 'es'], '', 'pt-BR'],
    [['ja-JP', 'fr-CA'], '', 'fr'], [['ja-JP'], '', 'en'], [['ru'], 'lang=es-MX', 'es'], [['de'], 'lang=xx', 'en'],
  ];
  const shots = path.join(galleryDir, 'loading-screen');
  fs.mkdirSync(shots, {recursive: true});
  for (const [languages, query, expected] of cases) {
    const context = await site.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      // Phones held upright and across.
      const across = expected === 'de';
      await page.setViewport(across ? {...PHONE, width: PHONE.height, height: PHONE.width} : PHONE);
      await page.evaluateOnNewDocument((l) => Object.defineProperty(navigator, 'languages', {get: () => l}), languages);
      // The wasm is held back while the loading screen is read, then refused: the game cannot
      // start, and the screen stays to say so.
      await page.setRequestInterception(true);
      let wasm, release;
      const asked = new Promise((resolve) => (release = resolve));
      page.on('request', (r) => {
        if (!r.url().endsWith('.wasm')) return r.continue();
        if (wasm) return r.respond({status: 404});
        wasm = r;
        release();
      });
      await page.goto(`${site.origin}/index.html${query ? '?' + query : ''}`, {waitUntil: 'domcontentloaded'});
      const shown = () => page.evaluate(() => ({
        lang: document.documentElement.lang, title: document.getElementById('title').textContent,
        status: document.getElementById('status').textContent}));
      const texts = table(expected), english = table('en');
      await asked;
      const loadingText = (await shown()).status;
      await page.screenshot({path: path.join(shots, `${expected}-${across ? 'landscape' : 'portrait'}.png`)});
      await wasm.respond({status: 404});
      const end = Date.now() + PATIENCE_MS;
      while ((await shown()).status === loadingText && Date.now() < end) await sleep(100);
      const failed = await shown();
      if (expected === 'ru') await page.screenshot({path: path.join(shots, 'ru-failed.png')});
      assert.deepEqual({lang: failed.lang, title: failed.title, loading: loadingText, failed: failed.status},
        {lang: expected, title: texts['game.title'] ?? english['game.title'], loading: texts['splash.loading'],
          failed: texts['web.failed']}, `${languages} ${query}`);
    } finally {
      await context.close();
    }
  }
});

// The sizes a PNG says it has.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(1, 4)], [0x50, 0x4e, 0x47], 'a PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

async function fetchBytes(url) {
  const res = await fetch(url);
  assert.equal(res.status, 200, url);
  return Buffer.from(await res.arrayBuffer());
}

test('Chromium finds the game installable from its manifest: its name, a portrait window of its own, its colours and icons at the sizes browsers ask for', async () => {
  // (In the browser's own profile: an incognito context installs nothing.)
  const game = await GamePage.open(site.browser, site.origin, PHONE, {name: 'install', page: 'index.html',
    context: site.browser.defaultBrowserContext()});
  try {
    await game.waitFor('Offline play: the game is kept on this device');
    const cdp = await game.session();
    const {url, errors, data} = await cdp.send('Page.getAppManifest');
    assert.equal(url, `${site.origin}/manifest.webmanifest`);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    const english = table('en');
    assert.equal(manifest.name, english['game.title']);
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, manifest.short_name);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.equal(manifest.background_color, manifest.theme_color);
    const theme = await game.read(() => document.querySelector('meta[name=theme-color]').content);
    assert.equal(theme, manifest.theme_color, 'the page and the installed window have one colour');
    for (const size of [192, 512]) {
      for (const purpose of ['any', 'maskable']) {
        const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
        assert.ok(icon, `a ${purpose} icon of ${size} px`);
        assert.equal(icon.type, 'image/png');
        assert.deepEqual(pngSize(await fetchBytes(new URL(icon.src, url).href)), [size, size]);
      }
    }
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await game.close();
  }
});

test('once it has been played, the game starts and plays with no network at all: the menu, Liora, and the battle\'s notice that it needs the internet', async () => {
  // A server of its own, which goes away: nothing may come from the network after that.
  const own = await startServer();
  let game;
  try {
    game = await GamePage.open(site.browser, own.origin, PHONE, {name: 'offline', page: 'index.html'});
    await acceptConsent(game);
    await toMenu(game);
    await game.waitFor('Offline play: the game is kept on this device');
    await game.settled();
    stopServer(own.server);
    await game.setOffline(true);
    const fromNetwork = [];
    game.page.on('response', (r) => {
      if (!r.fromServiceWorker() && !r.url().startsWith('data:')) fromNetwork.push(r.url());
    });
    await game.reload();
    await game.waitFor('Network: not reachable');
    await toMenu(game, {consent: false});
    await game.viewShot('01-menu-offline');
    await game.touchTap(FRONT_CARD);
    await explained(game);
    await game.touchTap('Canvas/Submit');
    await game.waitForRest(['Canvas/NoInternetPopUp']);
    await game.viewShot('02-liora-offline');
    assert.ok(!game.logged('internet connection!'), 'no battle offline');
    assert.deepEqual(fromNetwork, [], 'everything came from the kept build');
    assert.deepEqual(game.errors, []);
  } finally {
    await game?.close();
    stopServer(own.server);
  }
});

// The content-named files a page of the game loaded.
const loadedBuildFiles = (game) => game.read(() =>
  performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1))
    .filter((n) => /\.[0-9a-f]{12}\./.test(n)));
const keptBuilds = (game) => game.read(async () => (await caches.keys()).filter((k) => k.startsWith('style-stars-')));
const builtFiles = (site) => JSON.parse(/BUILD = (\{.*\});/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]);

test('a build published while the game is kept offline is fetched whole in the background and taken at the next launch, never a mix of the two', async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'site-update-'));
  const served = path.join(work, 'site');
  fs.cpSync(siteDir, served, {recursive: true});
  const own = await startServer({root: served});
  let game;
  try {
    game = await GamePage.open(site.browser, own.origin, PHONE, {name: 'update', page: 'index.html'});
    const first = builtFiles(served);
    await toMenu(game, {consent: false});
    await game.waitFor('Offline play: the game is kept on this device');

    // The next build: another game script, published over the first.
    const next = path.join(work, 'next');
    fs.mkdirSync(next);
    for (const f of ['dressup.js', 'dressup.wasm', 'dressup.data']) fs.copyFileSync(path.join(buildDir, f), path.join(next, f));
    fs.appendFileSync(path.join(next, 'dressup.js'), '\n// the next build\n');
    const {'test-page': testPage, ...options} = JSON.parse(fs.readFileSync(path.join(buildDir, 'publish.json'), 'utf8'));
    execFileSync('node', [path.join(repoRoot, 'app/web/publish.mjs'), '--build', next,
      '--assets', path.join(repoRoot, 'assets'), '--out', served,
      ...Object.entries(options).flatMap(([k, v]) => [`--${k}`, v])]);
    const second = builtFiles(served);
    assert.notEqual(second.version, first.version);

    // The first launch after it plays the kept build, whole, and fetches the next one meanwhile.
    await game.reload();
    await toMenu(game, {consent: false});
    assert.deepEqual((await loadedBuildFiles(game)).filter((f) => !first.files.includes(f)), [], 'only the kept build');
    const end = Date.now() + PATIENCE_MS;
    while (!(await game.read(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting)))) {
      assert.ok(Date.now() < end, 'the next build was not fetched in time');
      await sleep(200);
    }

    // The next launch plays the next build, whole; the first one is gone from the device.
    await game.reload();
    await game.waitFor('Scene: Menu');
    await game.waitFor('Offline play: the game is kept on this device');
    const loaded = await loadedBuildFiles(game);
    assert.ok(loaded.some((f) => f.endsWith('.js') && second.files.includes(f)), `${loaded}`);
    assert.deepEqual(loaded.filter((f) => !second.files.includes(f)), [], 'only the next build');
    assert.deepEqual(await keptBuilds(game), [`style-stars-${second.version}`]);
    assert.deepEqual(game.errors, []);
  } finally {
    await game?.close();
    stopServer(own.server);
    fs.rmSync(work, {recursive: true, force: true});
  }
});

test('a scene tapped before its art has come waits, with the loading bar over the menu, and opens once the art is there', async () => {
  let held;
  const game = await GamePage.open(site.browser, site.origin, PHONE, {name: 'waiting-for-art', page: 'index.html',
    before: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => {
        if (!r.url().includes('dressup-later.')) return r.continue();
        held = r;
      });
    }});
  try {
    await acceptConsent(game);
    assert.equal(await toMenu(game), 'Liora');
    assert.ok(held, 'the scenes\' art is asked for while the player is in the menu');
    await game.touchTap(FRONT_CARD);
    await game.waitFor('Scene switch waits for its art to arrive');
    const overlay = () => game.read(() => {
      const l = document.getElementById('loading');
      return {shown: getComputedStyle(l).display !== 'none', waiting: l.classList.contains('waiting'),
        text: document.getElementById('status').textContent};
    });
    assert.deepEqual(await overlay(), {shown: true, waiting: true, text: table('en')['splash.loading']});
    await game.viewShot('01-waiting');
    assert.ok(!game.logged('Scene: Liora'));
    await held.continue();
    await game.waitFor('more files arrived');
    await game.waitFor('Scene: Liora');
    assert.equal((await overlay()).shown, false);
    await explained(game);
    await game.viewShot('02-liora');
    assert.ok(!game.logged('Missing sprite'), game.log());
    assert.ok(!game.logged('could not be loaded'), game.log());
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
