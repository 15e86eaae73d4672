// The page beyond the walk: the options saved on drive C: survive a reload (IndexedDB), a host
// program is refused with its message and the catalog comes back, and the machine's sound
// reaches the audio worklet as the native program's capture has it, and a touch is the pointer.
'use strict';
const h = require('./harness.js');
h.skipUnlessReady();
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');

let site, srv, browser;
test.before(async () => {
  site = h.makeSite();
  srv = await h.serve(site);
  browser = await h.launch();
});
test.after(async () => {
  await browser.close();
  await srv.close();
});

async function keys(page, names) {
  for (const k of names) {
    await h.key(page, k);
    await h.settle(page);
  }
}

test('options saved in the page are there after a reload, as in a second native run', async () => {
  const dir = h.tempDir('reload');
  const change = ['alt+c', 'alt+n', 'alt+s', 'alt+a'];
  h.runNative(change.map((k) => 'key ' + k + '\n').join('') + 'key alt+s\n', dir);
  h.runNative('key alt+c\nscreenshot ' + path.join(dir, 'reopened.png') + '\nkey alt+a\nkey alt+s\n', dir);
  const fresh = h.tempDir('fresh');
  h.runNative('key alt+c\nscreenshot ' + path.join(fresh, 'dialog.png') + '\nkey alt+a\nkey alt+s\n', fresh);
  const reopened = h.readIndexedPng(path.join(dir, 'reopened.png'));
  assert.notStrictEqual(h.differences(reopened, h.readIndexedPng(path.join(fresh, 'dialog.png'))), '',
                        'the change shows in the dialog');

  const context = await browser.createBrowserContext();  // an IndexedDB of its own
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 640, height: 480 });
    await page.goto(srv.url + '?test&seed=7');
    await page.waitForFunction('window.zumbelTest && zumbelTest.pictures > 0', { timeout: 30000 });
    await h.settle(page);
    await keys(page, change);
    await page.waitForFunction('zumbelTest.syncs > 0', { timeout: 10000 });
    await page.reload();
    await page.waitForFunction('window.zumbelTest && zumbelTest.pictures > 0', { timeout: 30000 });
    await h.settle(page);
    await keys(page, ['alt+c']);
    assert.strictEqual(h.differences(await h.frame(page), reopened), '');
    // The file itself, byte for byte, as the native program wrote it.
    const native = fs.readdirSync(path.join(dir, 'C')).find((n) => /^zumbel\.cfg$/i.test(n));
    const inPage = await page.evaluate(`(() => {
      const n = Module.FS.readdir('/c').find((f) => /^zumbel\\.cfg$/i.test(f));
      return n ? Array.from(Module.FS.readFile('/c/' + n)) : null; })()`);
    assert.deepStrictEqual(inPage, Array.from(fs.readFileSync(path.join(dir, 'C', native))));
  } finally {
    await context.close();
  }
});

// A run and an install from the first row, Adivina el Número (a shell script on the CD, installed
// with the CD's XCOPY, itself a shell script): each refused on the text screen in the screen's
// words, and the main screen back as it was after a key.
const refusals = [
  { what: 'a host program run', keys: ['alt+f1', 'alt+e', 'enter'], said: /ADIVINA: no se puede ejecutar en el navegador/ },
  { what: 'an install through a tool', keys: ['alt+f1', 'alt+i'], type: 'C:\\ADIVINA', then: ['esc', 'alt+a'],
    said: /XCOPY: no se puede ejecutar en el navegador/ },
];
for (const r of refusals) {
  test(r.what + ' is refused in the screen\'s own words, and the catalog comes back', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const log = [];
      page.on('console', (m) => log.push(m.text()));
      await page.setViewport({ width: 640, height: 480 });
      await page.goto(srv.url + '?test&seed=7');
      await page.waitForFunction('window.zumbelTest && zumbelTest.pictures > 0', { timeout: 30000 });
      await h.settle(page);
      const main = await h.frame(page);
      await keys(page, r.keys);
      if (r.type) {
        await page.keyboard.type(r.type);
        await h.settle(page);
        await keys(page, r.then);
      }
      const shown = await h.frame(page);
      assert.strictEqual(shown.height, 400, 'the text screen shows the refusal\n' + log.join('\n'));
      assert.match(log.join('\n'), r.said);
      await keys(page, ['space']);
      assert.strictEqual(h.differences(await h.frame(page), main), '', 'the main screen as it was');
      assert.strictEqual(await page.evaluate('zumbelTest.exited'), null);
    } finally {
      await context.close();
    }
  });
}

