// A module file that keeps to the seam: DOS files and console through the platform, formatting
// and memory operations from the standard library.
#include <cstdio>
#include <cstring>

#include "platform/dos/conio.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"

int Prueba_Bien() {
  char nombre[20];
  std::memset(nombre, 0, sizeof nombre);
  std::snprintf(nombre, sizeof nombre, "DATOS\\CD_D%02d.dat", 1);
  dos::FILE* f = dos::fopen(nombre, "rb");
  if (!f) {
    cprintf("no hay %s\n\r", nombre);
    dos::exit(1);
  }
  dos::fclose(f);
  return 1;
}
