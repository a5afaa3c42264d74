// Serves the browser build's site (build-web/site/) as a phone needs it: the gzip or brotli copy
// that app/web/publish.mjs made, as the browser accepts it, with Content-Encoding; files named
// after their content kept by the browser for a year, the rest checked again on every load;
// the right types for the wasm and the manifest. The browser tests serve the site through it
// too (tests/web/harness.mjs).
//
//   node serve.mjs --root DIR [--port 8080] [--lan] [--cert FILE --key FILE]
//
// Without --lan it listens on 127.0.0.1 only; with it on every interface, and it prints the
// addresses a phone on the same network can open. --cert and --key serve HTTPS.
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8', '.script': 'text/plain; charset=utf-8',
};
// publish.mjs names a file after its content: name.<12 hex digits>.ext.
const CONTENT_NAMED = /\.[0-9a-f]{12}\.[a-z]+$/;
const YEAR = 'public, max-age=31536000, immutable';

// The encodings the request accepts, best first, of those the site keeps copies in.
function acceptedEncodings(header = '') {
  const accepted = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0;
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => ok(name));
}

// `root` at /; `mounts` maps a path prefix ending in '/' to a folder of its own, or a path to
// one file (the tests' scripts and test page).
export function siteHandler(root, mounts = {}) {
  root = path.resolve(root);
  return (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://site').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    let base = root, rest = pathname;
    for (const [prefix, target] of Object.entries(mounts)) {
      if (prefix.endsWith('/') ? pathname.startsWith(prefix) : pathname === prefix) {
        [base, rest] = prefix.endsWith('/') ? [path.resolve(target), pathname.slice(prefix.length)]
          : [path.dirname(path.resolve(target)), path.basename(target)];
        break;
      }
    }
    const file = path.resolve(base, '.' + path.posix.normalize('/' + rest));
    if (!file.startsWith(base + path.sep) || /\.(gz|br)$/.test(file)) {
      res.writeHead(404).end();
      return;
    }
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('Not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': CONTENT_NAMED.test(file) ? YEAR : 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    let sent = file, size = stat.size, tag = `${stat.size.toString(36)}-${stat.mtimeMs.toString(36)}`;
    const copies = acceptedEncodings(req.headers['accept-encoding'])
      .map(([name, ext]) => [name, file + ext]).filter(([, f]) => fs.existsSync(f));
    if (fs.existsSync(file + '.br') || fs.existsSync(file + '.gz')) headers.Vary = 'Accept-Encoding';
    if (copies.length) {
      const [name, copy] = copies[0];
      headers['Content-Encoding'] = name;
      sent = copy;
      size = fs.statSync(copy).size;
      tag += `-${name}`;
    }
    headers.ETag = `"${tag}"`;
    headers['Content-Length'] = size;
    if (req.headers['if-none-match'] === headers.ETag) {
      delete headers['Content-Length'];
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(sent).on('error', () => res.destroy()).pipe(res);
  };
}

// The addresses of this machine that another device on its networks can reach.
export function lanAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((a) => a && !a.internal && a.family === 'IPv4').map((a) => a.address);
}

function readArgs(argv) {
  const args = {port: 8080, lan: false};
  for (let i = 0; i < argv.length; ++i) {
    const key = argv[i];
    if (key === '--lan') args.lan = true;
    else if (['--root', '--port', '--cert', '--key'].includes(key) && argv[i + 1] !== undefined)
      args[key.slice(2)] = argv[++i];
    else throw new Error(`serve: unknown option ${key}`);
  }
  if (!args.root) throw new Error('serve: --root is missing');
  if (Boolean(args.cert) !== Boolean(args.key)) throw new Error('serve: --cert needs --key, and --key --cert');
  return args;
}

function main() {
  const args = readArgs(process.argv.slice(2));
  const secure = Boolean(args.cert);
  const handler = siteHandler(args.root);
  const server = secure
    ? https.createServer({cert: fs.readFileSync(args.cert), key: fs.readFileSync(args.key)}, handler)
    : http.createServer(handler);
  const host = args.lan ? '0.0.0.0' : '127.0.0.1';
  server.listen(Number(args.port), host, () => {
    const scheme = secure ? 'https' : 'http';
    const port = server.address().port;
    console.log(`web: serving ${args.root} on ${scheme}://127.0.0.1:${port}/ (Ctrl-C stops)`);
    if (!args.lan) return;
    const addresses = lanAddresses();
    if (!addresses.length) console.log('web: this machine has no network address another device can reach');
    for (const a of addresses) console.log(`web: on a phone on the same network: ${scheme}://${a}:${port}/`);
    if (!secure) {
      console.log([
        'web: a phone plays the game from a plain http:// address, but installs it and keeps it for',
        'offline play only from HTTPS (or from localhost). To serve it over HTTPS, make a certificate',
        'for the address the phone opens and trust it on the phone, for example:',
        `  openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=${addresses[0] || '192.168.1.20'}" \\`,
        `    -addext "subjectAltName=IP:${addresses[0] || '192.168.1.20'}" -keyout key.pem -out cert.pem`,
        '  scripts/web --serve --lan --cert cert.pem --key key.pem',
        'then install cert.pem on the phone (Android: Settings > Security > Encryption & credentials >',
        'Install a certificate > CA certificate; iOS: open it, install the profile, then turn on full',
        'trust in Settings > General > About > Certificate Trust Settings). Or put build-web/site/ on',
        'any static web host with TLS: every file is named for its content and precompressed.',
      ].join('\n'));
    }
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
