// The door's calls: keys, typed text, the pointer, its buttons and the quit request going in;
// the picture with the pointer, the screen's buttons and the sound going out; a label spoken.
#include "platform/host/door.h"

#include "platform/audio/mixer.h"
#include "platform/bios/bios_data.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/offer.h"
#include "platform/devices/synth/synth.h"
#include "platform/devices/vga/vga.h"
#include "platform/dos/cp850.h"
#include "platform/dos/rtl.h"
#include "platform/host/pc_keys.h"

namespace pc::door {
namespace {

int g_quit_requests = 0;
uint32_t g_inputs = 0;

}  // namespace

bool key_down(uint16_t key_word) {
  ++g_inputs;
  // The high byte of the word is the scan code, so 0x1C0D hands on 0x1C. The controller gets the
  // press even when the buffer then refuses the word.
  keyboard_host_key(static_cast<uint8_t>(key_word >> 8), true);
  return kbd_push(key_word);
}

bool keyboard_empty() { return kbd_empty(); }

// While a key waits, the short circuit skips key_down, so neither the controller nor the input
// count sees the repeat.
bool key_repeat(uint16_t key_word) { return kbd_empty() && key_down(key_word); }

void key_up(uint16_t key_word) {
  ++g_inputs;
  keyboard_host_key(static_cast<uint8_t>(key_word >> 8), false);
}

bool type_char(uint8_t ch) {
  uint16_t word = key_for_char(ch);
  bool stored = key_down(word);
  // Released even when the word was not stored, or the controller would be left with the key down.
  key_up(word);
  return stored;
}

void type_text(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    // next_utf8 moves i on; the loop has no step of its own.
    int b = cp850::from_unicode(cp850::next_utf8(utf8, i));
    // Zero is dropped along with the characters that have no byte.
    if (b > 0) type_char(static_cast<uint8_t>(b));
  }
}

void pointer_move(int x, int y) {
  ++g_inputs;
  mouse_host_move(x, y);
}
void pointer_buttons(uint8_t held) {
  ++g_inputs;
  mouse_host_buttons(held);
}
uint32_t input_count() { return g_inputs; }
uint8_t pointer_buttons_held() { return mouse_host_buttons_held(); }
void pointer_position(int& x, int& y) { mouse_host_position(x, y); }

void request_quit() {
  // The first request only raises the count, for quit_requested to report; the second makes it 2
  // and does not return.
  if (++g_quit_requests >= 2) dos::exit(0);
}

bool quit_requested() { return g_quit_requests > 0; }

void picture(Snapshot& out) {
  // The snapshot comes first, since the pointer is drawn over what it put in out.
  vga_snapshot(out);
  mouse_overlay(out);
}

std::vector<ScreenButton> screen_buttons() {
  std::vector<ScreenButton> out;
  for (int i = 0; i < offered_count(); ++i) {
    const OfferedButton b = offered_button(i);
    // A character wins over a scan code; a scan code alone gets character byte 0.
    const uint16_t key = b.key_char   ? key_for_char(b.key_char)
                         : b.key_scan ? key_word(b.key_scan, 0)
                                      : 0;
    out.push_back({b.left, b.up, b.right, b.down, key});
  }
  return out;
}

void name_pointed() {
  int x, y;
  pointer_position(x, y);
  for (int i = 0; i < offered_count(); ++i) {
    const OfferedButton b = offered_button(i);
    if (x < b.left || x > b.right || y < b.up || y > b.down) continue;
    const std::string label = offered_label(i);
    if (!label.empty()) synth_say(label);
    // The first rectangle hit ends the search even without a label, so an overlapping later button
    // is never named.
    return;
  }
}

void audio_pull(float* out, size_t n, int rate) { audio::pull(out, n, rate); }

void reset() {
  // g_inputs is left running, so the input count carries on across a reset.
  g_quit_requests = 0;
  offer_reset();
}

}  // namespace pc::door
