// The CD image reader (platform/dos/isofs.h) on an image file: opened, every directory listed
// (as deep as the image goes, within a bound), and each file's first and last bytes read, as
// the DOS drive over an image reads them.
#include <unistd.h>

#include <string>

#include "platform/dos/isofs.h"

namespace {

// The image's file in /dev/shm is unlinked as soon as it is made and opened by its descriptor's
// name: nothing of it is left behind however the process ends, a crash included. Emptied after
// each input, so that it holds no memory between them.
int image_fd() {
  static const int fd = [] {
    char tmpl[] = "/dev/shm/zumbel-fuzz-iso-XXXXXX";
    const int made = ::mkstemp(tmpl);
    if (made >= 0) ::unlink(tmpl);
    return made;
  }();
  return fd;
}

bool put_image(int fd, const uint8_t* data, size_t size) {
  if (::ftruncate(fd, 0) != 0) return false;
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void walk(pc::IsoImage& iso, const std::string& dir, int depth, int& budget) {
  const std::vector<pc::IsoEntry>* entries = iso.list(dir);
  if (!entries || depth > 8) return;
  for (const pc::IsoEntry& e : *entries) {
    if (--budget < 0) return;
    if (e.name.empty() || e.name == "." || e.name == ".." || e.name.find('/') != std::string::npos)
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
  const int fd = image_fd();
  if (fd < 0 || !put_image(fd, data, size)) return 0;
  std::string why;
  if (auto iso = pc::IsoImage::open("/proc/self/fd/" + std::to_string(fd), &why)) {
    int budget = 2000;
    walk(*iso, "", 0, budget);
  }
  put_image(fd, data, 0);
  return 0;
}
