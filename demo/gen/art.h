// The demo CD's artwork and sounds, all drawn and synthesized here.
#pragma once

#include <string>

#include "canvas.h"

namespace demo {

// colores.txt and the PNGs that zumbel-cd icons takes, into dir.
void make_icon_sources(const std::string& dir);
// fondos/zumbel00..08.png, imagenes/NAME.16.png and NAME.256.png, zumbel.cr1.png.
void make_pictures(const std::string& dir);
// imagenes/NAME.16.png for the programs that give every category a picture to view.
void make_program_pictures(const std::string& dir);
// A picture in the 16 colours of the standard VGA palette, as a PNG.
void save_vga16(const std::string& path, const Canvas& c);
// sonidos/NAME.WAV for the 19 effects, listed in effect order in sonidos/ORDEN.TXT, and
// ZUMBEL.cr2.wav, the icon-16 music.
void make_sounds(const std::string& dir);
// DEMOS/HOLA/HOLA.COM, a DOS program assembled here, into dir.
void make_dos_programs(const std::string& dir);
// ARCHIVE, an ARJ of the files and directories below src, stored.
void make_arj(const std::string& archive, const std::string& src);

}  // namespace demo
