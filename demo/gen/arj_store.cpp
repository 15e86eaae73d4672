// The demo CD's ARJ archives, stored (method 0): a main header, a header for each directory
// and file below the source in name order, the file's bytes, the end mark. Every header carries
// the same date, so that the CD is the same bytes on each build.
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "art.h"

namespace demo {
namespace {

namespace fs = std::filesystem;

std::string le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
uint32_t crc(const std::string& s) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// 60 EA, the basic header (its fixed 30 bytes, the name, an empty comment), its CRC, no
// extended header. Type 2 is the main header, 3 a directory, 0 a file.
std::string header(int type, const std::string& name, const std::string& data) {
  const uint32_t kDate = 0x5A210000;  // 1 January 2025, 00:00
  std::string b = std::string{30, 11, 1, 0, 0x10, 0, static_cast<char>(type), 0} + le(kDate, 4) +
                  le(static_cast<uint32_t>(data.size()), 4) +
                  le(static_cast<uint32_t>(data.size()), 4) + le(crc(data), 4) + le(0, 2) +
                  le(type == 3 ? 0x10 : 0x20, 2) + std::string(2, '\0') + name +
                  std::string(2, '\0');
  if (b.size() > 2600) throw std::runtime_error("name too long for ARJ: " + name);
  return "\x60\xEA" + le(static_cast<uint32_t>(b.size()), 2) + b + le(crc(b), 4) + le(0, 2) + data;
}

}  // namespace

void make_arj(const std::string& archive, const std::string& src) {
  std::vector<fs::path> entries;
  for (const auto& e : fs::recursive_directory_iterator(src)) entries.push_back(e.path());
  std::sort(entries.begin(), entries.end());
  std::string out = header(2, fs::path(archive).filename().string(), "");
  for (const fs::path& p : entries) {
    const std::string name = p.lexically_relative(src).generic_string();
    if (fs::is_directory(p)) {
      out += header(3, name, "");
    } else {
      std::ifstream in(p, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      out += header(0, name, bytes.str());
    }
  }
  out += std::string("\x60\xEA\0\0", 4);
  std::ofstream f(archive, std::ios::binary | std::ios::trunc);
  f << out;
  if (!f) throw std::runtime_error("cannot write " + archive);
}

}  // namespace demo
