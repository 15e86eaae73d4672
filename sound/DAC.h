// The home-made 8-bit DAC on the data lines of a parallel port.
#pragma once

extern unsigned LPT1Addr;
extern unsigned LPT2Addr;

void InitDAC();
void LPT1DAC(unsigned char b);
void LPT2DAC(unsigned char b);

void DAC_init();
