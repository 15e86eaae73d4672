// The BIOS data area at 0040:0000 and the BIOS keyboard buffer in it (used inside platform/).
#pragma once

#include <cstdint>

namespace pc {

// The 256 bytes of the data area; peek/poke on segment 0040h read and write them.
uint8_t* bios_data();
void bios_data_reset();

// Data area offsets the system reads.
enum BiosData : uint16_t {
  kCom1BaseAddress = 0x00,  // I/O base of the first serial port (0 when absent)
  kLpt1Base = 0x08,         // I/O base of the first parallel port (0 when absent)
  kLpt2Base = 0x0A,
  kKbdHead = 0x1A,  // offset of the next key to read
  kKbdTail = 0x1C,  // offset where the next key is stored
  kKbdBufferStart = 0x1E,
  kKbdBufferEnd = 0x3E,  // one past the last of the 16 key words
};

// A key word as the BIOS stores it: the character code in the low byte, the scan code in the
// high byte; an extended key has character code 0.
bool kbd_push(uint16_t key);  // at the tail; false when the buffer is full (15 keys)
bool kbd_empty();
uint16_t kbd_pop();            // 0 when empty
void kbd_unget(uint16_t key);  // in front of every waiting key
int kbd_count();

}  // namespace pc
