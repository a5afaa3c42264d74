// Makes the site a browser downloads the game from (build-web/site/) out of the emscripten
// build: its files under names made from their content, so that a browser may keep them for
// good; the page, with its loading texts in every language of the game; the manifest and the
// icons (rasterised from the game's art) that let a phone install it; the service worker that
// keeps the whole build for offline play (app/web/sw.js); and a gzip and a brotli copy of every
// file that shrinks, for a server that sends them as they are (scripts/web.d/serve.mjs). A test page (the same page that takes the scripted-run options
// from its URL as well) is written outside the site, so that it is never published.
//
//   node publish.mjs --build DIR --assets DIR --out DIR [--later PATH,...] [--early PATH,...]
//                    [--test-page FILE]
//
// --later names the assets (files or folders under --assets) left out of the build's data
// package: they go into a package of their own that the game fetches once it runs, all but the
// files named by --early, which the data package holds.
//
// Writes sizes.json beside the site (every file as built, with gzip and with brotli) and
// publish.json (the options it was given, but the folders).
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

// The options any link may carry: they change nothing a player stored or sends anywhere.
const PLAYER_URL_OPTIONS = ['lang', 'offline'];
// A scripted run's options, for the browser tests only. Never the configuration (`set`: a link
// could send the player's token to another server), nor any folder.
const TEST_URL_OPTIONS = ['seed', 'script', 'fixed-dt', 'draw-screenshots-only', 'frames',
  'quit-after', 'stats', 'screen', 'safe-area'];
// The texts the page shows before the game's own string tables are loaded.
const PAGE_TEXTS = ['game.title', 'splash.loading', 'web.failed', 'leaderboard.offline'];
// The page's colour, behind the loading screen and around an installed game's window.
const THEME = '#1b0f24';
const ICON_ART = 'art/ui/screens/app_icon.svg';
const ICON_SIZES = [192, 512];

function readArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    const [key, value] = [argv[i], argv[i + 1]];
    if (!key.startsWith('--') || value === undefined) throw new Error(`publish: bad argument ${key}`);
    args[key.slice(2)] = value;
  }
  for (const required of ['build', 'assets', 'out'])
    if (!args[required]) throw new Error(`publish: --${required} is missing`);
  return args;
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// dressup.wasm -> dressup.0123456789ab.wasm
export function contentName(name, bytes) {
  const dot = name.indexOf('.');
  return `${name.slice(0, dot)}.${hashOf(bytes).slice(0, 12)}${name.slice(dot)}`;
}

// The texts of PAGE_TEXTS in every shipped language (a table may lack some: English stands in
// for each missing one in the page, as in the game).
function pageTexts(stringsDir) {
  const texts = {};
  for (const file of fs.readdirSync(stringsDir).filter((f) => f.endsWith('.json')).sort()) {
    const table = JSON.parse(fs.readFileSync(path.join(stringsDir, file), 'utf8'));
    const code = path.basename(file, '.json');
    texts[code] = Object.fromEntries(PAGE_TEXTS.filter((k) => typeof table[k] === 'string').map((k) => [k, table[k]]));
  }
  if (!texts.en || PAGE_TEXTS.some((k) => !(k in texts.en)))
    throw new Error(`publish: ${stringsDir}/en.json lacks one of ${PAGE_TEXTS.join(', ')}`);
  return texts;
}

function page(template, fields) {
  let html = template;
  for (const [key, value] of Object.entries(fields)) {
    const mark = `%${key}%`;
    if (!html.includes(mark)) throw new Error(`publish: the page template has no ${mark}`);
    html = html.split(mark).join(value);
  }
  const left = /%[A-Z_]+%/.exec(html);
  if (left) throw new Error(`publish: the page template's ${left[0]} is not filled`);
  return html;
}

