// Playing the browser build as a phone's player does, with real touches where the game draws
// its objects: texts in the player's language, an item worn on the doll, Prom and Couple played
// to a battle, a window turned and a landscape phone, the online leaderboard through a local
// service.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {GamePage, PHONE, DESKTOP, CARDS, sleep, toMenu, explained, repoRoot, PATIENCE_MS, siteAndBrowser} from './harness.mjs';

const FRONT_CARD = 'Deck';
const CONSENT = 'script=/scripts/consent-accept.script';
const PHONE_LANDSCAPE = {...PHONE, width: PHONE.height, height: PHONE.width};
const SUBMIT = 'Canvas/Submit';
const BACK = 'Canvas/TopBar/Back';

const site = siteAndBrowser();
const play = (viewport, options, fn) => GamePage.with(site.browser, site.origin, viewport, options, fn);

const table = (code) => JSON.parse(fs.readFileSync(path.join(repoRoot, 'assets/strings', `${code}.json`), 'utf8'));

// Every text of a scene file that names a string-table key, with its object's path, on objects
// the scene shows from the start; texts whose figures the game fills in are left out.
function keyedTexts(scene) {
  const english = table('en');
  const found = [];
  const walk = (object, parent) => {
    const where = parent ? `${parent}/${object.name}` : object.name;
    if (object.active === false) return;
    for (const c of object.components || [])
      if (c.type === 'Text' && c.key && !english[c.key]?.includes('{')) found.push({path: where, key: c.key});
    for (const child of object.children || []) walk(child, where);
  };
  const data = JSON.parse(fs.readFileSync(path.join(repoRoot, 'assets/scenes', `${scene}.json`), 'utf8'));
  for (const object of data.objects) walk(object, '');
  return found;
}

// The scene's texts on the screen are those of the language's table (English where it lacks one).
async function assertTextsIn(game, scene, code) {
  const texts = table(code), english = table('en');
  const expected = keyedTexts(scene);
  assert.ok(expected.length >= 5, `texts of ${scene}: ${JSON.stringify(expected)}`);
  for (const {path: where, key} of expected) {
    const shown = await game.find(where);
    assert.ok(shown, `${scene}: ${where} is on the screen`);
    assert.equal(shown.text, texts[key] ?? english[key], `${scene}: ${where} (${key}) in ${code}`);
  }
}

test('the game\'s texts are in the browser\'s language, Russian, or the link\'s, German: on the menu and in Liora', async () => {
  // (In Russian the regional ad network asks no consent.)
  for (const [code, setup] of [['ru', {languages: ['ru-RU', 'en-US'], consent: false}], ['de', {query: 'lang=de'}]]) {
    await play(PHONE, {
      name: `texts-${code}`, query: [CONSENT, setup.query].filter(Boolean).join('&'),
      before: setup.languages && ((page) => page.evaluateOnNewDocument((l) => {
        Object.defineProperty(navigator, 'languages', {get: () => l});
      }, setup.languages)),
    }, async (game) => {
      await toMenu(game, {consent: setup.consent ?? true});
      await assertTextsIn(game, 'Menu', code);
      await game.viewShot('01-menu');
      await game.touchTap(FRONT_CARD);
      await explained(game);
      await assertTextsIn(game, 'Liora', code);
      await game.viewShot('02-liora');
    });
  }
});

// Taps the first item of a category and checks that the doll wears that item's own picture:
// the part's renderer shows it, and most of the pixels where the part is drawn changed.
async function wearFirstItem(game, category, part) {
  const tab = `Canvas/Tabs/Content/Tab_${category}`;
  const item = `Canvas/Lists/${category}/Content/ItemButton`;
  await game.touchTap(tab);
  const [button] = await game.waitForRest([item]);
  const picture = (await game.locate(`${item}/Picture`)).sprite;
  assert.ok(picture, `${item} shows an item`);
  const before = await game.locate(part);
  assert.notEqual(before.sprite, picture, `the doll does not wear ${picture} yet`);
  const shotBefore = await game.frame();
  await game.touchTap(item);
  const end = Date.now() + PATIENCE_MS;
  while ((await game.locate(part)).sprite !== picture) {
    assert.ok(Date.now() < end, `${part} did not take ${picture} in time:\n${game.log()}`);
    await sleep(100);
  }
  await game.waitForRest([part]);
  await sleep(500);  // the item's burst fades
  const worn = await game.locate(part);
  const shotAfter = await game.frame();
  const changed = await game.changedShare(shotBefore, shotAfter, worn);
  assert.ok(changed > 0.2, `${part}: ${(changed * 100).toFixed(1)} % of its pixels changed`);
  return {button, picture};
}

