// The Sound Blaster as an output: SBDetect resets the DSP on each base from 210h until one
// answers and turns its speaker on; SBSendByte sends a sample by the direct 8-bit output command.
#include "sound/SB.h"

#include "platform/bios/dos.h"

uint16_t BPORT = 0x210;
uint16_t XPORT = 0x216;
uint16_t WPORT = 0x21C;
uint16_t RPORT = 0x21A;
uint16_t APORT = 0x21E;
char READY = static_cast<char>(0xAA);

void SB_init() {
  BPORT = 0x210;
  XPORT = 0x216;
  WPORT = 0x21C;
  RPORT = 0x21A;
  APORT = 0x21E;
}

int SBDetect() {
  unsigned char leido = 0;
  const auto listo = static_cast<unsigned char>(READY);
  while (leido != listo && BPORT < 0x270) {
    outportb(XPORT, 1);
    outportb(XPORT, 0);
    for (int i = 0; i < 100 && leido != listo; ++i) leido = inportb(RPORT);
    if (leido != listo) {
      BPORT += 0x10;
      XPORT += 0x10;
      WPORT += 0x10;
      RPORT += 0x10;
      APORT += 0x10;
    }
  }
  if (BPORT >= 0x270) return -1;
  while (inportb(WPORT) & 0x80) {
  }
  outportb(WPORT, 0xD1);  // speaker on
  return 0;
}

void SBSendByte(unsigned char b) {
  while (inportb(WPORT) & 0x80) {
  }
  outportb(WPORT, 0x10);  // direct 8-bit output
  while (inportb(WPORT) & 0x80) {
  }
  outportb(WPORT, b);
}
