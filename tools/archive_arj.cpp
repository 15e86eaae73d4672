// An ARJ file mapped read-only and handed to the reader in arj_format.cpp, its members turned
// into the unpacker's.
#include "tools/archive_arj.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "tools/arj_format.h"

namespace cdtools {

namespace {

// A whole file mapped read-only (an empty file maps to nothing).
class Mapped {
 public:
  explicit Mapped(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Error("cannot be read: " + std::string(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      throw Error("cannot be read: not a file");
    }
    size_ = static_cast<size_t>(st.st_size);
    if (size_ > 0) {
      void* m = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (m == MAP_FAILED) {
        const int e = errno;
        ::close(fd);
        throw Error("cannot be read: " + std::string(std::strerror(e)));
      }
      data_ = static_cast<const uint8_t*>(m);
    }
    ::close(fd);
  }
  ~Mapped() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
  }
  Mapped(const Mapped&) = delete;
  Mapped& operator=(const Mapped&) = delete;
  const uint8_t* data() const { return data_ ? data_ : &kEmpty; }
  size_t size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  static constexpr uint8_t kEmpty = 0;
};

class ArjSource : public ArchiveSource {
 public:
  explicit ArjSource(const std::string& path) : file_(path), reader_(file_.data(), file_.size()) {}

  bool next(SourceMember& m) override {
    while (reader_.next(current_)) {
      if (current_.type == arj::Type::Label) continue;  // a volume's or chapter's label
      m = SourceMember{};
      m.name = current_.name;
      m.kind = current_.type == arj::Type::File  ? SourceMember::Kind::File
               : current_.type == arj::Type::Dir ? SourceMember::Kind::Dir
               : current_.link                   ? SourceMember::Kind::Link
                                                 : SourceMember::Kind::Other;
      m.encrypted = current_.encrypted;
      m.size_known = true;
      m.size = current_.size;
      return true;
    }
    return false;
  }

  void read(const std::function<void(const void*, size_t, uint64_t)>& piece) override {
    uint64_t at = 0;
    reader_.unpack(current_, [&](const uint8_t* p, size_t n) {
      piece(p, n, at);
      at += n;
    });
  }

 private:
  Mapped file_;
  arj::Reader reader_;
  arj::Member current_;
};

}  // namespace

bool arj_archive_at(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<uint8_t> head(256 * 1024);
  size_t got = 0;
  while (got < head.size()) {
    const ssize_t r = ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  return arj::find_main_header(head.data(), got) != std::string::npos;
}

std::unique_ptr<ArchiveSource> open_arj(const std::string& path) {
  return std::make_unique<ArjSource>(path);
}

}  // namespace cdtools
