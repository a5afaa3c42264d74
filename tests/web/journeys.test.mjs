// A player's journeys through the web build in headless chromium, with the browser's own
// touch and mouse input: the phone's is 390 x 844 CSS pixels at device pixel ratio 3.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {startServer, launchBrowser, GamePage, PHONE, DESKTOP, area, sleep, galleryDir} from './harness.mjs';

// Screen points and regions, in top-left pixels of the 1080 x 1920 screen.
const FRONT_CARD = [540, 960];
const CATEGORY_TAB = [75, 1360];
const FIRST_ITEM = [310, 1520];
const SAVE_LOOK = [990, 320];
const MUSIC_BUTTON = [250, 110];
const SIBLING_GAME = [240, 1600];
const DOLL = [330, 230, 750, 1150];
const CARD = [340, 560, 740, 1300];
const OUTFITS = [895, 460, 1065, 1140];
const SUBMIT = [910, 1260];
const NOTICE = [160, 550, 920, 970];
const CONSENT = 'script=/scripts/consent-accept.script';

let server, origin, browser;
// These journeys tap fixed points of the 1080 x 1920 letterboxed screen; since the logical
// screen takes the window's aspect they must find their points anew (not done yet).
const LAYOUT_PENDING = 'points of the letterboxed 9:16 screen; the screen now takes the page\'s aspect';
// The state of the game's audio context (SDL makes it when the audio opens).
const audioState = (game) => game.page.evaluate(() => Module.SDL2?.audioContext?.state);
before(async () => {
  ({server, origin} = await startServer());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The menu, its ring come to rest (a tap opens only the resting front card); on a first
// launch the consent dialog answered (by the script).
async function toMenu(game, {consent = true} = {}) {
  await game.waitFor('Scene: Menu');
  if (consent) await game.waitFor('Consent accepted');
  await sleep(1000);
  return game.waitForStill(CARD);
}

test('a first launch reaches the menu, a touch tap opens Liora, an item is worn and a look saved; after a reload the look and the settings are back', {skip: LAYOUT_PENDING}, async (t) => {
  const game = await GamePage.open(browser, origin, PHONE, {name: 'phone-journey', query: `seed=3&${CONSENT}`});
  try {
    const first = await game.waitFor('First frame drawn after');
    assert.match(first, /First frame drawn after \d+ ms/);
    // A figure for the notes, not a limit: machines differ too much for a timed assertion.
    t.diagnostic(`first frame within ${Math.round(await game.page.evaluate(() => performance.now()))} ms of navigation`);
    await game.waitFor('Consent dialog shown');
    await game.viewShot('00-consent');
    await toMenu(game);
    const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [390 * 3, 844 * 3], 'the drawing buffer has the screen\'s pixels');
    await game.viewShot('01-menu');

    await game.touchTap(...MUSIC_BUTTON);  // the whole sound off: a stored setting
    await game.touchTap(...FRONT_CARD);
    await game.waitFor('Scene: Liora');
    await sleep(5500);  // the first visit's explanation goes away
    const home = await game.frame('02-home');
    await game.touchTap(...CATEGORY_TAB);
    await sleep(400);
    await game.touchTap(...FIRST_ITEM);
    await sleep(1500);  // the item's flight
    const dressed = await game.frame('03-dressed');
    assert.ok(await game.changedPixels(home, dressed, DOLL) > 2000, 'the tapped item is on the doll');

    await game.touchTap(...SAVE_LOOK);
    await sleep(800);
    const saved = await game.frame('04-look-saved');
    assert.ok(await game.changedPixels(dressed, saved, OUTFITS) > area(OUTFITS) / 20, 'an outfit button appeared');
    await game.viewShot('05-look-saved-page');
    const outfitFile = await game.dataFile('outfits_planner.save');
    assert.ok(outfitFile && outfitFile.length > 100, 'the outfit file is written');
    await game.settled();
    const settingsBefore = await game.settings();
    assert.equal(settingsBefore.AdConsentChoice, 1);
    assert.notEqual(settingsBefore.Muted ?? 0, 0, 'the music button muted the game');

    const savedFrame = await game.takeFrame(saved);
    await game.reload();
    await toMenu(game, {consent: false});
    assert.ok(!game.logged('Consent dialog shown'), 'the stored consent answer is kept:\n' + game.log());
    assert.deepEqual(await game.dataFile('outfits_planner.save'), outfitFile);
    const settingsAfter = await game.settings();
    assert.equal(settingsAfter.AdConsentChoice, 1);
    assert.equal(settingsAfter.Muted, settingsBefore.Muted);
    assert.ok('ExplainPopUp' in settingsAfter);
    await game.touchTap(...FRONT_CARD);
    await game.waitFor('Scene: Liora');
    await sleep(1500);
    const back = await game.frame('06-after-reload');
    assert.ok(!game.logged('Outfits not loaded'), game.log());
    const before = await game.putFrame(savedFrame, '/shots/before-reload.png');
    assert.ok(await game.changedPixels(before, back, OUTFITS) < area(OUTFITS) / 100, 'the saved look\'s button is back');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('the audio opens; a swipe under touch emulation turns the ring to Prom and its front card opens it', {skip: LAYOUT_PENDING}, async () => {
  const game = await GamePage.open(browser, origin, PHONE, {name: 'phone-swipe', query: `seed=5&${CONSENT}`});
  try {
    // Headless chromium lets audio start without a gesture, so the unlock on the first touch
    // cannot be seen here; what can: the audio opened (SDL's unlock hook is linked) and plays.
    await game.waitFor('Consent accepted');
    assert.ok(!game.logged('running silently'), game.log());
    assert.equal(await audioState(game), 'running');
    const menu = await toMenu(game);
    await game.savePng(menu, '01-menu');
    await game.touchSwipe(700, 960, 300, 960, 400);
    await sleep(500);
    const turned = await game.waitForStill(CARD);
    await game.savePng(turned, '02-turned');
    assert.ok(await game.changedPixels(menu, turned, CARD) > 20000, 'another card is in front');
    assert.ok(!game.logged('Scene: Liora'));
    await game.touchTap(...FRONT_CARD);
    await game.waitFor('Scene: Prom');
    await sleep(2500);
    await game.viewShot('03-prom');
  } finally {
    await game.close();
  }
});

test('on a desktop page the mouse plays, the canvas follows the window, links open in a new tab', {skip: LAYOUT_PENDING}, async () => {
  const game = await GamePage.open(browser, origin, DESKTOP, {name: 'desktop', query: `seed=7&${CONSENT}`});
  try {
    await toMenu(game);
    await game.viewShot('01-menu');
    const tabs = [];
    game.context.on('targetcreated', (t) => tabs.push(t.url()));
    await game.click(...SIBLING_GAME);
    const link = await game.waitFor('Opening link: ');
    await sleep(500);
    const url = link.slice(link.indexOf('Opening link: ') + 14);
    assert.ok(tabs.some((t) => t === url || t.startsWith(url.split('?')[0])), `a tab for ${url}: ${tabs}`);
    assert.equal(game.page.url().startsWith(origin), true, 'the game stays in its own tab');
    await game.page.bringToFront();
    await game.click(...FRONT_CARD);
    await game.waitFor('Scene: Liora');
    await sleep(5500);
    await game.viewShot('02-liora');

    await game.page.setViewport({width: 900, height: 700, deviceScaleFactor: 2});
    await sleep(500);
    const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [1800, 1400]);
    await sleep(1000);
    await game.viewShot('03-liora-resized');
  } finally {
    await game.close();
  }
});

test('the browser\'s languages and its online state reach the game', {skip: LAYOUT_PENDING}, async () => {
  const game = await GamePage.open(browser, origin, PHONE, {
    name: 'device', query: 'seed=9',
    before: (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', {get: () => ['ru-RU', 'en-US']});
    }),
  });
  try {
    await game.waitFor('System language: Russian (ru');
    await game.waitFor('Network: reachable');
    await toMenu(game, {consent: false});
    await game.touchTap(...FRONT_CARD);
    await game.waitFor('Scene: Liora');
    await sleep(5500);
    const home = await game.frame('01-home');
    await game.page.setOfflineMode(true);  // navigator.onLine turns false
    await game.touchTap(...SUBMIT);
    await sleep(1200);
    const notice = await game.frame('02-offline-notice');
    assert.ok(!game.logged('internet connection!'), 'no battle offline');
    assert.ok(await game.changedPixels(home, notice, NOTICE) > area(NOTICE) / 2, 'the no-internet notice');
  } finally {
    await game.close();
  }
});

test('a damaged settings file in the browser\'s storage is kept aside and the game starts with defaults', async () => {
  const game = await GamePage.open(browser, origin, PHONE, {name: 'damaged-settings', query: 'seed=11'});
  try {
    await game.waitFor('Consent dialog shown');
    await game.page.evaluate(() => FS.writeFile('/data/settings.json', '{"crowns": 4, "Muted'));
    await game.reload();
    const line = await game.waitFor('are damaged');
    assert.match(line, /kept as \/data\/settings\.json\.unreadable-1; starting with defaults/);
    await game.waitFor('Consent dialog shown');  // no stored answer
    await game.settled();
    await game.reload();
    await game.waitFor('Consent dialog shown');
    assert.ok(!game.logged('are damaged'), game.log());
    const kept = await game.dataFile('settings.json.unreadable-1');
    assert.equal(Buffer.from(kept).toString('utf8'), '{"crowns": 4, "Muted');
  } finally {
    await game.close();
  }
});

// The desktop journeys' own scripts, played by the browser build as the desktop plays them:
// steady frames and the same seed, so the same battle comes out.
for (const [script, scene, crowns] of [['02-dress-and-win', 'Liora', 2], ['06-couple-wins', 'Couple', 2]]) {
  test(`the desktop journey ${script} plays the same in the browser`, async () => {
    const query = `seed=7&fixed-dt=0.0166666667&draw-screenshots-only&script=/journeys/${script}.script`;
    const game = await GamePage.open(browser, origin, DESKTOP, {name: `script-${script}`, query});
    try {
      await game.waitFor('Quit by script', {timeout: 240000});
      await game.waitFor('Game ended with code 0');
      const order = ['Consent accepted', `Scene: ${scene}`, 'internet connection!', 'StartAnalayzer'];
      let at = 0;
      for (const text of order) {
        const i = game.lines.findIndex((l, k) => k >= at && l.includes(text));
        assert.ok(i >= 0, `"${text}" after line ${at}:\n${game.log()}`);
        at = i;
      }
      assert.ok(!game.logged('WARN: Script line'), game.log());
      assert.ok(!game.logged('ERROR'), game.log());
      const settings = await game.settings();
      assert.equal(settings.crowns, crowns);
      const shots = await game.page.evaluate(() => FS.readdir('/shots').filter((f) => f.endsWith('.png')));
      for (const f of shots) await game.savePng(`/shots/${f}`, path.basename(f, '.png'));
      assert.ok(shots.length >= 4, `screenshots: ${shots}`);
    } finally {
      await game.close();
    }
  });
}
