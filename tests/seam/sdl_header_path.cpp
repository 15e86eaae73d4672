// Breaks the seam: the window library's header, by its full path on the host.
#include <SDL2/SDL.h>

int Prueba_Ventana() { return SDL_Init(0); }
