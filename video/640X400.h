// The planar transfer of a 16-colour picture to the mode 12h screen, 400 rows.
#pragma once

// buffer: as VUELCA_PANTALLA_B's, 400 rows.
void VUELCA_PANTALLA(const void* buffer);
