// The run-time library's file streams over the DOS file system: fopen and the reads, writes and
// seeks on host files or the CD's image, writes that land whole, and printf to the console.
#include "platform/dos/dosio.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/faults.h"
#include "platform/dos/isofs.h"

namespace dos {

struct FILE {
  enum Kind { Host, Console, Printer, Image } kind;
  std::FILE* host = nullptr;
  int handle = -1;
  std::string host_path;
  bool readable = false;  // "r", "r+", "w+": what a write covers can be read back first
  bool append = false;
  bool reported = false;  // a failure named on standard error, once per open file
  int drive = -1;
  // A file of a CD image: read where the image holds it.
  std::shared_ptr<pc::IsoImage> image = nullptr;
  pc::IsoEntry entry{};
  uint64_t pos = 0;
  bool eof = false;
  // A file being made (or remade) lives under this name until it is closed whole, and then
  // takes host_path's place; "" for a file written in place.
  std::string temp_path{};
};

namespace {

FILE g_stdout{FILE::Console, nullptr, 1, {}, false, false, false};
FILE g_stdprn{FILE::Printer, nullptr, 4, {}, false, false, false};
PrinterSink g_printer = nullptr;
std::map<int, FILE*> g_handles;
int g_next_handle = 5;

std::string vformat(const char* format, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

void report(FILE* f, int err) {
  if (f->reported) return;
  f->reported = true;
  std::fflush(stdout);
  struct stat st {};
  const bool was_there = ::lstat(f->host_path.c_str(), &st) == 0;
  std::fprintf(
      stderr, "zumbel: cannot write %s (%s); %s\n", f->host_path.c_str(), std::strerror(err),
      f->temp_path.empty() || was_there ? "the file is left as it was" : "the file is not made");
}

// A new name beside path for the file being made: hidden from DOS (a leading dot is no DOS
// name) and unique, made with the mode a plain create would give it.
int create_temp(const std::string& path, std::string& temp) {
  const auto slash = path.rfind('/');
  const std::string dir = path.substr(0, slash + 1), name = path.substr(slash + 1);
  static unsigned serial = 0;
  for (int tries = 0; tries < 100; ++tries) {
    temp =
        dir + "." + name + ".zumbel-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A file at the host's size limit gets EFBIG from the write instead of SIGXFSZ ending the
// process; a signal the write raised is taken back.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
    sigpending(&before_);
  }
  ~FileSizeSignalHeld() {
    sigset_t now;
    sigpending(&now);
    if (sigismember(&now, SIGXFSZ) && !sigismember(&before_, SIGXFSZ) &&
        !sigismember(&old_, SIGXFSZ)) {
      timespec zero{};
      sigtimedwait(&set_, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t set_, old_, before_;
};

// A write reaches the disk at once, whole or not at all: a failed one puts back the bytes it
// overwrote and the file's length, so a file is never left half-written (the options word
// above all). Only streams opened for reading can have overwritten bytes put back.
bool write_host(FILE* f, const char* p, size_t n) {
  if (n == 0) return true;
  std::FILE* h = f->host;
  if (std::fflush(h) != 0) {
    report(f, errno);
    return false;
  }
  int fd = ::fileno(h);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    report(f, errno);
    return false;
  }
  const off_t old_size = st.st_size;
  const off_t pos = f->append ? old_size : static_cast<off_t>(std::ftell(h));
  std::string old;
  if (f->readable && pos < old_size) {
    old.resize(static_cast<size_t>(std::min<off_t>(static_cast<off_t>(n), old_size - pos)));
    ssize_t got = ::pread(fd, old.data(), old.size(), pos);
    old.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  FileSizeSignalHeld held;
  size_t done = 0;
  int err = 0;
  // A fault made for a test lets part of the write through before it fails, as a disk does.
  int injected = 0;
  const size_t allowed = pc::fault_write_allowed(f->drive, n, &injected);
  while (done < n) {
    if (done >= allowed) {
      err = injected;
      break;
    }
    const size_t chunk = std::min(n, allowed) - done;
    ssize_t w = f->append ? ::write(fd, p + done, chunk)
                          : ::pwrite(fd, p + done, chunk, pos + static_cast<off_t>(done));
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      err = w < 0 ? errno : EIO;
      break;
    }
  }
  if (done == n) {
    std::fseek(h, static_cast<long>(pos + static_cast<off_t>(n)), SEEK_SET);
    return true;
  }
  if (done > 0) {
    if (!old.empty()) (void)!::pwrite(fd, old.data(), old.size(), pos);
    if (pos + static_cast<off_t>(done) > old_size) (void)!::ftruncate(fd, old_size);
  }
  std::fseek(h, static_cast<long>(pos), SEEK_SET);
  report(f, err);
  return false;
}

void write_stream(FILE* f, const char* p, size_t n) {
  if (f->kind == FILE::Console)
    pc::console_write(p, n, true);
  else if (f->kind == FILE::Printer) {
    if (g_printer) g_printer(p, n);
  } else if (f->kind == FILE::Host)
    write_host(f, p, n);
}

// Bytes of an image's file from the stream's position, cut short where a fault says so.
size_t read_image(FILE* f, void* buf, size_t n) {
  if (pc::fault_read_cut()) n = std::min<size_t>(n, pc::fault_read_left(static_cast<long>(f->pos)));
  size_t got = f->image->read(f->entry, f->pos, buf, n);
  f->pos += got;
  if (got < n) f->eof = true;
  return got;
}

FILE* open_image(const pc::ResolvedPath& r) {
  if (!r.exists || !r.entry || r.entry->is_dir) return nullptr;
  std::shared_ptr<pc::IsoImage> image = pc::drive_image(r.drive);
  // A file the image was cut short of cannot be opened, as a disc that cannot be read.
  if (!image || !image->holds(*r.entry)) return nullptr;
  auto* f = new FILE{FILE::Image, nullptr, g_next_handle++, {}, true, false, false, r.drive};
  f->image = std::move(image);
  f->entry = *r.entry;
  g_handles[f->handle] = f;
  return f;
}

}  // namespace

FILE* const stdout_stream = &g_stdout;
FILE* const stdprn = &g_stdprn;

void set_printer_sink(PrinterSink sink) { g_printer = sink; }

FILE* fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  std::string m = mode;
  std::string host_mode;
  if (m == "rb" || m == "r")
    host_mode = "rb";
  else if (m == "r+b" || m == "rb+" || m == "r+")
    host_mode = "r+b";
  else if (m == "wb" || m == "w")
    host_mode = "wb";
  else if (m == "w+b" || m == "wb+" || m == "w+")
    host_mode = "w+b";
  else if (m == "ab" || m == "a")
    host_mode = "ab";
  else
    return nullptr;
  auto r = pc::dos_resolve(path);
  if (!r) return nullptr;
  if (host_mode != "rb" && pc::drive_read_only(r->drive)) return nullptr;
  if (pc::drive_image(r->drive)) return open_image(*r);
  if (!r->exists && host_mode[0] == 'r') return nullptr;
  struct stat st {};
  if (r->exists && ::stat(r->host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
  // A file made or remade is whole or not there: it is written under another name and takes
  // its place when closed, so a failed write, a full disk or a crash leaves the old file (or
  // none). The rename also replaces a link under that name instead of writing through it.
  const bool remade = host_mode[0] == 'w' || (host_mode[0] == 'a' && !r->exists);
  std::string temp;
  std::FILE* h = nullptr;
  if (remade) {
    const int fd = create_temp(r->host, temp);
    if (fd < 0) return nullptr;
    if (r->exists) (void)::fchmod(fd, st.st_mode & 07777);
    h = ::fdopen(fd, host_mode[0] == 'a' ? "ab" : "w+b");
    if (!h) {
      ::close(fd);
      ::unlink(temp.c_str());
      return nullptr;
    }
  } else {
    h = std::fopen(r->host.c_str(), host_mode.c_str());
  }
  if (!h) return nullptr;
  const bool readable = host_mode[0] == 'r' || host_mode.find('+') != std::string::npos;
  auto* f = new FILE{FILE::Host,          h,     g_next_handle++, r->host, readable,
                     host_mode[0] == 'a', false, r->drive};
  f->temp_path = std::move(temp);
  g_handles[f->handle] = f;
  return f;
}

void close_all_files() {
  while (!g_handles.empty()) fclose(g_handles.begin()->second);
}

int fclose(FILE* f) {
  if (f && f->kind == FILE::Image) {
    g_handles.erase(f->handle);
    delete f;
    return 0;
  }
  if (!f || f->kind != FILE::Host) return -1;
  int rc = std::fclose(f->host);
  if (rc != 0) report(f, errno);
  if (!f->temp_path.empty()) {
    // Only a file written whole takes the place of the old one.
    if (rc == 0 && !f->reported && ::rename(f->temp_path.c_str(), f->host_path.c_str()) != 0) {
      rc = -1;
      report(f, errno);
    }
    if (rc != 0 || f->reported) {
      ::unlink(f->temp_path.c_str());
      rc = -1;
    }
  }
  g_handles.erase(f->handle);
  delete f;
  return rc == 0 ? 0 : -1;
}

size_t fread(void* buf, size_t size, size_t n, FILE* f) {
  // The drive's time first: the bytes are in the buffer only once the transfer is done.
  if (f && (f->kind == FILE::Image || f->kind == FILE::Host)) pc::machine_drive_read(size * n);
  if (f && f->kind == FILE::Image) return size == 0 ? 0 : read_image(f, buf, size * n) / size;
  if (!f || f->kind != FILE::Host) return 0;
  // Cut short for a test: only the whole items before the cut come.
  if (pc::fault_read_cut() && size > 0)
    n = std::min(n, pc::fault_read_left(std::ftell(f->host)) / size);
  return std::fread(buf, size, n, f->host);
}

size_t fwrite(const void* buf, size_t size, size_t n, FILE* f) {
  if (!f || f->kind == FILE::Image) return 0;
  if (f->kind != FILE::Host) {
    write_stream(f, static_cast<const char*>(buf), size * n);
    return n;
  }
  return write_host(f, static_cast<const char*>(buf), size * n) ? n : 0;
}

int fseek(FILE* f, long offset, int whence) {
  if (f && f->kind == FILE::Image) {
    const long from = whence == DOS_SEEK_CUR   ? static_cast<long>(f->pos)
                      : whence == DOS_SEEK_END ? static_cast<long>(f->entry.size)
                                               : 0;
    if (offset < -from) return -1;
    f->pos = static_cast<uint64_t>(from + offset);
    f->eof = false;
    return 0;
  }
  if (!f || f->kind != FILE::Host) return -1;
  int w = whence == DOS_SEEK_CUR ? SEEK_CUR : whence == DOS_SEEK_END ? SEEK_END : SEEK_SET;
  return std::fseek(f->host, offset, w) == 0 ? 0 : -1;
}

long ftell(FILE* f) {
  if (f && f->kind == FILE::Image) return static_cast<long>(f->pos);
  return f && f->kind == FILE::Host ? std::ftell(f->host) : -1;
}
void rewind(FILE* f) {
  if (f && f->kind == FILE::Image) {
    f->pos = 0;
    f->eof = false;
  }
  if (f && f->kind == FILE::Host) std::rewind(f->host);
}

int fgetc(FILE* f) {
  if (f && f->kind == FILE::Image) {
    unsigned char b = 0;
    return read_image(f, &b, 1) == 1 ? b : -1;
  }
  if (!f || f->kind != FILE::Host) return -1;
  if (pc::fault_read_cut() && pc::fault_read_left(std::ftell(f->host)) == 0) return -1;
  // The program's streams are read by its one thread only: no lock for each byte, which cost
  // more than the byte (a decoder reads its picture this way).
  return getc_unlocked(f->host);
}

int getw(FILE* f) {
  int lo = fgetc(f);
  int hi = fgetc(f);
  if (lo < 0 || hi < 0) return -1;
  return lo | (hi << 8);
}

int fputc(int c, FILE* f) {
  char b = static_cast<char>(c);
  return fwrite(&b, 1, 1, f) == 1 ? (c & 0xFF) : -1;
}

int feof(FILE* f) {
  if (f && f->kind == FILE::Image) return f->eof;
  return f && f->kind == FILE::Host ? std::feof(f->host) : 0;
}
int fflush(FILE* f) { return f && f->kind == FILE::Host ? std::fflush(f->host) : 0; }
int fileno(FILE* f) { return f ? f->handle : -1; }

int fprintf(FILE* f, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = vformat(format, ap);
  va_end(ap);
  if (!f) return -1;
  write_stream(f, s.data(), s.size());
  return static_cast<int>(s.size());
}

int printf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = vformat(format, ap);
  va_end(ap);
  pc::console_write(s.data(), s.size(), true);
  return static_cast<int>(s.size());
}

int puts(const char* s) {
  pc::console_write(s, std::strlen(s), true);
  pc::console_write("\n", 1, true);
  return 0;
}

int access(const char* path, int mode) {
  // An empty name, or a drive alone, names no file: DOS finds nothing for it.
  if (!path || !*path || (path[1] == ':' && path[2] == 0)) return -1;
  auto r = pc::dos_resolve(path);
  if (!r || !r->exists) return -1;
  if (mode & 2) return pc::dos_node_info(*r).writable ? 0 : -1;
  return 0;
}

int unlink(const char* path) {
  auto r = pc::dos_resolve(path);
  if (!r || !r->exists || pc::drive_read_only(r->drive)) return -1;
  return ::unlink(r->host.c_str()) == 0 ? 0 : -1;
}

}  // namespace dos

long filelength(int handle) {
  auto it = dos::g_handles.find(handle);
  if (it == dos::g_handles.end()) return -1;
  if (it->second->kind == dos::FILE::Image) return static_cast<long>(it->second->entry.size);
  std::FILE* h = it->second->host;
  std::fflush(h);
  struct stat st {};
  if (::fstat(::fileno(h), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}
