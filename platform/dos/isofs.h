// An ISO 9660 image read as a disc: its directories and the bytes of its files, through
// Debian's libiso9660 (libcdio). Names are those a mounted disc shows: Rock Ridge names when
// the image has them (with their permission bits), else Joliet names, else the ISO names
// without their ";1" version and a trailing ".". Nothing here knows DOS: dosfs.cpp finds names
// in these listings without regard to case.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct IsoEntry {
  std::string name;  // UTF-8 as the image spells it; never empty, ".", ".." nor with a "/"
  bool is_dir = false;
  uint32_t lsn = 0;         // first block of its extent
  uint32_t size = 0;        // bytes
  bool executable = false;  // Rock Ridge's x bit; every file of a plain disc is, as mounted
  uint16_t dos_time = 0, dos_date = 0;  // the recording time, packed as DOS packs it
};

class IsoImage {
 public:
  // nullptr, and *why says so in a few words, when the file cannot be read or holds no
  // ISO 9660 volume.
  static std::unique_ptr<IsoImage> open(const std::string& path, std::string* why);
  ~IsoImage();
  IsoImage(const IsoImage&) = delete;
  IsoImage& operator=(const IsoImage&) = delete;

  // The entries of a directory named by its image names joined with "/" ("" is the root,
  // "JUEGOS/Damas"), in the image's order; nullptr when it is no directory of the image or its
  // records cannot be read (an image cut short). Listings are kept: the image never changes.
  const std::vector<IsoEntry>* list(const std::string& dir);

  // Up to n bytes of the file from offset; the count read, short at its end, 0 past it, and
  // short where the image is cut before the file's end.
  size_t read(const IsoEntry& file, uint64_t offset, void* buf, size_t n) const;
  // Whether all of the file's bytes lie inside the image.
  bool holds(const IsoEntry& file) const;

  uint64_t size() const { return size_; }
  const std::string& path() const { return path_; }

 private:
  IsoImage() = default;
  struct Handle;
  std::unique_ptr<Handle> iso_;
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string path_;
  bool rock_ridge_ = false;
  struct Listing {
    std::string raw_path;  // the path of the records' own names, which libiso9660 walks
    std::vector<IsoEntry> entries;
    std::vector<std::string> raw_names;  // entries[i]'s own name
    std::vector<uint64_t> extent_bytes;  // entries[i]'s records as its directory record says
  };
  std::map<std::string, std::unique_ptr<Listing>> listings_;
};

// The name an entry of the image is shown by: a ";<version>" and then a trailing "." taken off
// ("LEEME.TXT;1" is "LEEME.TXT", "RUN.;1" is "RUN"). Exposed for tests.
std::string iso_plain_name(std::string_view raw);

}  // namespace pc
