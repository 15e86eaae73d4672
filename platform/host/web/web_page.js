// The program's side of the page (web_page.h), linked into zumbel.js as a JS library. The page's
// state (event queue, canvas, audio) is zumbel-page.js's Module.zumbelPage; these functions only
// reach it.
mergeInto(LibraryManager.library, {
  zumbel_page_now_ms: function () {
    return performance.now();
  },

  // Back at the time, or at once when the page queues an event (zumbel-page.js calls wake).
  zumbel_page_wait__deps: ['$Asyncify'],
  zumbel_page_wait: function (ms) {
    var page = Module['zumbelPage'];
    // Through handleSleep every time: on the way back in (the rewind) it must see the call.
    Asyncify.handleSleep(function (wakeUp) {
      if (page.events.length > 0) {
        wakeUp();
        return;
      }
      var timer = setTimeout(done, ms);
      function done() {
        clearTimeout(timer);
        page.wake = null;
        wakeUp();
      }
      page.wake = done;
    });
  },

  zumbel_page_next_event: function (ev, code, key, cap) {
    var e = Module['zumbelPage'].events.shift();
    if (!e) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(ev >> 2) + i] = e.n[i] | 0;
    stringToUTF8(e.code || '', code, cap);
    stringToUTF8(e.key || '', key, cap);
    return e.n[0];
  },

  zumbel_page_present: function (rgba, w, h, y) {
    Module['zumbelPage'].present(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, y);
  },

  zumbel_page_audio_rate: function () {
    return Module['zumbelPage'].audioRate();
  },

  zumbel_page_audio_playing: function () {
    return Module['zumbelPage'].audioPlaying() ? 1 : 0;
  },

  zumbel_page_audio_push: function (samples, n) {
    Module['zumbelPage'].audioPush(HEAPF32.slice(samples >> 2, (samples >> 2) + n));
  },
});
