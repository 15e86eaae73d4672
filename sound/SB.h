// The Sound Blaster output device: detection on bases 210h..260h and direct 8-bit output.
#pragma once

#include <cstdint>

extern uint16_t BPORT;  // base
extern uint16_t XPORT;  // DSP reset (base + 6)
extern uint16_t WPORT;  // DSP command / data write, write-buffer status (base + Ch)
extern uint16_t RPORT;  // DSP read data (base + Ah)
extern uint16_t APORT;  // DSP read-buffer status (base + Eh)
extern char READY;      // the byte the DSP answers after a reset

int SBDetect();
void SBSendByte(unsigned char b);

void SB_init();
