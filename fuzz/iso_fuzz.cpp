// The CD image reader (platform/dos/isofs.h) on an image file: opened, every directory listed
// (as deep as the image goes, within a bound), and each file's first and last bytes read, as
// the DOS drive over an image reads them.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/dos/isofs.h"

namespace {

std::string image_path() {
  static const std::string path = [] {
    char tmpl[] = "/dev/shm/zumbel-fuzz-iso-XXXXXX";
    int fd = ::mkstemp(tmpl);
    if (fd >= 0) ::close(fd);
    return std::string(tmpl);
  }();
  return path;
}

void walk(pc::IsoImage& iso, const std::string& dir, int depth, int& budget) {
  const std::vector<pc::IsoEntry>* entries = iso.list(dir);
  if (!entries || depth > 8) return;
  for (const pc::IsoEntry& e : *entries) {
    if (--budget < 0) return;
    if (e.name.empty() || e.name == "." || e.name == ".." ||
        e.name.find('/') != std::string::npos)
      __builtin_trap();  // a name that could leave its directory
    const std::string path = dir.empty() ? e.name : dir + "/" + e.name;
    if (e.is_dir) {
      walk(iso, path, depth + 1, budget);
    } else {
      char buf[512];
      iso.read(e, 0, buf, sizeof buf);
      if (e.size > sizeof buf) iso.read(e, e.size - sizeof buf, buf, sizeof buf);
      (void)iso.holds(e);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = image_path();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string why;
  if (auto iso = pc::IsoImage::open(path, &why)) {
    int budget = 2000;
    walk(*iso, "", 0, budget);
  }
  return 0;
}
