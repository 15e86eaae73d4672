// VUELCA_PANTALLA: the planar transfer (Vuelca_Planos) over the 400 rows of its buffer.
#include "video/640X400.h"

#include "video/640X480.h"

void VUELCA_PANTALLA(const void* buffer) { Vuelca_Planos(buffer, 400); }
