// The BIOS data area's 256 bytes and the keyboard buffer's ring in it (push, pop, put back,
// count), and peek and poke on real-mode memory, where a look at the buffer's head is a poll.
#include "platform/bios/bios_data.h"

#include <cstring>

#include "platform/bios/dos.h"
#include "platform/bios/interrupts.h"
#include "platform/clock/clock.h"

namespace pc {
namespace {

uint8_t g_bda[256];

uint16_t word_at(uint16_t off) { return static_cast<uint16_t>(g_bda[off] | (g_bda[off + 1] << 8)); }
void set_word(uint16_t off, uint16_t v) {
  g_bda[off] = static_cast<uint8_t>(v);
  g_bda[off + 1] = static_cast<uint8_t>(v >> 8);
}
uint16_t next_slot(uint16_t off) {
  off = static_cast<uint16_t>(off + 2);
  return off >= kKbdBufferEnd ? static_cast<uint16_t>(kKbdBufferStart) : off;
}

}  // namespace

uint8_t* bios_data() { return g_bda; }

void bios_data_reset() {
  std::memset(g_bda, 0, sizeof g_bda);
  set_word(kKbdHead, kKbdBufferStart);
  set_word(kKbdTail, kKbdBufferStart);
}

bool kbd_empty() { return word_at(kKbdHead) == word_at(kKbdTail); }

bool kbd_push(uint16_t key) {
  uint16_t tail = word_at(kKbdTail);
  uint16_t next = next_slot(tail);
  if (next == word_at(kKbdHead)) return false;
  set_word(tail, key);
  set_word(kKbdTail, next);
  return true;
}

uint16_t kbd_pop() {
  if (kbd_empty()) return 0;
  uint16_t head = word_at(kKbdHead);
  uint16_t key = word_at(head);
  set_word(kKbdHead, next_slot(head));
  return key;
}

void kbd_unget(uint16_t key) {
  uint16_t head = word_at(kKbdHead);
  uint16_t prev = head == kKbdBufferStart ? static_cast<uint16_t>(kKbdBufferEnd - 2)
                                          : static_cast<uint16_t>(head - 2);
  if (prev == word_at(kKbdTail)) return;  // full: the key is lost, as with the real buffer
  set_word(prev, key);
  set_word(kKbdHead, prev);
}

int kbd_count() {
  int n = 0;
  for (uint16_t h = word_at(kKbdHead); h != word_at(kKbdTail); h = next_slot(h)) ++n;
  return n;
}

}  // namespace pc

// Reading the keyboard buffer's head word is how programs look for a waiting key without
// taking it: it counts as an input poll.
uint16_t peek(uint16_t seg, uint16_t off) {
  if (seg == 0x40 && off == pc::kKbdHead && pc::kbd_empty()) pc::machine_input_poll();
  auto* p = static_cast<uint8_t*>(MK_FP(seg, off));
  auto* q = static_cast<uint8_t*>(MK_FP(seg, static_cast<uint16_t>(off + 1)));
  return static_cast<uint16_t>((p ? *p : 0xFF) | ((q ? *q : 0xFF) << 8));
}

uint8_t peekb(uint16_t seg, uint16_t off) {
  auto* p = static_cast<uint8_t*>(MK_FP(seg, off));
  return p ? *p : 0xFF;
}

void poke(uint16_t seg, uint16_t off, uint16_t value) {
  pokeb(seg, off, static_cast<uint8_t>(value));
  pokeb(seg, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(value >> 8));
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
  if (auto* p = static_cast<uint8_t*>(MK_FP(seg, off))) *p = value;
}
