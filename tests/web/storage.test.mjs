// What the player changes is kept in the browser's IndexedDB within milliseconds, and a browser
// killed at any moment leaves what was stored whole: the change, or the state before it.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {startServer, stopServer, launchBrowser, GamePage, PHONE, sleep, toMenu, recordFigures, PATIENCE_MS, siteAndBrowser} from './harness.mjs';

const site = siteAndBrowser();

const MUSIC_BUTTON = 'Canvas/MusicButton';

// The stored settings as IndexedDB holds them (what the next start reads), or null.
const storedSettings = (game) => game.read(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/settings.json');
    get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => reject(get.error);
  };
}));

const muted = (text) => (JSON.parse(text).Muted ?? 0) !== 0;

test('each change reaches IndexedDB within milliseconds of the frame that made it, as the file the game wrote (figures in figures.json)', async (t) => {
  await GamePage.with(site.browser, site.origin, PHONE, {name: 'storage-window', query: 'script=/scripts/consent-accept.script'}, async (game) => {
    await toMenu(game);
    await game.settled();
    for (let i = 0; i < 8; ++i) {
      const before = (await game.read(() => Module.storageWindows())).length;
      await game.touchTap(MUSIC_BUTTON);
      const end = Date.now() + PATIENCE_MS;
      while ((await game.read(() => Module.storageWindows())).length === before) {
        assert.ok(Date.now() < end, 'the change was not written in time');
        await sleep(20);
      }
      const file = Buffer.from(await game.dataFile('settings.json')).toString('utf8');
      assert.equal(await storedSettings(game), file, 'IndexedDB holds the file as the game wrote it');
      assert.equal(muted(file), i % 2 === 0);
    }
    const windows = (await game.read(() => Module.storageWindows())).sort((a, b) => a - b);
    const figure = {writes: windows.length, medianMs: +windows[windows.length >> 1].toFixed(1),
      worstMs: +windows[windows.length - 1].toFixed(1)};
    recordFigures('storageWindow', figure);
    t.diagnostic(`from a change to its commit in IndexedDB: median ${figure.medianMs} ms, worst ${figure.worstMs} ms over ${figure.writes} writes`);
  });
});

test('a browser killed right after a change, or right after it was kept, starts again with what was stored whole: the change once it was kept', async () => {
  const {server, origin} = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-kill-'));
  // Kills the whole browser, as a phone's system ends it: no page gets to save anything.
  const kill = async (browser) => {
    const pid = browser.process().pid;
    process.kill(-pid, 'SIGKILL');
    await new Promise((resolve) => (browser.process().exitCode !== null ? resolve() : browser.process().once('exit', resolve)));
  };
  let live = null;  // the browser running now, closed however the test ends
  const launch = async (name, query = '') => {
    const browser = live = await launchBrowser({userDataDir: profile});
    const game = await GamePage.open(browser, origin, PHONE, {name, context: browser.defaultBrowserContext(), query});
    return {browser, game};
  };
  try {
    let {browser, game} = await launch('kill-0', 'script=/scripts/consent-accept.script');
    await toMenu(game);
    await game.settled();
    const first = await storedSettings(game);
    assert.ok(first && !muted(first));

    // Killed the moment the touch has ended: the frame that changed it may not have run yet.
    await game.touchTap(MUSIC_BUTTON);
    await kill(browser);
    ({browser, game} = await launch('kill-1'));
    await toMenu(game, {consent: false});
    const afterQuickKill = await storedSettings(game);
    assert.doesNotThrow(() => JSON.parse(afterQuickKill), `whole: ${afterQuickKill}`);
    assert.ok(!game.logged('are damaged'), game.log());
    const wasMuted = muted(afterQuickKill);

    // Killed as soon as the page has kept the change.
    const before = (await game.read(() => Module.storageWindows())).length;
    await game.touchTap(MUSIC_BUTTON);
    while ((await game.read(() => Module.storageWindows())).length === before) await sleep(5);
    await kill(browser);
    ({browser, game} = await launch('kill-2'));
    await toMenu(game, {consent: false});
    assert.ok(!game.logged('are damaged'), game.log());
    assert.equal(muted(await storedSettings(game)), !wasMuted, 'the kept change survived the kill');
    assert.equal(muted(Buffer.from(await game.dataFile('settings.json')).toString('utf8')), !wasMuted);
  } finally {
    if (live?.connected) await live.close();
    stopServer(server);
    fs.rmSync(profile, {recursive: true, force: true});
  }
});
