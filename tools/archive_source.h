// What the unpacker reads an archive through, whoever parses it (libarchive, or our ARJ reader):
// its members one by one, and the current member's bytes in pieces. Each source throws Error
// with the reason it stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cdtools {

struct SourceMember {
  enum class Kind { File, Dir, Link, Other };
  std::string name;  // as stored
  Kind kind = Kind::File;
  bool encrypted = false;
  bool size_known = false;
  uint64_t size = 0;  // what the archive says it unpacks to, when size_known
};

class ArchiveSource {
 public:
  virtual ~ArchiveSource() = default;
  // The next member; false at the archive's end.
  virtual bool next(SourceMember& m) = 0;
  // The current member's bytes, each piece with its offset in the member.
  virtual void read(const std::function<void(const void*, size_t, uint64_t)>& piece) = 0;
};

}  // namespace cdtools
