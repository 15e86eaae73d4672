// The icon sheet ZUMBEL2.IMG (video/CD_ICONS) with the animated pointer's frames allocated, as
// at start, and every icon then drawn from it.
#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "fuzz/harness.h"
#include "video/CD_ICONS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("ZUMBEL2.IMG", data, size);
  fuzz::run([] {
    fuzz::graphics_on();
    PunteroRaton = 100;
    inicializa_raton_grafico(0, 0, 618, 460);
    Inicializa_Iconos();
    Coloca_Iconos_Dos_Windows();
    for (int k = 1; k <= 16; ++k) Coloca_Iconos(k);
  });
  return 0;
}
