// The web build's ISO 9660 reader: a page is given the CD's files, never an image, so every
// image is refused (libiso9660 is not built for the browser).
#include "platform/dos/isofs.h"

namespace pc {

struct IsoImage::Handle {};

std::unique_ptr<IsoImage> IsoImage::open(const std::string& path, std::string* why) {
  (void)path;
  if (why) *why = "CD images cannot be read in the browser";
  return nullptr;
}

IsoImage::~IsoImage() {
  (void)fd_;
  (void)rock_ridge_;
}

const std::vector<IsoEntry>* IsoImage::list(const std::string& dir) {
  (void)dir;
  return nullptr;
}

size_t IsoImage::read(const IsoEntry& file, uint64_t offset, void* buf, size_t n) const {
  (void)file, (void)offset, (void)buf, (void)n;
  return 0;
}

bool IsoImage::holds(const IsoEntry& file) const {
  (void)file;
  return false;
}

std::string iso_plain_name(std::string_view raw) { return std::string(raw); }

}  // namespace pc
