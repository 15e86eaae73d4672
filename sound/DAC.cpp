// The parallel-port DAC: InitDAC takes the LPT1 and LPT2 addresses from the BIOS data area, and
// LPT1DAC or LPT2DAC puts a sample on that port's data lines.
#include "sound/DAC.h"

#include "platform/bios/dos.h"

unsigned LPT1Addr = 0x378;
unsigned LPT2Addr = 0x278;

void DAC_init() {
  LPT1Addr = 0x378;
  LPT2Addr = 0x278;
}

void InitDAC() {
  unsigned lpt1 = peek(0x40, 0x08);
  unsigned lpt2 = peek(0x40, 0x0A);
  if (lpt1) LPT1Addr = lpt1;
  if (lpt2) LPT2Addr = lpt2;
}

void LPT1DAC(unsigned char b) { outportb(static_cast<uint16_t>(LPT1Addr), b); }
void LPT2DAC(unsigned char b) { outportb(static_cast<uint16_t>(LPT2Addr), b); }
