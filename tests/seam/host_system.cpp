// Breaks the seam: a command run by the host's shell.
#include <cstdlib>

int Prueba_Orden() { return std::system("ls"); }
