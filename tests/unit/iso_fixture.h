// ISO 9660 images for tests, made from a small tree with genisoimage.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "test_machine.h"

namespace testing_support {

inline bool have_genisoimage() {
  return std::system("command -v genisoimage > /dev/null 2>&1") == 0;
}

// The tree the image tests read: mixed-case names, nested directories, a name too long for DOS,
// a file without an extension, a program with its x bit.
inline void make_iso_tree(const std::string& src) {
  write_file(src + "/LeeMe.txt", "hola\n");
  write_file(src + "/Juegos/Damas/PARTIDAS/ULTIMA.TXT", "e2-e4\n");
  write_file(src + "/Juegos/Damas/DAMAS", "#!/bin/sh\necho damas\n");
  ::chmod((src + "/Juegos/Damas/DAMAS").c_str(), 0755);
  write_file(src + "/Juegos/Damas/Leeme", std::string(5000, 'd'));
  write_file(src + "/nombre muy largo.texto", "long");
  write_file(src + "/DATOS/CD_D01.dat", "catalog");
}

// Makes out from src with genisoimage's options (e.g. "-R -J"); false when it fails.
inline bool make_iso(const std::string& src, const std::string& out, const std::string& opts) {
  return std::system(("genisoimage -quiet " + opts + " -o '" + out + "' '" + src + "' 2>/dev/null")
                         .c_str()) == 0;
}

}  // namespace testing_support
