// The sound bank ZUMBEL.SND (sound/VOCPLAY): its directory, every clip it names loaded with the
// position and length the directory gives, two effects played as the program plays them (the
// whole clip, or streamed when it does not fit), and the third streamed.
#include "LIBS/CD_FILES/CD_FILES.h"
#include "fuzz/harness.h"
#include "sound/VOCPLAY.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("ZUMBEL.SND", data, size);
  fuzz::Waits waits;
  waits.sound_polls = 100;
  fuzz::run(
      [] {
        InitSB();
        if (!Load_Snd()) return;
        for (const CD_SND& e : CD_Snd)
          CargaWav("ZUMBEL.SND", static_cast<int32_t>(e.Pos), static_cast<int32_t>(e.Len));
        DeInitSB();
        Sonido(0);
        Sonido(1);
        PlayLongWav("ZUMBEL.SND", static_cast<int32_t>(CD_Snd[2].Pos),
                    static_cast<int32_t>(CD_Snd[2].Len));
        DeInitSB();
      },
      waits);
  return 0;
}
