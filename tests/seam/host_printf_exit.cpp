// Breaks the seam: the host's standard output and process end instead of the PC's console and
// exit list.
#include <cstdio>
#include <cstdlib>

void Prueba_Salida() {
  std::printf("adios\n");
  std::exit(1);
}
