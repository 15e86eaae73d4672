// The background picture loader (video/CD_PCX) on a file named on the command line, in the
// 640 x 480 x 256 mode as at start.
#include "fuzz/harness.h"
#include "video/CD_PCX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("F.PCX", data, size);
  fuzz::run([] {
    fuzz::graphics_on();
    Inicializa_Dibujo(-2, "F.PCX");
  });
  return 0;
}
