// The options file C:\Zumbel.CFG: read as the program reads it at start and in the dialog,
// then written back as the dialog saves it. An empty input stands for no file at all, which the
// program makes anew.
#include "app/CD_CFG.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    fuzz::remove_file("ZUMBEL.CFG");
  else
    fuzz::put_file("ZUMBEL.CFG", data, size);
  fuzz::run([] {
    Abre_Ficha_CD_CFG(0);
    if (CD_CFG) __builtin_trap();  // the file is never left open
    Abre_Ficha_CD_CFG(1);
    if (CD_CFG) __builtin_trap();
    Abre_Ficha_CD_CFG(0);
  });
  return 0;
}
