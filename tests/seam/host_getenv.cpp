// Breaks the seam: the host's environment.
#include <cstdlib>

const char* Prueba_Entorno() { return std::getenv("HOME"); }
