// Host copies of an image's files in a private directory, and its removal.
#include "platform/dos/isocache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos/isofs.h"

namespace pc {
namespace {

// DOS paths hold at most 80 bytes: no DOS program names a node deeper than this.
constexpr int kMaxDepth = 40;

// Names from the image become parts of host paths: a slash or ".." would lead out of the private
// directory, and a NUL would cut the path short at c_str().
bool safe_name(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
         n.find('\0') == std::string::npos;
}

// Removes what dir_fd holds, without following links; directories are opened up first, in case
// a program took away their write bits.
void remove_inside(int dir_fd) {
  // fdopendir takes over dir_fd and closedir closes it; only when it fails must it be closed here.
  // Either way the caller's descriptor is spent.
  DIR* d = ::fdopendir(dir_fd);
  if (!d) {
    ::close(dir_fd);
    return;
  }
  // The names are gathered before anything is removed, because readdir need not give a steady list
  // while the directory changes.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);
  for (const std::string& n : names) {
    // Without AT_REMOVEDIR this removes files and links, the link and not its target; a directory
    // fails here and is emptied below first.
    if (::unlinkat(dir_fd, n.c_str(), 0) == 0) continue;
    int sub = ::openat(dir_fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    ::fchmod(sub, 0700);
    remove_inside(sub);
    ::unlinkat(dir_fd, n.c_str(), AT_REMOVEDIR);
  }
  ::closedir(d);
}

const IsoEntry* find(const std::vector<IsoEntry>& list, const std::string& name) {
  for (const IsoEntry& e : list)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace

// An empty root_ means no directory was ever made, so there is nothing to remove.
IsoCache::~IsoCache() {
  if (root_.empty()) return;
  int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    ::fchmod(fd, 0700);
    remove_inside(fd);
  }
  ::rmdir(root_.c_str());
}

// The directory is made on first use and tried for once: after a failure root_ stays empty and
// later calls return it at once.
const std::string& IsoCache::root() {
  if (tried_) return root_;
  tried_ = true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime && *runtime == '/' ? runtime : "/tmp";
  struct stat st {};
  if (::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) base = "/tmp";
  std::string pattern = base + "/zumbel-cd-XXXXXX";
  // mkdtemp writes the unique name over the X's in pattern's own buffer.
  if (::mkdtemp(pattern.data())) root_ = pattern;  // mkdtemp makes it 0700
  return root_;
}

// A path already in copied_ returns at once, without a look at the host. The checks on the image
// come before the file is created, so a refusal there leaves nothing behind.
bool IsoCache::copy_file(const std::string& path, const std::string& host, uint32_t lsn,
                         uint32_t size, bool executable, std::string* why) {
  if (copied_.count(path)) return true;
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return false;
  };
  IsoEntry e;
  e.lsn = lsn;
  e.size = size;
  if (!image_.holds(e)) return fail(path + " lies past the end of the image (cut short?)");
  // Entries may share the same sectors, so the copies could add up to far more than the image
  // holds. With 650 MB copied from a 700 MB image, a further 100 MB file is refused.
  if (written_ + size > image_.size()) return fail("the copies would outgrow the image");
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(host + ": " + std::strerror(errno));
  std::vector<char> buf(1 << 16);
  bool ok = true;
  for (uint64_t at = 0; ok && at < size;) {
    size_t got = image_.read(e, at, buf.data(), buf.size());
    if (got == 0) {
      // No bytes before size is reached means a short file, which counts as a failure.
      ok = false;
      break;
    }
    // write may take only part of the buffer; EINTR is tried again, anything else ends the copy.
    for (size_t done = 0; ok && done < got;) {
      ssize_t w = ::write(fd, buf.data() + done, got - done);
      if (w > 0)
        done += static_cast<size_t>(w);
      else if (!(w < 0 && errno == EINTR))
        ok = false;
    }
    at += got;
  }
  // Read-only, as on the disc; a file the disc lets run can be run.
  ::fchmod(fd, executable ? 0555 : 0444);
  // close can report a write error that came late, so it is checked before the copy is recorded.
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(host.c_str());
    return fail("cannot copy " + path + " out of the image");
  }
  // Recorded only on success, so a failed copy uses up no allowance and can be tried again.
  written_ += size;
  copied_.insert(path);
  return true;
}

// Depth::Node makes just the directory, Depth::Tree everything below it, and any other depth its
// files alone.
bool IsoCache::copy_dir(const std::string& path, const std::string& host, Depth depth, int level,
                        std::set<uint32_t>& seen, std::string* why) {
  // EEXIST is expected: the directory may have been made earlier as a step towards another node.
  if (::mkdir(host.c_str(), 0755) != 0 && errno != EEXIST) {
    if (why) *why = host + ": " + std::strerror(errno);
    return false;
  }
  if (depth == Depth::Node || filled_.count(path)) return true;
  const std::vector<IsoEntry>* list = image_.list(path);
  if (!list) {
    if (why) *why = "the directory " + path + " of the image cannot be read";
    return false;
  }
  for (const IsoEntry& e : *list) {
    if (!safe_name(e.name)) continue;
    const std::string sub = path.empty() ? e.name : path + "/" + e.name;
    const std::string sub_host = host + "/" + e.name;
    if (!e.is_dir) {
      if (!copy_file(sub, sub_host, e.lsn, e.size, e.executable, why)) return false;
      continue;
    }
    if (depth != Depth::Tree) continue;
    // Each directory's records are walked once: records that lead back to one already walked
    // (above it, or beside it) would repeat it without end.
    if (level + 1 > kMaxDepth || !seen.insert(e.lsn).second) continue;
    if (!copy_dir(sub, sub_host, depth, level + 1, seen, why)) return false;
  }
  // Marked only after the whole loop: a tree that failed halfway is walked again next time, with
  // copy_file passing over what is already there. A directory copied with its files alone is not
  // marked, since its subdirectories are still to come.
  if (depth == Depth::Tree) filled_.insert(path);
  return true;
}

// For "A/B/F.TXT" this makes A and B as bare directories, copies F.TXT into B and returns its host
// path. Each name is looked up in the listing of at, the image path reached so far, and must match
// exactly.
std::string IsoCache::copy(const std::string& path, Depth depth, std::string* why) {
  if (root().empty()) {
    if (why) *why = "no private directory for the copies can be made";
    return "";
  }
  // The directories on the way, each as a node; then the node itself.
  std::string host = root_, at;
  std::set<uint32_t> seen;
  size_t b = 0;
  int level = 0;
  while (b < path.size()) {
    size_t slash = path.find('/', b);
    std::string name = path.substr(b, slash == std::string::npos ? std::string::npos : slash - b);
    b = slash == std::string::npos ? path.size() : slash + 1;
    if (!safe_name(name) || ++level > kMaxDepth) {
      if (why) *why = "no such path in the image: " + path;
      return "";
    }
    const std::vector<IsoEntry>* list = image_.list(at);
    const IsoEntry* e = list ? find(*list, name) : nullptr;
    if (!e) {
      if (why) *why = "no such path in the image: " + path;
      return "";
    }
    const std::string next = at.empty() ? name : at + "/" + name;
    host += "/" + name;
    const bool last = b >= path.size();
    if (!e->is_dir) {
      if (!last) {
        if (why) *why = "no such path in the image: " + path;
        return "";
      }
      return copy_file(next, host, e->lsn, e->size, e->executable, why) ? host : "";
    }
    // Directories on the way count as seen, so records further down that point back to them are
    // not followed.
    seen.insert(e->lsn);
    if (!copy_dir(next, host, last ? depth : Depth::Node, level, seen, why)) return "";
    at = next;
  }
  // The empty path is the image's root: the loop does not run, and the private directory itself is
  // filled.
  if (path.empty() && !copy_dir("", host, depth, 0, seen, why)) return "";
  return host;
}

}  // namespace pc
