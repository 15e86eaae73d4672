// Breaks the seam: a host file opened directly, past the DOS drives.
#include <cstdio>

int Prueba_Fopen() {
  std::FILE* f = std::fopen("/etc/passwd", "rb");
  return f ? 1 : 0;
}
