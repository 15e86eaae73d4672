// Draws and synthesizes the demo CD's pictures, icons and sounds into a work directory, as
// the sources that zumbel-cd turns into the CD's own files, and assembles its DOS program; with
// --arj, packs one of the CD's ARJ archives.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "art.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--arj") {
    try {
      demo::make_arj(argv[2], argv[3]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "demo_gen: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_gen WORKDIR | demo_gen --arj ARCHIVE DIR\n");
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
