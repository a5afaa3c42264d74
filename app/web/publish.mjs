// Makes the site a browser downloads the game from (build-web/site/) out of the emscripten
// build: its files under names made from their content, so that a browser may keep them for
// good; the page, with its loading texts in every language of the game; and a gzip and a
// brotli copy of every file that shrinks, for a server that sends them as they are
// (scripts/web.d/serve.mjs). A test page (the same page that takes the scripted-run options
// from its URL as well) is written outside the site, so that it is never published.
//
//   node publish.mjs --build DIR --assets DIR --out DIR [--test-page FILE]
//
// Writes DIR/sizes.json beside the site: every file as built, with gzip and with brotli.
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
const PAGE_TEXTS = ['game.title', 'splash.loading', 'web.failed'];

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
  const kept = new Set();
  const keep = (name) => {
    for (const n of [name, `${name}.gz`, `${name}.br`]) kept.add(n);
  };

  // Content-named files first: a page that names them is only written once they are there.
  const files = {};
  for (const name of ['dressup.js', 'dressup.wasm', 'dressup.data']) {
    const bytes = built(name);
    files[name] = contentName(name, bytes);
    sizes.push(await put(site, files[name], bytes, {contentNamed: true}));
    keep(files[name]);
  }

  const texts = pageTexts(path.join(args.assets, 'strings'));
  const template = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
  const pageFor = (urlOptions) => page(template, {
    GAME_BUILD: scriptJson({files, texts, urlOptions}),
    GAME_SCRIPT: files['dressup.js'],
  });
  const html = Buffer.from(pageFor(PLAYER_URL_OPTIONS));
  sizes.unshift(await put(site, 'index.html', html, {contentNamed: false}));
  keep('index.html');

  if (args['test-page']) {
    fs.mkdirSync(path.dirname(args['test-page']), {recursive: true});
    writeWhole(args['test-page'], pageFor([...PLAYER_URL_OPTIONS, ...TEST_URL_OPTIONS]));
  }

  // What an earlier build left behind.
  for (const name of fs.readdirSync(site))
    if (!kept.has(name)) fs.rmSync(path.join(site, name), {recursive: true, force: true});

  const total = (key) => sizes.reduce((sum, s) => sum + s[key], 0);
  const report = {files: sizes, total: {bytes: total('bytes'), gzip: total('gzip'), brotli: total('brotli')}};
  fs.writeFileSync(path.join(path.dirname(site), 'sizes.json'), JSON.stringify(report, null, 1) + '\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  publish(readArgs(process.argv.slice(2))).catch((e) => {
    console.error(e.message);
    process.exit(1);
  });
}
