// ARJ archives written byte by byte for the tests (what Debian's arj will not make: a name
// that climbs, a method it does not have), and a member's header changed with its CRC kept right.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace arjtest {

inline std::string le(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

inline uint32_t crc(const std::string& s) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// A header: 60 EA, the basic header's size, the basic header, its CRC, no extended header.
inline std::string header(const std::string& basic) {
  return "\x60\xEA" + le(basic.size(), 2) + basic + le(crc(basic), 4) + le(0, 2);
}

// The fixed 30 bytes of a basic header, then the name and an empty comment.
inline std::string basic(int flags, int method, int type, uint32_t packed, uint32_t size,
                         uint32_t file_crc, const std::string& name) {
  return std::string{30,
                     11,
                     1,
                     0,
                     static_cast<char>(flags),
                     static_cast<char>(method),
                     static_cast<char>(type),
                     0} +
         le(0x5A210000, 4) + le(packed, 4) + le(size, 4) + le(file_crc, 4) + le(0, 2) +
         le(0x20, 2) + std::string(2, '\0') + name + std::string(2, '\0');
}

// An archive of stored files (method 0); `flags` for each member's header.
inline std::string stored(const std::vector<std::pair<std::string, std::string>>& files,
                          int flags = 0) {
  std::string a = header(basic(0, 0, 2, 0, 0, 0, "A.ARJ"));
  for (const auto& [name, data] : files)
    a += header(basic(flags, 0, 0, static_cast<uint32_t>(data.size()),
                      static_cast<uint32_t>(data.size()), crc(data), name)) +
         data;
  return a + "\x60\xEA" + le(0, 2);
}

// The archive with its first member's basic header changed by `edit` (its bytes from the
// first-header size on), the header's CRC made right again.
inline std::string edit_first_member(std::string a, const std::function<void(std::string&)>& edit) {
  const size_t main_size = static_cast<uint8_t>(a[2]) | static_cast<uint8_t>(a[3]) << 8;
  size_t at = 4 + main_size + 4;
  while (a[at] != 0 || a[at + 1] != 0)
    at += 2 + (static_cast<uint8_t>(a[at]) | static_cast<uint8_t>(a[at + 1]) << 8) + 4;
  at += 2;
  const size_t size = static_cast<uint8_t>(a[at + 2]) | static_cast<uint8_t>(a[at + 3]) << 8;
  std::string b = a.substr(at + 4, size);
  edit(b);
  return a.substr(0, at) + "\x60\xEA" + le(b.size(), 2) + b + le(crc(b), 4) +
         a.substr(at + 4 + size + 4);
}

}  // namespace arjtest
