// Sample playback from the timer interrupt, and the bank of the 19 sound effects.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// One entry of the sound bank's directory.
struct CD_SND {
  char Wave_Name[13];
  char ID_code;
  uint32_t Pos;   // offset of the clip in the bank file
  uint32_t Len;   // length of the clip, its 32-byte header included
};
#pragma pack(pop)
static_assert(sizeof(CD_SND) == 22);

constexpr int kEfectos = 19;
extern CD_SND CD_Snd[kEfectos];

extern char* pWav;
extern char Wav_Mem;
extern char Init;
extern char SB_SPK;   // 0 PC speaker, 1 Sound Blaster, 2 parallel-port DAC

int InitSB();
void DeInitSB();
int Load_Snd();

void VOCPLAY_init();
