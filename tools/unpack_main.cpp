// zumbel-unpack [-j] ARCHIVO DESTINO: the unpacker drive Z:'s PKUNZIP runs, the scan's own
// archive code with its limits. DESTINO is an empty scratch directory of the tool's; -j drops
// the archive's directories. What it leaves out is said in the console's words.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/archive.h"
#include "tools/atomic_file.h"

int main(int argc, char** argv) {
  bool flat = false;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "-j") == 0) flat = true, first = 2;
  if (argc - first != 2) {
    std::fputs("Uso: zumbel-unpack [-j] archivo destino\n", stdout);
    return 10;
  }
  cdtools::UnpackOptions options;
  options.flat = flat;
  options.left_out = [](const std::string& name, const std::string& what) {
    std::string dos = name;
    for (char& c : dos)
      if (c == '/') c = '\\';
    std::printf("Se omite %s: %s\n", dos.c_str(),
                what == "link" ? "es un enlace" : "no es un archivo");
  };
  try {
    cdtools::unpack_archive(argv[first], argv[first + 1], cdtools::UnpackLimits{}, options);
  } catch (const cdtools::Error& e) {
    std::string name = argv[first];
    name = name.substr(name.rfind('/') + 1);
    std::printf("No se puede descomprimir %s: %s\n", name.c_str(), e.what());
    std::fflush(stdout);
    return 3;
  }
  return 0;
}
