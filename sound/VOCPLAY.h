// Sample playback from the timer interrupt, and the bank of the 19 sound effects.
#pragma once

#include <cstdint>

#include "LIBS/CD_FILES/CD_FILES.h"

extern CD_SND CD_Snd[kEfectos];

extern char* pWav;
extern char Wav_Mem;
extern char Init;
extern char SB_SPK;  // 0 PC speaker, 1 Sound Blaster, 2 parallel-port DAC

int InitSB();
void DeInitSB();
int Load_Snd();

void VOCPLAY_init();