// What a browser needs to install the game: English names (the game's title is the same in
// every language), a portrait window of its own, icons for round and square masks alike (the
// art keeps its picture inside the middle circle).
function manifest(title, description, icons) {
  return {
    id: './', name: title, short_name: title, description, lang: 'en', dir: 'ltr',
    start_url: './index.html', scope: './', display: 'standalone', orientation: 'portrait',
    theme_color: THEME, background_color: THEME, categories: ['games'],
    icons: ['any', 'maskable'].flatMap((purpose) => icons.map(({file, size}) =>
      ({src: file, sizes: `${size}x${size}`, type: 'image/png', purpose}))),
  };
}

// The icon's art as a PNG of `size` pixels square (librsvg's rsvg-convert).
function rasterise(svg, size) {
  try {
    return execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), svg], {maxBuffer: 1 << 26});
  } catch (e) {
    throw new Error(`publish: rsvg-convert (Debian's librsvg2-bin) could not rasterise ${svg}: ${e.message}`);
  }
}

// The files under `later` (relative to the assets folder) but those of `early` and the notes
// (*.md), in a package: a little-endian 32-bit length, a JSON list of the files
// ({files: [{path, size}]}, paths as the game sees them), then their bytes in that order.
function laterPackage(assets, later, early) {
  const files = [];
  const walk = (rel) => {
    const full = path.join(assets, rel);
    if (!fs.existsSync(full)) throw new Error(`publish: ${full} (named by --later) does not exist`);
    if (fs.statSync(full).isDirectory()) {
      for (const name of fs.readdirSync(full).sort()) walk(path.posix.join(rel, name));
    } else if (!rel.endsWith('.md') && !early.includes(rel)) {
      files.push(rel);
    }
  };
  later.forEach(walk);
  const bodies = files.map((rel) => fs.readFileSync(path.join(assets, rel)));
  const header = Buffer.from(JSON.stringify({
    files: files.map((rel, i) => ({path: `/assets/${rel}`, size: bodies[i].length}))}));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length);
  return Buffer.concat([length, header, ...bodies]);
}

// In a <script>: no "</script>" can end it early, whatever the texts hold.
const scriptJson = (value) => JSON.stringify(value).replace(/</g, '\\u003c');

const gzip = promisify(zlib.gzip);
const brotli = promisify(zlib.brotliCompress);
const compressors = {
  gz: (bytes) => gzip(bytes, {level: 9}),
  br: (bytes) => brotli(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_LGWIN]: 24, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}),
};
// Formats that are compressed already gain nothing.
const compresses = (name) => !/\.(png|jpe?g|webp|gz|br)$/.test(name);

// Writes `name` into the site (unless a content-named file is there already) and its
// compressed copies where they are smaller; returns its sizes.
async function put(site, name, bytes, {contentNamed}) {
  const file = path.join(site, name);
  if (!contentNamed || !fs.existsSync(file)) writeWhole(file, bytes);
  const sizes = {file: name, bytes: bytes.length, gzip: bytes.length, brotli: bytes.length};
  if (!compresses(name)) return sizes;
  await Promise.all(Object.entries(compressors).map(async ([ext, compress]) => {
    const copy = `${file}.${ext}`;
    let packed = contentNamed && fs.existsSync(copy) ? fs.readFileSync(copy) : await compress(bytes);
    if (packed.length >= bytes.length) {
      fs.rmSync(copy, {force: true});
      return;
    }
    if (!contentNamed || !fs.existsSync(copy)) writeWhole(copy, packed);
    sizes[ext === 'gz' ? 'gzip' : 'brotli'] = packed.length;
  }));
  return sizes;
}

// A server never sends half a file: each is written beside its place and renamed into it.
function writeWhole(file, bytes) {
  const temporary = `${file}.tmp-${process.pid}`;
  fs.writeFileSync(temporary, bytes);
  fs.renameSync(temporary, file);
}

