// The picture viewer (video/PCX16C) as a click on a picture runs it: the header's type, the main
// screen parked in extended memory, the 16-colour decoder in mode 12h or the 256-colour path,
// the screen back, a key typed for every wait; and the 16-colour decoder on the headers the
// viewer would not give it. An input of odd length is the icon-16 picture, whose music is the
// same bytes.
#include "fuzz/harness.h"
#include "video/PCX16C.h"
#include "xms/XMSSUPP.h"

namespace {

// The five 64 KB banks, once for the process as the program takes them at start.
void banks() {
  static bool done = false;
  if (done) return;
  done = true;
  XmsSupp* const b[5] = {&Xms_Image_Bank1, &Xms_Image_Bank2, &Xms_Image_Bank3, &Xms_Image_Bank4,
                         &Xms_Image_Bank5};
  for (XmsSupp* x : b) InitXms(x);
  GetInfo(&Xms_Image_Bank1);
  for (XmsSupp* x : b) AllocXms(64, x);
  for (XmsSupp* x : b)
    if (x->lError != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("F.PCX", data, size);
  const bool musica = size % 2 == 1;
  if (musica)
    fuzz::put_file("ZUMBEL.CR2", data, size);
  else
    fuzz::remove_file("ZUMBEL.CR2");
  fuzz::Waits waits;
  waits.key_after_polls = 5;
  waits.sound_polls = 100;
  fuzz::run(
      [musica] {
        // The decoder on a header of any other size too, which the viewer itself never gives
        // it: the file may have changed since its type was read.
        const int tipo = Lee_Cabecera("F.PCX");
        if (tipo != 1 && tipo != 3) {
          asigna_modo_video(0x12);
          lee_dibujo("F.PCX");
        }
        banks();
        fuzz::graphics_on();
        SONIDO = musica ? 1 : 0;
        Carga_PCX(const_cast<char*>("F.PCX"));
      },
      waits);
  return 0;
}
