#include "sound/VOCPLAY.h"

#include <cstring>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/alloc.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "sound/SB.h"

CD_SND CD_Snd[kEfectos];
char* pWav = nullptr;
char Wav_Mem = 0;
char Init = 0;
char SB_SPK = 0;

void VOCPLAY_init() {
  std::memset(CD_Snd, 0, sizeof CD_Snd);
  pWav = nullptr;
  Wav_Mem = 0;
  Init = 0;
  SB_SPK = 0;
}

int InitSB() {
  if (!Init) {
    dos::atexit(DeInitSB);
    Init = 1;
  }
  SB_SPK = SBDetect() != -1 ? 1 : 0;
  return SB_SPK;
}

void DeInitSB() {
  if (Wav_Mem) {
    farfree(pWav);
    pWav = nullptr;
    Wav_Mem = 0;
  }
}

int Load_Snd() {
  dos::FILE* f = dos::fopen("ZUMBEL.SND", "rb");
  if (!f) return 0;
  Cabecera cabecera;
  dos::fread(&cabecera, sizeof cabecera, 1, f);
  dos::fread(CD_Snd, sizeof(CD_SND), kEfectos, f);
  dos::fclose(f);
  return 1;
}