async function publish(args) {
  const site = path.resolve(args.out);
  fs.mkdirSync(site, {recursive: true});
  const built = (name) => fs.readFileSync(path.join(args.build, name));
  const sizes = [];
  const published = new Set();
  const keep = (name) => {
    for (const n of [name, `${name}.gz`, `${name}.br`]) published.add(n);
  };

  // Content-named files first: a page that names them is only written once they are there.
  const files = {};
  for (const name of ['dressup.js', 'dressup.wasm', 'dressup.data']) {
    const bytes = built(name);
    files[name] = contentName(name, bytes);
    sizes.push(await put(site, files[name], bytes, {contentNamed: true}));
    keep(files[name]);
  }

  const list = (value) => (value ? value.split(',').filter(Boolean) : []);
  let later = null;
  if (list(args.later).length) {
    const bytes = laterPackage(args.assets, list(args.later), list(args.early));
    const file = contentName('dressup-later.data', bytes);
    sizes.push(await put(site, file, bytes, {contentNamed: true}));
    keep(file);
    files['dressup-later.data'] = file;
    later = {url: file, bytes: bytes.length};
  }

  const icons = [];
  for (const size of ICON_SIZES) {
    const bytes = rasterise(path.join(args.assets, ICON_ART), size);
    const file = contentName(`icon-${size}.png`, bytes);
    sizes.push(await put(site, file, bytes, {contentNamed: true}));
    keep(file);
    icons.push({file, size});
  }

  const texts = pageTexts(path.join(args.assets, 'strings'));
  const english = JSON.parse(fs.readFileSync(path.join(args.assets, 'strings/en.json'), 'utf8'));
  const appManifest = Buffer.from(JSON.stringify(
    manifest(english['game.title'], english['splash.subtitle'], icons), null, 1) + '\n');
  sizes.push(await put(site, 'manifest.webmanifest', appManifest, {contentNamed: false}));
  keep('manifest.webmanifest');
  const template = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
  const pageFor = (testing) => page(template, {
    GAME_BUILD: scriptJson({files, texts, later, testing, serviceWorker: !testing,
      urlOptions: testing ? [...PLAYER_URL_OPTIONS, ...TEST_URL_OPTIONS] : PLAYER_URL_OPTIONS}),
    GAME_SCRIPT: files['dressup.js'],
    GAME_ICON: icons[0].file,
  });
  const html = Buffer.from(pageFor(false));
  sizes.unshift(await put(site, 'index.html', html, {contentNamed: false}));
  keep('index.html');

  // The tests' page keeps no build for offline play: each journey downloads what it plays.
  if (args['test-page']) {
    fs.mkdirSync(path.dirname(args['test-page']), {recursive: true});
    writeWhole(args['test-page'], pageFor(true));
  }

  // Last: a browser that finds a new service worker fetches everything it names at once.
  const kept = ['index.html', 'manifest.webmanifest', ...icons.map((i) => i.file), ...Object.values(files)];
  const version = hashOf(kept.map((f) => `${f} ${hashOf(fs.readFileSync(path.join(site, f)))}`).join('\n')).slice(0, 12);
  const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
    .replace('%GAME_SERVICE_WORKER%', () => scriptJson({version, files: kept}));
  sizes.push(await put(site, 'sw.js', Buffer.from(worker), {contentNamed: false}));
  keep('sw.js');

  // What an earlier build left behind.
  for (const name of fs.readdirSync(site))
    if (!published.has(name)) fs.rmSync(path.join(site, name), {recursive: true, force: true});

  // How this site was made, for a tool that makes another build like it (the browser tests).
  const {build, assets, out, ...options} = args;
  fs.writeFileSync(path.join(path.dirname(site), 'publish.json'), JSON.stringify(options, null, 1) + '\n');

  const total = (key) => sizes.reduce((sum, s) => sum + s[key], 0);
  const report = {version, files: sizes, total: {bytes: total('bytes'), gzip: total('gzip'), brotli: total('brotli')}};
  fs.writeFileSync(path.join(path.dirname(site), 'sizes.json'), JSON.stringify(report, null, 1) + '\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  publish(readArgs(process.argv.slice(2))).catch((e) => {
    console.error(e.message);
    process.exit(1);
  });
}