test('the machine\'s sound reaches the audio worklet', async () => {
  const dir = h.tempDir('sound');
  h.runNative('key alt+s\n', dir, ['--audio-out', path.join(dir, 'cap')]);
  const first = fs.readFileSync(path.join(dir, 'cap', '0001.wav'));
  const rate = first.readUInt32LE(24), bytes = first.readUInt32LE(40);
  const nativeSeconds = bytes / rate;

  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 640, height: 480 });
    await page.goto(srv.url + '?test&seed=7');
    await page.waitForFunction('window.zumbelTest && zumbelTest.pictures > 0', { timeout: 30000 });
    await h.settle(page);
    const heard = await page.evaluate(`(() => {
      const rate = Module.zumbelPage.audioRate();
      let n = 0, first = -1, last = -1, peak = 0;
      for (const b of zumbelTest.audio) for (const s of b) {
        if (Math.abs(s) > 0.01) { if (first < 0) first = n; last = n; }
        peak = Math.max(peak, Math.abs(s));
        ++n;
      }
      // The sound itself, from a little before it starts.
      const all = [];
      for (const b of zumbelTest.audio) for (const s of b) all.push(s);
      const from = Math.max(0, first - rate / 50);
      return { rate, n, first, last, peak, worklet: zumbelTest.worklet, from,
               samples: all.slice(from, last + 1) };
    })()`);
    // Everything up to the sound's end reached the worklet (silence after it may not: the output
    // stops while nothing plays).
    const said = JSON.stringify(Object.assign({}, heard, { samples: heard.samples.length }));
    assert.ok(heard.first >= 0 && heard.worklet > heard.last, said);
    assert.ok(heard.peak > 0.05, 'not silence: ' + said);
    // The same sound: the capture's bytes at their rate, taken to the page's rate, lie over the
    // page's samples (the best of the shifts of up to 20 ms) with a correlation near 1.
    const pcm = first.subarray(44, 44 + bytes);
    const at = (t) => {
      const x = t * rate, i = Math.floor(x), f = x - i;
      if (i < 0 || i + 1 >= pcm.length) return 0;
      return ((pcm[i] - 128) * (1 - f) + (pcm[i + 1] - 128) * f) / 128;
    };
    let best = -1;
    for (let shift = 0; shift < heard.rate / 50 * 2; shift += 4) {
      let xy = 0, xx = 0, yy = 0;
      for (let m = 0; m < heard.samples.length; m += 3) {
        const x = at((m - shift) / heard.rate), y = heard.samples[m];
        xy += x * y, xx += x * x, yy += y * y;
      }
      best = Math.max(best, xy / Math.sqrt(xx * yy || 1));
    }
    assert.ok(best > 0.9, 'correlation ' + best);
    // The start-up sound lasts as long in the page as in the native capture.
    const seconds = (heard.last - heard.first) / heard.rate;
    assert.ok(Math.abs(seconds - nativeSeconds) < 0.25 * nativeSeconds + 0.05,
              `${seconds} s in the page, ${nativeSeconds} s natively`);
  } finally {
    await context.close();
  }
});

test('a tap on the canvas is a click of the pointer', async () => {
  const dir = h.tempDir('tap');
  h.runNative('click 100 266\nscreenshot ' + path.join(dir, 'clicked.png') + '\nkey alt+s\n', dir);
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 640, height: 480, hasTouch: true });
    await page.goto(srv.url + '?test&seed=7');
    await page.waitForFunction('window.zumbelTest && zumbelTest.pictures > 0', { timeout: 30000 });
    await h.settle(page);
    await page.touchscreen.tap(100, 266);
    await h.settle(page);
    assert.strictEqual(h.differences(await h.frame(page), h.readIndexedPng(path.join(dir, 'clicked.png'))), '');
  } finally {
    await context.close();
  }
});
