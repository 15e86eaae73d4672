// The page around the program (zumbel.js): the canvas scaled sharply to the page, the keys,
// pointer and touches queued for the backend (web_page.js), the sound to the audio worklet
// (zumbel-audio.js), the CD's files from beside the page, drive C: in IndexedDB, and a few
// hooks for the page's tests (window.zumbelTest).
'use strict';
(function () {
  const W = 640, H = 480;
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const ctx = canvas.getContext('2d', { alpha: false });
  const frame = document.createElement('canvas');  // the picture at 1:1
  frame.width = W;
  frame.height = H;
  const fctx = frame.getContext('2d', { alpha: false });
  const image = fctx.createImageData(W, H);
  const testing = new URLSearchParams(location.search).has('test');

  const page = {
    events: [],
    wake: null,
    audio: null,
    node: null,
    push(n, code, key) {
      page.events.push({ n: n, code: code, key: key });
      if (page.wake) page.wake();
    },
  };

  const test = {
    firstPictureMs: 0,
    pictures: 0,
    syncs: 0,
    exited: null,
    worklet: 0,      // samples the worklet said it received
    audio: [],       // the blocks handed to it (kept only with ?test)
    frame() {
      const p = Module._zumbel_web_frame();
      if (!p) return null;
      const b = Module.HEAPU8;
      const dims = new Uint32Array(b.buffer.slice(p, p + 8));
      const w = dims[0], h = dims[1];
      return {
        width: w,
        height: h,
        palette: Array.from(b.subarray(p + 8, p + 8 + 768)),
        index: Array.from(b.subarray(p + 776, p + 776 + w * h)),
      };
    },
    quietMs() { return Module._zumbel_web_quiet_ms ? Module._zumbel_web_quiet_ms() : 0; },
    canvasRGBA() { return Array.from(ctx.getImageData(0, 0, canvas.width, canvas.height).data); },
  };
  window.zumbelTest = test;

  // --- the picture -------------------------------------------------------------------------
  let prescale = 1;
  // The window's sharp rule: at a whole scale each pixel copied (the canvas at 640 x 480 and
  // scaled by CSS without blending); at a fractional one drawn at the next whole multiple and
  // blended down by the browser, so text stays sharp.
  function layout() {
    const scale = Math.min(innerWidth / W, innerHeight / H);
    const s = scale >= 1 ? scale : Math.max(scale, 0.25);
    prescale = Module._zumbel_web_sharp_prescale ? Module._zumbel_web_sharp_prescale(s) : 1;
    if (canvas.width !== W * prescale) {
      canvas.width = W * prescale;
      canvas.height = H * prescale;
    }
    canvas.style.imageRendering = prescale === 1 ? 'pixelated' : 'auto';
    canvas.style.width = W * s + 'px';
    canvas.style.height = H * s + 'px';
    canvas.style.left = Math.floor((innerWidth - W * s) / 2) + 'px';
    canvas.style.top = Math.floor((innerHeight - H * s) / 2) + 'px';
    draw();
  }
  function draw() {
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(frame, 0, 0, canvas.width, canvas.height);
  }
  page.present = function (rgba, w, h, y) {
    image.data.fill(0);
    for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
    image.data.set(rgba, y * W * 4);
    fctx.putImageData(image, 0, 0);
    draw();
    if (!test.pictures++) {
      test.firstPictureMs = performance.now();
      note.textContent = '';
    }
  };
  addEventListener('resize', layout);

  // --- keys --------------------------------------------------------------------------------
  function bits(e, repeat) {
    let b = 0;
    if (e.altKey) b |= 1;
    if (e.ctrlKey) b |= 2;
    if (e.shiftKey) b |= 4;
    if (!e.getModifierState || e.getModifierState('NumLock')) b |= 8;
    if (repeat) b |= 16;
    return b;
  }
  // The browser keeps some keys whatever the page does (Ctrl+W, Ctrl+T, Ctrl+N, Ctrl+Tab, and
  // the desktop's Alt+Tab, Alt+F4): those never reach the program. What the page may take it
  // takes, so that Alt+letters, F keys and Ctrl+digits are the program's, not the browser's menus.
  function ours(e) { return !e.metaKey && !(e.ctrlKey && e.shiftKey); }
  addEventListener('keydown', (e) => {
    if (!ours(e)) return;
    e.preventDefault();
    startAudio();
    page.push([1, bits(e, e.repeat)], e.code, e.key);
  });
  addEventListener('keyup', (e) => {
    if (!ours(e)) return;
    e.preventDefault();
    page.push([2, bits(e, false)], e.code, e.key);
  });

  // --- the pointer and touches -------------------------------------------------------------
  let held = 0;
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * W / r.width), Math.floor((e.clientY - r.top) * H / r.height)];
  }
  function inside(p) { return p[0] >= 0 && p[1] >= 0 && p[0] < W && p[1] < H; }
  function bit(e) { return e.pointerType === 'mouse' ? (e.button === 0 ? 1 : e.button === 2 ? 2 : 0) : 1; }
  canvas.addEventListener('pointerdown', (e) => {
    const p = at(e), b = bit(e);
    e.preventDefault();
    canvas.focus();
    startAudio();
    if (!b || !inside(p)) return;  // a press on the bars around the picture is no click
    canvas.setPointerCapture(e.pointerId);
    held |= b;
    page.push([4, held, p[0], p[1]]);
  });
  addEventListener('pointerup', (e) => {
    const b = bit(e);
    if (!(held & b)) return;
    const p = at(e);
    held &= ~b;
    page.push([4, held, Math.min(Math.max(p[0], 0), W - 1), Math.min(Math.max(p[1], 0), H - 1)]);
  });
  addEventListener('pointermove', (e) => {
    const p = at(e);
    if (inside(p)) page.push([3, p[0], p[1]]);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    const notches = e.deltaY < 0 ? 1 : e.deltaY > 0 ? -1 : 0;
    if (notches) page.push([5, notches]);
  }, { passive: false });

  // --- sound -------------------------------------------------------------------------------
  const Ctx = window.AudioContext || window.webkitAudioContext;
  if (Ctx) {
    try {
      page.audio = new Ctx({ latencyHint: 'interactive' });
      page.audio.audioWorklet.addModule('zumbel-audio.js').then(() => {
        page.node = new AudioWorkletNode(page.audio, 'zumbel-sound', { outputChannelCount: [2] });
        page.node.port.onmessage = (e) => { test.worklet = e.data; };
        page.node.connect(page.audio.destination);
      }, () => { page.node = null; });
    } catch (err) {
      page.audio = null;
    }
  }
  // A browser lets a page sound only after a key or a click on it.
  function startAudio() {
    if (page.audio && page.audio.state !== 'running' && !quietSuspended) page.audio.resume();
  }
  page.audioRate = () => (page.audio ? page.audio.sampleRate : 0);
  // The output runs only while there is sound: a running AudioContext costs the browser's audio
  // thread a wake-up every 128 samples, ten times what the whole page costs waiting on the main
  // screen. After a second of silence it is suspended; the first block with sound in it starts
  // it again (the worklet stores 40 ms before it plays, which covers the start).
  let quietSince = 0, quietSuspended = false;
  page.audioPlaying = () => !!(page.node && (page.audio.state === 'running' || quietSuspended));
  page.audioPush = (block) => {
    if (testing && test.audio.length < 4000) test.audio.push(block.slice());
    let sound = false;
    for (let i = 0; i < block.length && !sound; ++i) sound = block[i] !== 0;
    const now = performance.now();
    if (sound) {
      quietSince = 0;
      if (quietSuspended) {
        quietSuspended = false;
        page.audio.resume();
      }
    } else if (!quietSince) {
      quietSince = now;
    } else if (!quietSuspended && now - quietSince > 1000 && page.audio.state === 'running') {
      quietSuspended = true;
      page.audio.suspend();
    }
    if (quietSuspended) return;  // silence, while nothing plays it
    page.node.port.postMessage(block, [block.buffer]);
  };

  // --- files -------------------------------------------------------------------------------
  // The CD's files come from cd/ beside the page, as the manifest `zumbel-cd web` wrote lists
  // them. The small ones (catalogs, icons, sounds' tables: many files, few bytes) are fetched
  // before the program starts, many at a time, so that the first screen reads them from memory;
  // a larger one (a background, a picture, a program's files) is fetched the first time the
  // program reads it, the program's read waiting for it (ASYNCIFY, through fd_read): a CD of
  // hundreds of megabytes starts as fast as a small one, and only what is looked at is loaded.
  const kFetchedAtStart = 32 * 1024;
  function cdUrl(p) { return 'cd/' + p.split('/').map(encodeURIComponent).join('/'); }

  // A file whose bytes come at its first read. The read that finds them missing gives the page
  // its thread until they are there; the same read, run again on the way back in, goes through
  // handleSleep too (which ends the rewind) and then finds them.
  function lazyFile(FS, dir, name, f) {
    const node = FS.createFile(dir, name, {}, true, false);
    let data = null;
    Object.defineProperty(node, 'usedBytes', { get: () => f.s });
    const ops = Object.assign({}, node.stream_ops);
    ops.read = function (stream, buffer, offset, length, position) {
      if (!data || Asyncify.state === Asyncify.State.Rewinding) {
        Asyncify.handleSleep((wakeUp) => {
          fetch(cdUrl(f.p)).then((r) => r.arrayBuffer()).then((b) => {
            data = new Uint8Array(b);
            wakeUp();
          }, () => {
            data = new Uint8Array(f.s);  // not served: zeros, rather than a program that hangs
            wakeUp();
          });
        });
        if (Asyncify.state === Asyncify.State.Unwinding) return 0;
      }
      if (position >= data.length) return 0;
      const n = Math.min(data.length - position, length);
      buffer.set(data.subarray(position, position + n), offset);
      return n;
    };
    node.stream_ops = ops;
  }

  async function loadCd(FS) {
    const manifest = await (await fetch('manifest.json')).json();
    FS.mkdir('/cd');
    for (const d of manifest.dirs) FS.mkdir('/cd/' + d);
    const now = [];
    for (const f of manifest.files) {
      if (f.s <= kFetchedAtStart) {
        now.push(f);
        continue;
      }
      const slash = f.p.lastIndexOf('/');
      lazyFile(FS, '/cd/' + f.p.slice(0, slash + 1), f.p.slice(slash + 1), f);
      FS.chmod('/cd/' + f.p, f.x ? 0o555 : 0o444);
    }
    let next = 0;
    async function worker() {
      while (next < now.length) {
        const f = now[next++];
        const data = new Uint8Array(await (await fetch(cdUrl(f.p))).arrayBuffer());
        if (data.length !== f.s) throw new Error(f.p + ': ' + data.length + ' bytes, not ' + f.s);
        FS.writeFile('/cd/' + f.p, data);
        FS.chmod('/cd/' + f.p, f.x ? 0o555 : 0o444);
      }
    }
    await Promise.all(Array.from({ length: 8 }, worker));
  }

  // Drive C: in IndexedDB: read before the program starts, written back after each file the
  // program makes is renamed whole (its files are made under a temporary name, then renamed)
  // and after a file written in place is closed.
  let syncing = null, again = false;
  function syncC(FS) {
    if (syncing) { again = true; return; }
    syncing = new Promise((done) => FS.syncfs(false, () => {
      test.syncs++;
      syncing = null;
      done();
      if (again) { again = false; syncC(FS); }
    }));
  }
  function watchC(FS) {
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const r = rename.apply(this, arguments);
      if (String(to).startsWith('/c/')) setTimeout(() => syncC(FS), 0);
      return r;
    };
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = stream && stream.path && stream.path.startsWith('/c/') && (stream.flags & 3);
      const r = close.apply(this, arguments);
      if (wrote) setTimeout(() => syncC(FS), 0);
      return r;
    };
  }

  function fail(what) {
    note.textContent = 'No se ha podido cargar el CD: ' + what;
    note.style.color = '#f66';
  }

  window.Module = {
    zumbelPage: page,
    canvas: canvas,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [function () {
      const FS = Module.FS;
      const seed = new URLSearchParams(location.search).get('seed');
      if (seed) Module.ENV.ZUMBEL_SEED = seed;
      Module.addRunDependency('zumbel-files');
      FS.mkdir('/c');
      FS.mount(FS.filesystems.IDBFS, {}, '/c');
      const c = new Promise((done) => FS.syncfs(true, () => done()));
      Promise.all([c, loadCd(FS)]).then(() => {
        watchC(FS);
        Module.removeRunDependency('zumbel-files');
      }, (err) => fail(err.message || String(err)));
    }],
    onRuntimeInitialized() {
      layout();
      canvas.focus();
      Module.callMain(['--cd', '/cd', '--drive', 'C=/c']);
    },
    onExit(status) {
      test.exited = status;
      syncC(Module.FS);
      note.textContent = 'zumbel ha terminado. Recargue la página para volver a empezar.';
    },
  };
  layout();
})();
