// What the backend asks of the page's own script (web_page.js, linked as a JS library): its
// clock, a wait that returns at the time or at the page's next event, the events queued, the
// canvas drawn, and the sound handed to the audio worklet.
#pragma once

#include <cstdint>

extern "C" {
// Milliseconds on the page's clock (performance.now).
double zumbel_page_now_ms();
// Gives the page its thread for up to ms milliseconds, back sooner when an event comes.
void zumbel_page_wait(int ms);
// The next queued event into ev[0..3] (kind, then its numbers) and, for a key, its code and key
// strings (UTF-8, cut to cap bytes); its kind, 0 when none waits.
int zumbel_page_next_event(int* ev, char* code, char* key, int cap);
// The picture, RGBA, w x h, drawn at row y of the 640 x 480 canvas (the rest black).
void zumbel_page_present(const uint8_t* rgba, int w, int h, int y);
// The rate the page's audio runs at (Hz), 0 before it has one; whether it plays now.
int zumbel_page_audio_rate();
int zumbel_page_audio_playing();
// n samples, mono, -1 ... 1, for the audio worklet to play in turn.
void zumbel_page_audio_push(const float* samples, int n);
}

namespace host::web {

// The kinds of event the page queues, and the bits of a key's modifiers.
enum EventKind : int { kKeyDown = 1, kKeyUp = 2, kMove = 3, kButtons = 4, kWheel = 5 };
enum KeyBits : int { kAlt = 1, kCtrl = 2, kShift = 4, kNumLock = 8, kRepeat = 16 };

}  // namespace host::web