// The battle after a tap on "Battle!": the judges, then the win pop-up or "Try again".
async function battle(game) {
  const from = game.lines.length;
  await game.touchTap(SUBMIT);
  await game.waitFor('StartAnalayzer', {from});
  const end = Date.now() + PATIENCE_MS;
  for (;;) {
    const [won, lost] = await Promise.all([game.find('Canvas/WinPopUp'), game.find('Canvas/TryAgainBtn')]);
    if (won || lost) return won ? 'won' : 'lost';
    assert.ok(Date.now() < end, `no result of the battle in time:\n${game.log()}`);
    await sleep(250);
  }
}

test('an item tapped in Liora is worn on the doll: its own picture, where the doll shows that part', async () => {
  await play(PHONE, {name: 'item-worn', query: `seed=3&${CONSENT}`}, async (game) => {
    await toMenu(game);
    await game.touchTap(FRONT_CARD);
    await explained(game);
    await wearFirstItem(game, 'hair', 'Canvas/Stage/Doll/Body/hair');
    await wearFirstItem(game, 'top', 'Canvas/Stage/Doll/Body/top');
    await game.viewShot('01-dressed');
    assert.deepEqual(game.errors, []);
  });
});

for (const [scene, part, category] of [['Prom', 'Canvas/Stage/Doll/Body/hair', 'hair'],
  ['Couple', 'Canvas/Stage/Doll/Body/Girl/hair', 'hair']]) {
  test(`${scene}, brought to the front with a tap on its card, is dressed and played to a battle's end`, async () => {
    await play(PHONE, {name: `battle-${scene.toLowerCase()}`, query: `seed=5&${CONSENT}`}, async (game) => {
      await toMenu(game);
      await game.touchTap(CARDS[scene]);  // a side card turns to the front
      assert.equal(await toMenu(game, {consent: false}), scene);
      await game.touchTap(FRONT_CARD);
      // (Couple explains itself only when its help is tapped.)
      if (scene === 'Couple') await game.waitFor('Scene: Couple');
      else await explained(game, scene);
      await wearFirstItem(game, category, part);
      await game.viewShot('01-dressed');
      const result = await battle(game);
      await game.viewShot(`02-${result}`);
      assert.deepEqual(game.errors, []);
    });
  });
}

// The window turns and turns back: the layout follows, and taps land where the game now draws.
test('a phone turned to landscape and back: the layout follows each turn and the taps land on what they aim at', async () => {
  await play(PHONE, {name: 'turned', query: `seed=8&${CONSENT}`}, async (game) => {
    await toMenu(game);
    await game.touchTap(FRONT_CARD);
    await explained(game);
    const turns = [[PHONE_LANDSCAPE, 'top', 'Canvas/Stage/Doll/Body/top'],
      [PHONE, 'hair', 'Canvas/Stage/Doll/Body/hair']];
    for (const [viewport, category, part] of turns) {
      const from = game.lines.length;
      await game.page.setViewport(viewport);
      await game.waitFor('Screen: ', {from});
      const back = await game.locate(BACK);
      assert.equal(back.screenWidth > back.screenHeight, viewport.width > viewport.height, 'the logical screen turned');
      await wearFirstItem(game, category, part);
      await game.viewShot(`${viewport.width}x${viewport.height}`);
    }
    const from = game.lines.length;
    await game.touchTap(BACK);
    await game.waitFor('Scene: Menu', {from});
    assert.deepEqual(game.errors, []);
  });
});

test('on a phone held in landscape the game is played from the menu to a dressed doll', async () => {
  await play(PHONE_LANDSCAPE, {name: 'landscape', query: `seed=9&${CONSENT}`}, async (game) => {
    await toMenu(game);
    const deck = await game.locate(FRONT_CARD);
    assert.ok(deck.screenWidth > deck.screenHeight, 'a landscape screen');
    await game.viewShot('01-menu');
    await game.touchTap(FRONT_CARD);
    await explained(game);
    await wearFirstItem(game, 'hair', 'Canvas/Stage/Doll/Body/hair');
    await game.viewShot('02-liora');
    assert.deepEqual(game.errors, []);
  });
});

