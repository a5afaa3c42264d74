// The published site as a player meets it (the player's page, index.html): what a link may
// change, installing it, playing it offline, and a new build taken whole.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {startServer, launchBrowser, GamePage, PHONE, sleep, toMenu, repoRoot} from './harness.mjs';

const FRONT_CARD = 'Deck';
const CONSENT_ACCEPT = 'ConsentDialog/Panel/Accept';

let server, origin, browser;
before(async () => {
  ({server, origin} = await startServer());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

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
    const game = await GamePage.open(browser, origin, PHONE, {name: 'url-options', page: 'index.html',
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
    const tested = await GamePage.open(browser, origin, PHONE, {name: 'url-options-test-page',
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

    const offline = await GamePage.open(browser, origin, PHONE, {name: 'url-offline', page: 'index.html', query: 'offline'});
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
  for (const [languages, query, expected] of cases) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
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
      await page.goto(`${origin}/index.html${query ? '?' + query : ''}`, {waitUntil: 'domcontentloaded'});
      const shown = () => page.evaluate(() => ({
        lang: document.documentElement.lang, title: document.getElementById('title').textContent,
        status: document.getElementById('status').textContent}));
      const texts = table(expected), english = table('en');
      await asked;
      const loadingText = (await shown()).status;
      await wasm.respond({status: 404});
      const end = Date.now() + 30000;
      while ((await shown()).status === loadingText && Date.now() < end) await sleep(100);
      const failed = await shown();
      assert.deepEqual({lang: failed.lang, title: failed.title, loading: loadingText, failed: failed.status},
        {lang: expected, title: texts['game.title'] ?? english['game.title'], loading: texts['splash.loading'],
          failed: texts['web.failed']}, `${languages} ${query}`);
    } finally {
      await context.close();
    }
  }
});
