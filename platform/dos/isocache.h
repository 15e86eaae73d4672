// Host copies of a CD image's files, for the host programs zumbel starts (a program of the CD,
// its runner, the install tools), which need real paths. The copies go into a private directory
// (mode 0700, under $XDG_RUNTIME_DIR or else /tmp) made at the first copy and removed with
// everything in it when the cache goes (the drive unmapped, the process ending).
//
// Safe whatever the image holds: names come from the image's listings, which never hold "/",
// "." or ".."; nothing is followed out of the directory (no links are made, files are created
// new); a file is copied only when its bytes lie inside the image, and the copies together never
// exceed the image's size, so overlapping extents cannot fill the disk; a directory's records are
// walked once however many records lead to them, and not deeper than DOS can name.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace pc {

class IsoImage;

class IsoCache {
 public:
  explicit IsoCache(IsoImage& image) : image_(image) {}
  ~IsoCache();
  IsoCache(const IsoCache&) = delete;
  IsoCache& operator=(const IsoCache&) = delete;

  // The host directory that stands for the image's root: made on the first call; "" when it
  // cannot be made.
  const std::string& root();

  enum class Depth { Node, Files, Tree };
  // Copies the node at path (image names joined with "/", "" the root): a file; a directory
  // with its files only (Files) or with everything below it (Tree); Node copies a directory
  // without its contents. Copies made before are kept. The host path, or "" when the node is
  // not in the image or could not be copied whole (*why then says why).
  std::string copy(const std::string& path, Depth depth, std::string* why = nullptr);

  uint64_t bytes_copied() const { return written_; }

 private:
  bool copy_file(const std::string& path, const std::string& host, uint32_t lsn, uint32_t size,
                 bool executable, std::string* why);
  bool copy_dir(const std::string& path, const std::string& host, Depth depth, int level,
                std::set<uint32_t>& seen, std::string* why);

  IsoImage& image_;
  std::string root_;
  bool tried_ = false;
  uint64_t written_ = 0;
  std::set<std::string> copied_;  // image paths of the files copied
  std::set<std::string> filled_;  // image paths of directories copied whole (Tree)
};

}  // namespace pc