// --- The online leaderboard --------------------------------------------------------------------

const serviceBuild = path.join(repoRoot, 'build/server/leaderboard-server');

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = s.address();
      s.close(() => resolve(port));
    });
  });
}

// scripts/leaderboard-server on free ports of 127.0.0.1, taking CORS requests from `webOrigin`.
async function startLeaderboard(webOrigin) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-leaderboard-'));
  const config = JSON.parse(fs.readFileSync(path.join(repoRoot, 'tests/server/test-config.json'), 'utf8'));
  config.webOrigins = [webOrigin];
  fs.writeFileSync(path.join(dir, 'config.json'), JSON.stringify(config));
  const stack = spawn(path.join(repoRoot, 'scripts/leaderboard-server'), ['--build', path.join(repoRoot, 'build'),
    '--dir', path.join(dir, 'data'), '--port', String(await freePort()), '--redis-port', String(await freePort()),
    '--config', path.join(dir, 'config.json'), '--copies', '1', '--ready-file', path.join(dir, 'ready')],
  {stdio: ['ignore', fs.openSync(path.join(dir, 'stack.log'), 'w'), 'inherit'], detached: true});
  const ready = path.join(dir, 'ready');
  const end = Date.now() + PATIENCE_MS;
  while (!(fs.existsSync(ready) && fs.statSync(ready).size > 0)) {
    if (stack.exitCode !== null || Date.now() > end) {
      throw new Error(`the leaderboard did not start:\n${fs.readFileSync(path.join(dir, 'stack.log'), 'utf8')}`);
    }
    await sleep(100);
  }
  const stop = async () => {
    if (stack.exitCode === null) {
      const ended = new Promise((resolve) => stack.once('exit', resolve));
      process.kill(stack.pid, 'SIGTERM');
      await ended;
    }
    fs.rmSync(dir, {recursive: true, force: true});
  };
  return {url: fs.readFileSync(ready, 'utf8').trim(), stop};
}

test('the leaderboard in the browser, through a local service: a battle won, the board shows the player with the crowns the service took', {
  skip: !fs.existsSync(serviceBuild) && `no service built at ${serviceBuild} (scripts/check builds it first)`,
}, async () => {
  const board = await startLeaderboard(site.origin);
  try {
    // The service's address reaches the test page only from the test itself, never from a URL.
    await play(DESKTOP, {
      name: 'online-board',
      query: 'seed=7&fixed-dt=0.0166666667&draw-screenshots-only&script=/journeys/12-online-board-win.script',
      before: (page) => page.evaluateOnNewDocument((url) => {
        window.gameTestArguments = ['--set', `gameServices.url=${url}`];
      }, board.url),
    }, async (game) => {
      await game.waitFor('Quit by script', {timeout: 2 * PATIENCE_MS});
      const order = [`Game services: online leaderboard at ${board.url}`, 'Game services: registered as',
        'Authentication successful', 'StartAnalayzer', 'taken by "crowns_total"', 'leaderboard "crowns_total" shown'];
      let at = 0;
      for (const text of order) {
        const i = game.lines.findIndex((l, k) => k >= at && l.includes(text));
        assert.ok(i >= 0, `"${text}" after line ${at}:\n${game.log()}`);
        at = i;
      }
      const crowns = (await game.settings()).crowns;
      assert.ok(crowns >= 1, `crowns ${crowns}`);
      const account = JSON.parse(Buffer.from(await game.dataFile('leaderboard-account.json')).toString('utf8'));
      const standing = await (await fetch(`${board.url}/v1/boards/crowns_total/players/${account.id}?around=1`)).json();
      assert.equal(JSON.stringify(standing).includes(`"score":${crowns}`), true, JSON.stringify(standing));
      const shots = await game.read(() => FS.readdir('/shots').filter((f) => f.startsWith('03-board-')).sort());
      await game.savePng(`/shots/${shots[shots.length - 1]}`, '03-board');
    });
  } finally {
    await board.stop();
  }
});
