// ZIP and ARJ archives read with Debian's unzip and arj: the listing, checked before anything
// is unpacked (encrypted members, names that leave the directory, too many bytes or files), and
// the unpacking into a directory of our own, watched while it runs. Nothing in them is run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cdtools {

enum class ArchiveKind { Zip, Arj };

struct UnpackLimits {
  uint64_t max_bytes = 512ull << 20;  // everything unpacked from one archive or image
  uint64_t max_files = 20000;
  int seconds = 120;
};

struct Member {
  std::string path;  // as stored, '/' between directories
  uint64_t size = 0;
  bool dir = false;
  bool encrypted = false;
};

// Throws Error with the reason ("damaged: ...", "encrypted", "would unpack to ...").
std::vector<Member> list_archive(ArchiveKind kind, const std::string& archive,
                                 const UnpackLimits& limits);
// Lists, checks, then unpacks into dest (an empty directory); throws Error as list_archive, or
// when the unpacking goes past the limits after all.
void unpack_archive(ArchiveKind kind, const std::string& archive, const std::string& dest,
                    const UnpackLimits& limits);

// True when a stored name stays inside the directory it is unpacked into.
bool member_name_is_safe(const std::string& name);

}  // namespace cdtools
