// Draws and synthesizes the demo CD's pictures, icons and sounds into a work directory, as
// the sources that zumbel-cd turns into the CD's own files, and assembles its DOS program.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_gen WORKDIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  try {
    for (const char* sub : {"fondos", "imagenes", "iconos", "sonidos", "programas"})
      std::filesystem::create_directories(dir / sub);
    demo::make_pictures(dir.string());
    demo::make_program_pictures(dir.string());
    demo::make_icon_sources((dir / "iconos").string());
    demo::make_sounds(dir.string());
    demo::make_dos_programs((dir / "programas").string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
