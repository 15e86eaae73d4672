// The page's figures in headless chromium (bench/web.sh runs it): for the site at URL, the
// time from navigation to the first picture on the canvas (each run in a fresh browser, nothing
// cached), and the CPU of the whole browser (every process) per 10 s while the page waits on
// the main screen, beside the same browser on a page of a bare canvas.
//   node bench/web_page.js URL RUNS SECONDS
// Prints "what value" lines.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../tests/web/node_modules/puppeteer-core'));

const [url, runs, secs] = [process.argv[2], Number(process.argv[3] || 3), Number(process.argv[4] || 10)];
const tick = 100;  // USER_HZ

function launch() {
  const args = ['--autoplay-policy=no-user-gesture-required', '--mute-audio'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.ZUMBEL_CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// CPU ticks of a process and all its descendants.
function treeTicks(root) {
  const kids = new Map();
  const ticks = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(f[1]);
      ticks.set(Number(d), Number(f[11]) + Number(f[12]));
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(d));
    } catch (e) { /* gone */ }
  }
  let sum = 0;
  const todo = [root];
  while (todo.length) {
    const p = todo.pop();
    sum += ticks.get(p) || 0;
    todo.push(...(kids.get(p) || []));
  }
  return sum;
}

async function idle(browser, page) {
  const pid = browser.process().pid;
  const a = treeTicks(pid);
  await new Promise((r) => setTimeout(r, secs * 1000));
  const b = treeTicks(pid);
  return ((b - a) / tick) * 10 / secs;
}

(async () => {
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 960 });
    await page.goto(url);
    await page.waitForFunction('window.zumbelTest && zumbelTest.firstPictureMs > 0', { timeout: 30000 });
    loads.push(await page.evaluate('zumbelTest.firstPictureMs'));
    await page.waitForFunction('zumbelTest.quietMs() > 1000', { timeout: 60000 });
    console.log('idle page ' + (await idle(browser, page)).toFixed(3));
    await page.goto('about:blank');
    await page.setContent('<canvas width="640" height="480" style="width:1280px;height:960px"></canvas>');
    console.log('idle blank ' + (await idle(browser, page)).toFixed(3));
    await browser.close();
  }
  for (const l of loads) console.log('first-picture ' + l.toFixed(0));
})();
