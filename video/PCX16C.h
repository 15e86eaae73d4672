// The picture viewer: 16- and 256-colour pictures full screen, the main screen parked in
// extended memory meanwhile.
#pragma once

// Shows the picture file full screen until a key or click, then brings the main screen back.
void Carga_PCX(char* fichero);

void PCX16C_init();
