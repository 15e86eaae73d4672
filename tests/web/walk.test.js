// The demo CD's site in headless chromium: the page loads and shows the main screen, and a walk
// through the list, the panel, the picture viewer, the options (saved) and Salir gives the very
// pictures the native program gives headless for the same keys.
'use strict';
const h = require('./harness.js');
h.skipUnlessReady();
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');

// A step: the script's line, and the name of the picture looked at after it.
const walk = [
  ['key down', 'list'], ['key down', 'list2'], ['key alt+f1', 'panel'], ['key alt+v', 'viewer'],
  ['key space', 'back'], ['key alt+c', 'options'], ['key alt+n', 'toggled'],
  ['key alt+s', 'saved'], ['key alt+a', 'closed'], ['click 100 266', 'clicked'],
];

// A script line carried out in the page, as the user would: a key, or a click on the canvas.
async function step(page, line) {
  const [what, a, b] = line.split(' ');
  if (what === 'key') return h.key(page, a);
  await page.mouse.click(Number(a), Number(b));
}

test('a walk through the demo CD gives the native pictures, and Salir ends it', async () => {
  const dir = h.tempDir('walk');
  let script = 'screenshot ' + path.join(dir, 'start.png') + '\n';
  for (const [line, shot] of walk) script += `${line}\nscreenshot ${path.join(dir, shot + '.png')}\n`;
  script += 'key alt+s\n';
  h.runNative(script, dir);

  const site = h.makeSite();
  const srv = await h.serve(site);
  const browser = await h.launch();
  const log = [];
  try {
    const page = await h.openPage(browser, srv.url, log);
    await h.settle(page);
    const look = async (name) => {
      const want = h.readIndexedPng(path.join(dir, name + '.png'));
      const got = await h.frame(page);
      assert.strictEqual(h.differences(got, want), '', name + '\n' + log.slice(-5).join('\n'));
    };
    await look('start');
    // The canvas shows what the frame holds, colour for colour, at scale 1.
    const rgba = await page.evaluate('zumbelTest.canvasRGBA()');
    const f = await h.frame(page);
    for (const i of [0, 123457, 640 * 300 + 20, 640 * 479 + 639]) {
      const c = f.palette.slice(f.index[i] * 3, f.index[i] * 3 + 3);
      assert.deepStrictEqual(rgba.slice(i * 4, i * 4 + 3), c, 'canvas pixel ' + i);
    }
    for (const [line, shot] of walk) {
      await step(page, line);
      await h.settle(page);
      await look(shot);
      // The README's picture of the page, as the browser shows it (ZUMBEL_WEB_PICTURE=FILE).
      if (shot === 'panel' && process.env.ZUMBEL_WEB_PICTURE) await page.screenshot({ path: process.env.ZUMBEL_WEB_PICTURE });
    }
    await h.key(page, 'alt+s');
    await page.waitForFunction('zumbelTest.exited !== null', { timeout: 30000 });
    assert.strictEqual(await page.evaluate('zumbelTest.exited'), 0);
  } catch (e) {
    console.log(log.join('\n'));
    throw e;
  } finally {
    await browser.close();
    await srv.close();
  }
});
