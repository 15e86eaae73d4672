// ALSA's library writes its errors on standard error itself (eight lines on a machine without a
// sound card, on every start, whatever the sound card of the PC): they are dropped instead, so
// that zumbel's standard error holds only what zumbel says. Whether a device opened is SDL's to
// tell (sdl_audio.h).
#pragma once

namespace host {

// Sets ALSA's error handler to one that drops what it is given, where the library is installed;
// it stays loaded, so SDL's ALSA driver finds the same library with the handler set. Before SDL
// starts its audio; once is enough.
void alsa_errors_quiet();

}  // namespace host
