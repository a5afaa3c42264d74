// Figures of the browser build for docs/web.md, measured in headless chromium on the player's
// page and written to build-web/tests/figures.json: the first frame from localhost and over an
// emulated 10 Mbit/s network, what the page downloads before it, when the later assets arrive.
// Machines differ too much for a timed assertion: what is checked is that the first frame does
// not wait for the later assets.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {GamePage, PHONE, recordFigures, siteAndBrowser} from './harness.mjs';

const site = siteAndBrowser();

// 10 Mbit/s down, 5 up, 40 ms round trips (a good 4G or a modest home line).
const NETWORKS = {
  localhost: null,
  '10 Mbit/s': {offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8},
};

test('the first frame comes before the later assets have arrived, on localhost and at 10 Mbit/s (figures in figures.json)', async (t) => {
  const figures = {};
  for (const [network, conditions] of Object.entries(NETWORKS)) {
    const received = new Map();  // request id -> {url, bytes}
    const game = await GamePage.open(site.browser, site.origin, PHONE, {
      name: `first-frame-${network.replace(/\W+/g, '-')}`, page: 'index.html',
      before: async (page) => {
        const cdp = await page.createCDPSession();
        await cdp.send('Network.enable');
        if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
        const urls = new Map();
        cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
        cdp.on('Network.loadingFinished', (e) => {
          received.set(e.requestId, {url: urls.get(e.requestId), bytes: e.encodedDataLength});
        });
      }});
    try {
      await game.waitFor('First frame drawn after');
      const firstFrame = {at: await game.read(() => window.firstFrameAt)};
      await game.waitFor('more files arrived');
      const arrived = await game.read(() => performance.now());
      const files = [...received.values()].filter((f) => f.url?.startsWith(site.origin));
      const later = files.find((f) => f.url.includes('dressup-later.'));
      assert.ok(later, 'the later assets were downloaded');
      const bytes = (list) => list.reduce((s, f) => s + f.bytes, 0);
      figures[network] = {
        firstFrameMs: Math.round(firstFrame.at),
        laterAssetsArrivedMs: Math.round(arrived),
        downloadedBytes: bytes(files),
        laterAssetsBytes: later.bytes,
      };
      assert.ok(arrived > firstFrame.at, 'the first frame did not wait for the later assets');
      t.diagnostic(`${network}: first frame ${figures[network].firstFrameMs} ms, the later assets after ` +
        `${figures[network].laterAssetsArrivedMs} ms, ${(figures[network].downloadedBytes / 1e6).toFixed(2)} MB ` +
        `downloaded (${(later.bytes / 1e6).toFixed(2)} MB of them later)`);
    } finally {
      await game.close();
    }
  }
  recordFigures('firstFrame', figures);
});
