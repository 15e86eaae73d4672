// What the page's tests share: the site made from the demo CD, the same walk run by the native
// program headless (its screenshots), a static server, Debian's chromium driven by
// puppeteer-core, the script's key names as the browser's keys, and indexed PNGs read back.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { serve } = require('./server.js');

// Set by ctest (tests/CMakeLists.txt): the native build, the web build, chromium.
const env = {
  build: process.env.ZUMBEL_BUILD_DIR,
  web: process.env.ZUMBEL_WEB_BUILD_DIR,
  chromium: process.env.ZUMBEL_CHROMIUM || '/usr/bin/chromium',
};

// What a run needs and lacks, or '' (the test is then skipped: ctest's 77).
function missing() {
  if (!env.build || !fs.existsSync(path.join(env.build, 'zumbel-cd'))) return 'no native build';
  if (!env.web || !fs.existsSync(path.join(env.web, 'zumbel.wasm'))) return 'no web build (cmake --preset web)';
  if (!fs.existsSync(env.chromium)) return 'no chromium';
  try {
    require.resolve('puppeteer-core');
  } catch (e) {
    return 'no puppeteer-core (scripts/install-deps.sh web)';
  }
  return '';
}

function skipUnlessReady() {
  const why = missing();
  if (why) {
    console.log('skipped: ' + why);
    process.exit(77);
  }
}

function tempDir(name) { return fs.mkdtempSync(path.join(os.tmpdir(), 'zumbel-web-' + name + '-')); }

// The demo CD's site, made by the tool as a user makes it.
function makeSite(cd) {
  const site = tempDir('site');
  execFileSync(path.join(env.build, 'zumbel-cd'),
               ['web', cd || path.join(env.build, 'demo-cd'), '-o', site, '--program', env.web],
               { stdio: ['ignore', 'ignore', 'pipe'] });
  return site;
}

// The native program headless on the demo CD with a script; the files it wrote stay in dir.
function runNative(script, dir, extra) {
  const c = path.join(dir, 'C');
  fs.mkdirSync(c, { recursive: true });
  fs.writeFileSync(path.join(dir, 's.script'), script);
  try {
    execFileSync(path.join(env.build, 'zumbel'),
                 ['--headless', '--drive', 'C=' + c, '--script', path.join(dir, 's.script')].concat(extra || []),
                 { cwd: path.join(env.build, 'demo-cd'), env: Object.assign({}, process.env, { ZUMBEL_SEED: '7' }), stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000 });
  } catch (e) {
    if (e.status !== 0) throw new Error('native run: status ' + e.status + '\n' + e.stderr);
  }
}

// An indexed PNG (the screenshots): width, height, palette (768 bytes), index per pixel.
function readIndexedPng(file) {
  const b = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, depth = 0, type = 0;
  const palette = [], idat = [];
  while (at < b.length) {
    const len = b.readUInt32BE(at), kind = b.toString('latin1', at + 4, at + 8);
    const data = b.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') width = data.readUInt32BE(0), height = data.readUInt32BE(4), depth = data[8], type = data[9];
    if (kind === 'PLTE') palette.push(...data);
    if (kind === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  if (depth !== 8 || type !== 3) throw new Error(file + ': not an 8-bit indexed PNG');
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const index = new Uint8Array(width * height);
  const prev = new Uint8Array(width), line = new Uint8Array(width);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (width + 1)], row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? line[x - 1] : 0, up = prev[x], c = x > 0 ? prev[x - 1] : 0;
      let v = row[x];
      if (f === 1) v += a;
      else if (f === 2) v += up;
      else if (f === 3) v += (a + up) >> 1;
      else if (f === 4) {
        const p = a + up - c, pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
      }
      line[x] = v & 255;
    }
    index.set(line, y * width);
    prev.set(line);
  }
  while (palette.length < 768) palette.push(0);
  return { width, height, palette, index };
}

// Where two pictures differ: '' when they are the same, else the first differences said.
function differences(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width}x${a.height} against ${b.width}x${b.height}`;
  const said = [];
  let n = 0;
  for (let i = 0; i < a.index.length; ++i) {
    const pa = a.palette.slice(a.index[i] * 3, a.index[i] * 3 + 3).join(',');
    const pb = b.palette.slice(b.index[i] * 3, b.index[i] * 3 + 3).join(',');
    if (pa !== pb) {
      if (said.length < 5) said.push(`(${i % a.width},${Math.floor(i / a.width)}) ${pa} against ${pb}`);
      ++n;
    }
  }
  return n ? `${n} pixels differ: ${said.join('; ')}` : '';
}

async function launch() {
  const puppeteer = require('puppeteer-core');
  const args = ['--autoplay-policy=no-user-gesture-required', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: env.chromium, headless: true, args });
}

// The page open on the site at 640 x 480 (scale 1: the canvas holds the picture as it is).
async function openPage(browser, url, log) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => log && log.push('pageerror: ' + (e.stack || e.message)));
  page.on('console', (m) => log && log.push(m.text()));
  await page.setViewport({ width: 640, height: 480 });
  await page.goto(url + '?test&seed=7');
  await page.waitForFunction('window.zumbelTest && zumbelTest.pictures > 0', { timeout: 30000 });
  return page;
}

// Until the program has polled for input, finding none, for a while: the page's delivery
// point, as the script waits for one before its next line.
async function settle(page, ms) {
  await page.waitForFunction(`zumbelTest.exited !== null || zumbelTest.quietMs() >= ${ms || 300}`,
                             { timeout: 60000, polling: 20 });
}

// The script's key names ("alt+v", "down", "space", "a") as the browser's keys.
const named = {
  enter: 'Enter', esc: 'Escape', space: 'Space', tab: 'Tab', backspace: 'Backspace',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  home: 'Home', end: 'End', pgup: 'PageUp', pgdn: 'PageDown',
};
async function key(page, name) {
  const parts = name.split('+');
  const base = parts.pop();
  const mods = parts.map((m) => ({ alt: 'Alt', ctrl: 'Control', shift: 'Shift' })[m]);
  for (const m of mods) await page.keyboard.down(m);
  const k = named[base] || (/^f\d+$/.test(base) ? base.toUpperCase() : base);
  await page.keyboard.press(k);
  for (const m of mods.reverse()) await page.keyboard.up(m);
}

async function frame(page) { return page.evaluate('zumbelTest.frame()'); }

module.exports = {
  env, skipUnlessReady, tempDir, makeSite, runNative, readIndexedPng, differences, launch,
  openPage, settle, key, frame, serve,
};
