// The window's keys as the PC sees them (only where the window backend is built).
#ifdef ZUMBEL_HAVE_SDL
#include "platform/host/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

SDL_Keysym key(SDL_Keycode sym, uint16_t mod) {
  SDL_Keysym k{};
  k.sym = sym;
  k.mod = mod;
  return k;
}

TEST(SdlKeys, CtrlDigitsStandForTheListRowsAltFKeys) {
  // One case a line, each with its comment.
  // clang-format off
  struct Case {
    SDL_Keycode sym;
    uint16_t mod;
    uint16_t word;
  } cases[] = {
      {SDLK_1, KMOD_LCTRL, 0x6800},   // Alt+F1: row 1
      {SDLK_4, KMOD_LCTRL, 0x6B00},   // Alt+F4: row 4, which desktops take to close a window
      {SDLK_9, KMOD_RCTRL, 0x7000},
      {SDLK_0, KMOD_LCTRL, 0x7100},   // Alt+F10: row 10
      {SDLK_F4, KMOD_LALT, 0x6B00},   // the key itself, where the desktop leaves it
      {SDLK_1, KMOD_LALT, 0x7800},    // Alt+1 stays the category's key
      {SDLK_n, KMOD_LCTRL, 0x310E},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto word = host::sdl_key_word(key(c.sym, c.mod));
    ASSERT_TRUE(word.has_value()) << c.sym;
    EXPECT_EQ(*word, c.word) << c.sym;
  }
  // Plain digits are typed text, not keys of their own.
  EXPECT_FALSE(host::sdl_key_word(key(SDLK_4, 0)).has_value());
}

}  // namespace
#endif
