// Breaks the seam: a window library function declared by hand, without its header.
extern "C" unsigned SDL_GetTicks(void);

unsigned Prueba_Reloj() { return SDL_GetTicks(); }
