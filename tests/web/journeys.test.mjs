// A player's journeys through the web build in headless chromium, with the browser's own
// touch and mouse input: the phone's is 390 x 844 CSS pixels at device pixel ratio 3.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {startServer, launchBrowser, GamePage, PHONE, DESKTOP, sleep, toMenu, explained} from './harness.mjs';

// What the journeys touch, by the paths a script's `@Path` points use: the game says where it
// draws them, on a screen of whatever aspect the page has.
const FRONT_CARD = 'Deck';  // the ring's centre: a tap there opens the card at rest in front
const MUSIC_BUTTON = 'Canvas/MusicButton';
const SIBLING_GAME = 'Canvas/BrambleGate';
const CATEGORY_TAB = 'Canvas/Tabs/Content/Tab_hair';
const SECOND_ITEM = 'Canvas/Lists/hair/Content/ItemButton:196,0';  // the first is worn already
const SAVE_LOOK = 'Canvas/Planner/SaveLook';
const OUTFITS = 'Canvas/Planner/Outfits';
const SAVED_LOOK_LIT = 'Canvas/Planner/Outfits/Content/OutfitButton/Highlight';
const SUBMIT = 'Canvas/Submit';
const NO_INTERNET = 'Canvas/NoInternetPopUp';
const BACK = 'Canvas/TopBar/Back';
const CAMERA = 'Canvas/TopBar/Camera';
const TIP_SIGN = 'TipSign';
const TIP_BUBBLE = 'Canvas/TipBubble';
const SETTINGS = 'Canvas/SettingsButton';
const LEAVE_NOTE = 'Canvas/LeaveNote';
const INTERSTITIAL = 'PrimaryInterstitial/Panel/Close';
const CONSENT = 'script=/scripts/consent-accept.script';
const SOUND_WAITS = 'Sound waits for the first touch, click or key';

