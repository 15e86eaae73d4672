// The host's one door into the emulated PC. A backend (window or headless) and the input script
// hand the PC what they receive through it and take what the PC shows from it; they include this
// header and host.h, and of the devices only the picture record it hands out (the VGA's
// devices/vga/snapshot.h).
//
// In: key presses and releases (PC key words, see pc_keys.h), typed characters, the pointer
// and its buttons, the user's request to end. Out: the picture with the mouse driver's pointer
// drawn over it, the buttons the screen offers (and their names, spoken on request), and the
// sound the host pulls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/devices/vga/snapshot.h"

namespace pc::door {

// A key pressed: its word goes into the BIOS keyboard buffer, its scan code to the keyboard
// controller. False when the buffer is full (the key is lost, as on the PC).
bool key_down(uint16_t key_word);
// The host repeats a held key: taken only while the keyboard buffer is empty, so that a key
// let go stops at once instead of running on through the keys stored meanwhile.
bool key_repeat(uint16_t key_word);
// The key released: only the keyboard controller sees it (its break code).
void key_up(uint16_t key_word);
// True while no key waits in the BIOS keyboard buffer.
bool keyboard_empty();
// A typed character (code page 850 byte), as the key that types it.
bool type_char(uint8_t ch);
// Text typed on the host (UTF-8), character by character; characters code page 850 lacks are
// dropped.
void type_text(std::string_view utf8);

enum Button : uint8_t { kLeft = 1, kRight = 2 };
// The pointer in screen coordinates (0..639, 0..479) and the buttons held (Button bits).
void pointer_move(int x, int y);
void pointer_buttons(uint8_t held);
uint8_t pointer_buttons_held();
// Counts every key and pointer event handed in, so that the machine can tell a user at work
// from a screen left alone.
uint32_t input_count();
// Where the pointer stands now, as the program sees it, whoever moved it last (the host's
// mouse, a game controller, the program itself).
void pointer_position(int& x, int& y);

// The user asked to end (closed the window). The first request leads the program out through
// its own shutdown at its next wait, as Ctrl-Break does; a second one ends it at once.
void request_quit();
bool quit_requested();

// The picture as the display shows it now, the mouse driver's pointer over it.
void picture(Snapshot& out);

// A button the program's screen offers: its rectangle (both corners included) and the key it
// stands for (a PC key word; 0 when only a click chooses it).
struct ScreenButton {
  int left, up, right, down;
  uint16_t key_word;
};
// The buttons the screen offers now, as the program's button toolkit told them, in the order a
// click takes them; none while it offers none (text mode, a picture shown, a message waiting
// for any key).
std::vector<ScreenButton> screen_buttons();
// The synthesiser on the line, when there is one, says the label of the offered button under
// the pointer (what the screen wrote on it), cutting what it was saying; nothing is said over
// no button or one without a label.
void name_pointed();

// The sound the PC makes: n samples at rate Hz, mono, -1 ... 1. The host calls it for every
// stretch of output (a window from its audio callback, headless from its virtual clock); the
// timer's ticks that fall in those samples run first. out null: the host has no sound card and
// takes the time alone (the ticks run, the samples are never made).
void audio_pull(float* out, size_t n, int rate);

// Back to no request and no button offered (the machine's power-on).
void reset();

}  // namespace pc::door
