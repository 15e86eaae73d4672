// Telling an executable's kind from its first bytes: MZ alone or a .COM file for DOS, an NE or
// PE header behind the MZ stub for Windows.
#include "tools/exe_header.h"

#include <cstdint>
#include <fstream>

namespace cdtools {

ExeKind exe_kind(const std::string& head, const std::string& extension) {
  if (extension == ".BAT") return ExeKind::Dos;
  bool mz = head.size() >= 2 &&
            ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'));
  if (!mz) return extension == ".COM" && !head.empty() ? ExeKind::Dos : ExeKind::NotExe;
  if (head.size() < 0x40) return ExeKind::Dos;
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
      v = (v << 8) | static_cast<unsigned char>(head[at + static_cast<size_t>(k)]);
    return v;
  };
  // A new-style header's offset sits at 3Ch; an old DOS program has other data there, so the
  // signature behind it decides.
  uint32_t at = u32(0x3C);
  if (at < 0x40 || at + 4 > head.size()) return ExeKind::Dos;
  if (head.compare(at, 4, std::string("PE\0\0", 4)) == 0) return ExeKind::Windows;
  if (head.compare(at, 2, "NE") == 0) return ExeKind::Windows;
  return ExeKind::Dos;  // LE/LX (DOS extenders, drivers) and plain MZ
}

ExeKind exe_kind_of_file(const std::string& path, const std::string& extension) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ExeKind::NotExe;
  std::string head(65536, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return exe_kind(head, extension);
}

}  // namespace cdtools