let server, origin, browser;
// The state of the game's audio context (SDL makes it when the audio opens).
const audioState = (game) => game.read(() => Module.SDL2?.audioContext?.state);
before(async () => {
  ({server, origin} = await startServer());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Where the doll stands in Liora: around her body, between the title and the "Battle!" button.
async function dollRegion(game) {
  const [body, title, submit] = await Promise.all(
    ['Canvas/Stage/Doll/Body', 'Canvas/Title', SUBMIT].map((p) => game.locate(p)));
  return {...body, left: body.centreX - 220, right: body.centreX + 220, top: title.bottom, bottom: submit.top};
}

// Sound is held back until the first gesture; the game plays on meanwhile.
async function assertSilentSoFar(game) {
  await game.waitFor(SOUND_WAITS);
  assert.equal(await audioState(game), 'suspended');
  assert.ok(!game.logged('Sound started'), game.log());
}

test('a first launch reaches the menu, a touch tap opens Liora, an item is worn and a look saved; after a reload the look and the settings are back', async (t) => {
  const game = await GamePage.open(browser, origin, PHONE, {name: 'phone-journey', query: `seed=3&${CONSENT}`});
  try {
    const first = await game.waitFor('First frame drawn after');
    assert.match(first, /First frame drawn after \d+ ms/);
    // A figure for the notes, not a limit: machines differ too much for a timed assertion.
    t.diagnostic(`first frame ${Math.round(await game.read(() => window.firstFrameAt))} ms after the navigation began`);
    await game.waitFor('Consent dialog shown');
    await game.viewShot('00-consent');
    assert.equal(await toMenu(game), 'Liora');
    const canvas = await game.read(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [390 * 3, 844 * 3], 'the drawing buffer has the screen\'s pixels');
    assert.equal((await game.locate(FRONT_CARD)).screenHeight, Math.round(1080 * 844 / 390));
    await game.viewShot('01-menu');

    await game.touchTap(MUSIC_BUTTON);  // the whole sound off: a stored setting
    await game.touchTap(FRONT_CARD);
    await explained(game);
    // A figure for the notes, not a limit: the longest frame while the scene opened.
    t.diagnostic(`longest frame while Liora opened: ${Math.round(await game.longestFrameAround('Liora'))} ms`);
    const home = await game.frame('02-home');
    const doll = await dollRegion(game);
    await game.touchTap(CATEGORY_TAB);
    await sleep(400);
    await game.touchTap(SECOND_ITEM);
    const dressed = await game.steadyFrame('03-dressed', doll);  // after the item's flight
    assert.ok(await game.changedShare(home, dressed, doll) > 0.005, 'the tapped item is on the doll');

    await game.touchTap(SAVE_LOOK);
    // The new look's button is lit for a moment; the frame to compare with after the reload is
    // the one after that.
    await game.waitForObject(SAVED_LOOK_LIT, true);
    await game.viewShot('04-look-saved-lit');
    await game.waitForObject(SAVED_LOOK_LIT, false);
    const saved = await game.frame('04-look-saved');
    const outfits = await game.locate(OUTFITS);
    assert.ok(await game.changedShare(dressed, saved, outfits) > 1 / 20, 'an outfit button appeared');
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
    await game.touchTap(FRONT_CARD);
    await game.waitFor('Scene: Liora');
    const back = await game.steadyFrame('06-after-reload', outfits);
    assert.ok(!game.logged('Outfits not loaded'), game.log());
    const before = await game.putFrame(savedFrame, '/shots/before-reload.png');
    assert.ok(await game.changedShare(before, back, outfits) < 1 / 100, 'the saved look\'s button is back');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('the game plays silently until the first touch; a first touch that is a swipe starts the sound and turns the ring to Prom, whose front card opens it', async (t) => {
  const game = await GamePage.open(browser, origin, PHONE, {name: 'phone-swipe', query: `seed=5&${CONSENT}`});
  try {
    assert.equal(await toMenu(game), 'Liora');
    // Splash, consent and menu went by without sound: the browser holds it back.
    await assertSilentSoFar(game);
    assert.ok(!game.logged('running silently'), game.log());
    await game.viewShot('01-menu');
    await game.touchSwipe(`${FRONT_CARD}:160,0`, `${FRONT_CARD}:-240,0`, 400);
    // (SDL's own resume, once on the first touchstart, comes before the browser allows sound)
    await game.waitFor('Sound started');
    assert.equal(await audioState(game), 'running');
    assert.equal(await toMenu(game, {consent: false}), 'Prom', 'the swipe brought another card to the front');
    await game.viewShot('02-turned');
    assert.ok(!game.logged('Scene: Liora'));
    await game.touchTap(FRONT_CARD);
    const longest = await game.longestFrameAround('Prom', {after: 2500});
    t.diagnostic(`longest frame while Prom opened: ${Math.round(longest)} ms`);
    await game.viewShot('03-prom');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('on a desktop page the first click starts the sound, the mouse plays, links open in a new tab, the camera\'s photo is a download, the canvas and the layout follow the window', async () => {
  const game = await GamePage.open(browser, origin, DESKTOP, {name: 'desktop', query: `seed=7&${CONSENT}`});
  try {
    assert.equal(await toMenu(game), 'Liora');
    await assertSilentSoFar(game);
    await game.viewShot('01-menu');
    const tabs = [];
    game.context.on('targetcreated', (t) => tabs.push(t.url()));
    await game.click(SIBLING_GAME);
    const link = await game.waitFor('Opening link: ');
    await game.waitFor('Sound started');
    assert.equal(await audioState(game), 'running');
    await sleep(500);
    const url = link.slice(link.indexOf('Opening link: ') + 14);
    assert.ok(tabs.some((t) => t === url || t.startsWith(url.split('?')[0])), `a tab for ${url}: ${tabs}`);
    assert.equal(game.page.url().startsWith(origin), true, 'the game stays in its own tab');
    await game.page.bringToFront();
    await game.click(FRONT_CARD);
    await explained(game);
    await game.viewShot('02-liora');

    // The camera's photo is a download: the browser saves it, and the saved PNG is read back and
    // compared with the screen where the doll stands.
    const screen = await game.frame('02-liora-screen');
    const doll = await game.locate('Canvas/Stage/Doll/Body');
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'web-photo-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
      {behavior: 'allow', downloadPath: downloads, browserContextId: game.context.id, eventsEnabled: true});
    const saved = new Promise((resolve, reject) => {
      let name;
      cdp.on('Browser.downloadWillBegin', (e) => (name = e.suggestedFilename));
      cdp.on('Browser.downloadProgress', (e) => {
        if (e.state === 'completed') resolve(name);
        if (e.state === 'canceled') reject(new Error('the photo\'s download was cancelled'));
      });
    });
    await game.click(CAMERA);
    await game.waitFor('Photo saved: look-');
    const name = await saved;
    assert.match(name, /^look-\d{4}-\d\d-\d\d-\d{6}\.png$/);
    const bytes = fs.readFileSync(path.join(downloads, name));
    fs.rmSync(downloads, {recursive: true, force: true});
    await cdp.detach();
    fs.writeFileSync(path.join(game.dir, '02-photo.png'), bytes);
    assert.deepEqual([...bytes.subarray(1, 4)], [0x50, 0x4e, 0x47], 'a PNG');
    // A landscape page: the photo is the square in the middle of the 1080-high screen, around the
    // doll, and where the doll stands it shows what the screen shows.
    const photo = await game.read(async (b, shot, box) => {
      const decode = async (blob) => {
        const bitmap = await createImageBitmap(blob);
        const g = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return {width: bitmap.width, height: bitmap.height, pixels: g.getImageData(0, 0, bitmap.width, bitmap.height).data};
      };
      const taken = await decode(new Blob([new Uint8Array(b)], {type: 'image/png'}));
      const shown = await decode(new Blob([FS.readFile(shot)], {type: 'image/png'}));
      const at = (image, x, y) => 4 * (Math.floor(y) * image.width + Math.floor(x));
      let same = 0, points = 0;
      for (let i = 1; i < 20; ++i) {
        for (let j = 1; j < 20; ++j) {
          const x = box.left + (box.right - box.left) * i / 20, y = box.top + (box.bottom - box.top) * j / 20;
          const p = at(taken, x - (box.screenWidth - taken.width) / 2, y * taken.height / box.screenHeight);
          const q = at(shown, x * shown.width / box.screenWidth, y * shown.height / box.screenHeight);
          const d = Math.max(...[0, 1, 2].map((c) => Math.abs(taken.pixels[p + c] - shown.pixels[q + c])));
          if (d < 48) ++same;
          ++points;
        }
      }
      return {width: taken.width, height: taken.height, same: same / points};
    }, [...bytes], screen, doll);
    assert.deepEqual([photo.width, photo.height], [1080, 1080]);
    assert.ok(photo.same > 0.8, `${(photo.same * 100).toFixed(0)} % of the doll's points as on the screen`);

    await game.page.setViewport({width: 900, height: 700, deviceScaleFactor: 2});
    await sleep(500);
    const canvas = await game.read(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [1800, 1400]);
    // Wider than 3:4: the logical screen is 1440 high and as wide as the window's aspect asks.
    const back = await game.locate(BACK);
    assert.deepEqual([back.screenWidth, back.screenHeight], [Math.round(1440 * 900 / 700), 1440]);
    await sleep(1000);
    await game.viewShot('03-liora-resized');
    await game.click(BACK);  // where the new layout put it
    await game.waitFor('Scene: Menu', {from: game.lines.findIndex((l) => l.includes('Scene: Liora'))});

    // Escape is the back key: it closes the interstitial the way back brought (as its ×), then
    // the settings panel; in the menu with nothing open the page, which cannot close its tab,
    // stays and shows no note that promises a way out.
    const menuAt = game.lines.length;
    await sleep(1500);
    if (await game.find(INTERSTITIAL)) {
      await game.page.keyboard.press('Escape');
      await game.waitFor('Back key: closes PrimaryInterstitial', {from: menuAt});
      await game.waitFor('Interstitial closed (primary)', {from: menuAt});
      await sleep(500);
    }
    await game.click(SETTINGS);
    await sleep(500);
    await game.page.keyboard.press('Escape');
    await game.waitFor('Back key: closes Canvas/Settings', {from: menuAt});
    await sleep(300);
    assert.equal(await game.find('Canvas/Settings'), null, 'the settings panel closed');
    await game.page.keyboard.press('Escape');
    await game.waitFor('Back key: the menu stays', {from: menuAt});
    await sleep(300);
    assert.equal(await game.find(LEAVE_NOTE), null);
    await game.viewShot('04-menu-after-escape');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// Two boxes (as `locate` gives them) overlap.
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test('a phone turned to landscape and back lays Liora out for each shape; the tip sign is where it was, its tap shows the tips and the camera\'s takes a photo', async () => {
  const game = await GamePage.open(browser, origin, PHONE, {name: 'phone-turned', query: `seed=13&${CONSENT}`});
  try {
    await toMenu(game);
    await game.touchTap(FRONT_CARD);
    await explained(game);
    const [sign, camera] = await Promise.all([game.locate(TIP_SIGN), game.locate(CAMERA)]);
    assert.ok(!overlap(sign, camera), `the tip sign ${JSON.stringify(sign)} clear of the camera`);
    await game.viewShot('01-upright');

    const upright = PHONE;
    const landscape = {...PHONE, width: PHONE.height, height: PHONE.width};
    await game.page.setViewport(landscape);
    await game.waitForScreen(Math.round(1080 * landscape.width / landscape.height), 1080);
    const turned = await game.locate(TIP_SIGN);
    assert.ok(!overlap(turned, await game.locate(CAMERA)), 'clear of the camera in landscape');
    assert.ok(turned.top >= 0 && turned.right <= turned.screenWidth, JSON.stringify(turned));
    await game.waitForRest([TIP_SIGN, CAMERA]);
    await game.viewShot('02-landscape');

    await game.page.setViewport(upright);
    await game.waitForScreen(1080, Math.round(1080 * upright.height / upright.width));
    const [back] = await game.waitForRest([TIP_SIGN, CAMERA]);
    await game.viewShot('03-upright-again');
    for (const side of ['left', 'top', 'right', 'bottom'])
      assert.ok(Math.abs(back[side] - sign[side]) < 1, `the tip sign's ${side}: ${back[side]}, not ${sign[side]}`);

    await game.touchTap(TIP_SIGN);
    await game.waitForObject(TIP_BUBBLE, true);
    await game.viewShot('04-tips');
    assert.ok(!game.logged('Photo saved'), 'the tap on the sign took no photo');
    await game.touchTap(`${TIP_BUBBLE}/Close`);
    await game.waitForObject(TIP_BUBBLE, false);
    await game.read(() => {
      HTMLAnchorElement.prototype.click = function () {
        window.photoLink = {name: this.download};
      };
    });
    await game.touchTap(CAMERA);
    await game.waitFor('Photo saved: look-');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('the browser\'s languages and its online state reach the game', async () => {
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
    await game.touchTap(FRONT_CARD);
    await explained(game);
    const home = await game.frame('01-home');
    await game.page.setOfflineMode(true);  // navigator.onLine turns false
    await game.touchTap(SUBMIT);
    await sleep(1200);
    const notice = await game.frame('02-offline-notice');
    assert.ok(!game.logged('internet connection!'), 'no battle offline');
    const popUp = await game.locate(NO_INTERNET);
    assert.ok(await game.changedShare(home, notice, popUp) > 1 / 2, 'the no-internet notice');
  } finally {
    await game.close();
  }
});

test('a damaged settings file in the browser\'s storage is kept aside and the game starts with defaults', async () => {
  const game = await GamePage.open(browser, origin, PHONE, {name: 'damaged-settings', query: 'seed=11'});
  try {
    await game.waitFor('Consent dialog shown');
    await game.read(() => FS.writeFile('/data/settings.json', '{"crowns": 4, "Muted'));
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
      const shots = await game.read(() => FS.readdir('/shots').filter((f) => f.endsWith('.png')));
      for (const f of shots) await game.savePng(`/shots/${f}`, path.basename(f, '.png'));
      assert.ok(shots.length >= 4, `screenshots: ${shots}`);
    } finally {
      await game.close();
    }
  });
}
