// The published site as scripts/web --serve sends it: each file in the encoding the browser
// asks for, the same bytes once decoded, the right type, cached for good only when its name is
// its content; nothing outside the site.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import {startServer, siteDir, repoRoot} from './harness.mjs';
import {lanAddresses} from '../../scripts/web.d/serve.mjs';

let server, origin;
before(async () => {
  ({server, origin} = await startServer());
});
after(() => server?.close());

function get(pathname, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request(`${origin}${pathname}`, {method, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    });
    req.on('error', reject);
    req.end();
  });
}

const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b};

test('every file of the site comes in the encoding asked for, decodes to the file, and is cached for good only when named for its content', async () => {
  const files = fs.readdirSync(siteDir).filter((f) => !/\.(gz|br)$/.test(f));
  assert.ok(files.includes('index.html') && files.some((f) => f.endsWith('.wasm')), `${files}`);
  const types = {html: 'text/html', js: 'text/javascript', wasm: 'application/wasm',
    data: 'application/octet-stream', webmanifest: 'application/manifest+json', png: 'image/png'};
  for (const file of files) {
    const original = fs.readFileSync(path.join(siteDir, file));
    const compressible = !file.endsWith('.png');
    for (const [accept, expected] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['identity', undefined],
      ['br;q=0, gzip', 'gzip'], ['', undefined]]) {
      const res = await get(`/${file}`, {'Accept-Encoding': accept});
      assert.equal(res.status, 200, file);
      assert.equal(res.headers['content-encoding'], compressible ? expected : undefined, `${file} for "${accept}"`);
      assert.deepEqual(decode[res.headers['content-encoding']](res.body), original, `${file} for "${accept}"`);
      assert.equal(Number(res.headers['content-length']), res.body.length);
      if (compressible) assert.equal(res.headers.vary, 'Accept-Encoding');
      if (compressible && expected) assert.ok(res.body.length < original.length, `${file} is smaller ${expected}`);
    }
    const res = await get(`/${file}`);
    assert.ok(res.headers['content-type'].startsWith(types[file.split('.').pop()]), `${file}: ${res.headers['content-type']}`);
    const contentNamed = /\.[0-9a-f]{12}\./.test(file);
    assert.equal(res.headers['cache-control'], contentNamed ? 'public, max-age=31536000, immutable' : 'no-cache', file);
    // A page checked again on every load costs a short answer when it has not changed.
    const again = await get(`/${file}`, {'If-None-Match': res.headers.etag});
    assert.equal(again.status, 304, file);
    assert.equal(again.body.length, 0);
  }
  assert.equal((await get('/')).headers['content-type'], 'text/html; charset=utf-8');
});

test('the server answers nothing outside the site, nor anything but reads', async () => {
  for (const p of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fCMakeCache.txt', '/missing.js',
    '/index.html.br', '/%E0%A4%A']) {
    const res = await get(p);
    assert.ok([400, 404].includes(res.status), `${p}: ${res.status}`);
  }
  assert.equal((await get('/index.html', {}, 'POST')).status, 405);
  const head = await get('/index.html', {'Accept-Encoding': 'br'}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
});

// scripts/web --serve --lan: every interface, and the addresses a phone on the same network opens.
test('with --lan the site is served on every interface, at each address it prints, with how to serve HTTPS', async () => {
  const serve = spawn(process.execPath, [path.join(repoRoot, 'scripts/web.d/serve.mjs'), '--root', siteDir,
    '--port', '0', '--lan'], {stdio: ['ignore', 'pipe', 'inherit']});
  try {
    let printed = '';
    serve.stdout.on('data', (d) => (printed += d));
    const end = Date.now() + 30000;
    while (!/serving .* on http:\/\/127\.0\.0\.1:\d+\//.test(printed) || !/HTTPS|no network address/.test(printed)) {
      assert.ok(Date.now() < end && serve.exitCode === null, `serve.mjs printed:\n${printed}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    await new Promise((r) => setTimeout(r, 200));  // the rest of its lines
    const port = /127\.0\.0\.1:(\d+)/.exec(printed)[1];
    const addresses = lanAddresses();
    for (const address of addresses) {
      assert.ok(printed.includes(`http://${address}:${port}/`), printed);
      const res = await fetch(`http://${address}:${port}/index.html`);
      assert.equal(res.status, 200, address);
    }
    if (addresses.length) assert.match(printed, /openssl req -x509 .*\n.*subjectAltName=IP:/);
    else assert.match(printed, /no network address/);
  } finally {
    serve.kill();
  }
});
