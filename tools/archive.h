// Archives as found on CDs of programs (ZIP, ARJ, LHA/LZH, RAR, 7z, CAB, and a DOS .EXE that
// carries one after its stub), unpacked in-process into a directory of our own within limits:
// ZIP, LHA, RAR, 7z and CAB read with libarchive, ARJ, which libarchive does not read, with our
// own reader. Nothing in them is run, no link in them is made, and a name that leaves its
// directory refuses the archive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cdtools {

enum class ArchiveKind { None, Zip, Arj, Lha, Rar, SevenZip, Cab };

const char* archive_kind_name(ArchiveKind k);

// The kind an archive's name says (".ZIP", ".LZH", ...); None for any other name.
ArchiveKind archive_kind_by_name(const std::string& name);

// The kind a file's bytes hold: an archive, or a DOS executable carrying one after its stub (a
// self-extractor). None for anything else.
ArchiveKind archive_kind_of_file(const std::string& path);

struct UnpackLimits {
  uint64_t max_bytes = 512ull << 20;  // everything unpacked from one archive or image
  uint64_t max_files = 20000;
  int seconds = 120;
};

struct UnpackOptions {
  bool flat = false;  // every file into dest itself, its directories dropped
  // A member left out but not refusing the archive: a link, a device. `what` is "link" or
  // "not a file".
  std::function<void(const std::string& name, const std::string& what)> left_out;
};

// Unpacks into dest (an empty directory that is ours). Throws Error with the reason the
// archive is not read: "encrypted (NAME)", "unsupported compression method N (NAME)",
// "unpacks to more than N bytes, the limit", "damaged at offset X: ...", ...; what was unpacked
// before stays in dest.
void unpack_archive(const std::string& archive, const std::string& dest, const UnpackLimits& limits,
                    const UnpackOptions& options = {});

// True when a stored name stays inside the directory it is unpacked into.
bool member_name_is_safe(const std::string& name);

}  // namespace cdtools
