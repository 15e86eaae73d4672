// The ARJ archive format read from bytes in memory: the main header (at the start, or after an
// executable's stub), each member's local header, and the member's bytes unpacked, stored
// (method 0), by the LZ77 + Huffman scheme (methods 1 to 3) or the fastest scheme (method 4),
// their CRC-32 checked. Every length is checked against the bytes there are; a refusal throws
// Error with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/atomic_file.h"

namespace cdtools::arj {

// A member's file type.
enum class Type { File, Dir, Special, Label };

struct Member {
  std::string name;  // as stored (DOS or Unix separators)
  Type type = Type::File;
  bool link = false;  // a Special member that names another (a symbolic or hard link)
  bool encrypted = false;
  int method = 0;
  uint32_t packed = 0;  // bytes in the archive
  uint32_t size = 0;    // bytes unpacked
  uint32_t crc = 0;
  size_t data = 0;  // where its packed bytes start
};

// The offset of a main header whose CRC holds: at 0, or, in an executable (a DOS "MZ" or an
// ELF self-extractor), at the first one within its first `window` bytes. npos when none.
size_t find_main_header(const uint8_t* p, size_t n, size_t window = 256 * 1024);

class Reader {
 public:
  // Throws when there is no main header, or the archive is one volume of several.
  Reader(const uint8_t* p, size_t n);

  // The next member; false at the archive's end mark.
  bool next(Member& m);

  // The member's bytes, in pieces of at most 32 KB, to `out`; its CRC checked at the end.
  void unpack(const Member& m, const std::function<void(const uint8_t*, size_t)>& out) const;

 private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;  // the next local header
};

}  // namespace cdtools::arj
