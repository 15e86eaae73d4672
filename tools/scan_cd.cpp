// Building the CD directory: each program's files put under 8.3 names, the catalogs compiled,
// and the data and install tools installed with zumbel-cd found and put beside them.
#include "tools/scan_cd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "tools/atomic_file.h"
#include "tools/dos_names.h"

namespace cdtools {
namespace fs = std::filesystem;

namespace {

// Fills the CD directory: copy_program places one program, add_cd_furniture the fixed data and
// tools. A program's CD path becomes a host path, then either its single archive or its whole tree
// is written through an open descriptor of each directory. A file that cannot be copied is noted
// in the context's report and the rest goes on, but a directory that cannot be made, or a missing
// data file or tool, throws. Programs are copied on several threads at once, each with a report of
// its own. The default data and tool directories are looked for relative to the running
// executable.
fs::path self_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(".") : exe.parent_path();
}

// If the hard link fails for whatever reason, such as a different file system, the file is copied
// instead.
void put_file(const fs::path& from, const fs::path& to, bool link) {
  std::error_code ec;
  if (link) {
    fs::create_hard_link(from, to, ec);
    if (!ec) return;
  }
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw Error(ec.message());
}

// Call it straight after the failed call, before anything else can change errno. The message has
// no path; the callers of put_file_at add it when they report the file.
[[noreturn]] void fail_errno() { throw Error(std::generic_category().message(errno)); }

// A directory's descriptor, closed however its copy ends.
struct Fd {
  // -1 means nothing to close. Pass an Fd by reference, since a copy would close the same
  // descriptor twice.
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// One file into the directory `to` (a descriptor): its bytes and permissions, or a hard link to
// it. The names are looked up in that directory, not along the whole path, for a CD of tens of
// thousands of programs makes hundreds of thousands of them.
void put_file_at(const fs::path& from, int to, const std::string& name, bool link) {
  if (link && ::linkat(AT_FDCWD, from.c_str(), to, name.c_str(), 0) == 0) return;
  Fd in, out;
  in.fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0) fail_errno();
  out.fd = ::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IWUSR);
  // fchmod is not subject to the umask, so the source's mode arrives whole. A read-only mode does
  // not stop the writes below, because the descriptor is already open for writing.
  if (out.fd < 0 || ::fchmod(out.fd, st.st_mode & 07777) != 0) fail_errno();
  off_t left = st.st_size;
  bool in_kernel = true;
  std::vector<char> buf;
  while (left > 0) {
    ssize_t n = -1;
    if (in_kernel) {
      n = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, static_cast<size_t>(left), 0);
      // These errors mean the kernel cannot copy between these two files, so the loop goes over to
      // read and write. Both ways use the descriptors' own offsets, so copying resumes where it
      // stopped, with left unchanged.
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        in_kernel = false;
        continue;
      }
    } else {
      buf.resize(1 << 16);
      n = ::read(in.fd, buf.data(), buf.size());
      // write may take fewer bytes than asked, so it repeats until the block is out.
      for (ssize_t put = 0; n > 0 && put < n;) {
        ssize_t w = ::write(out.fd, buf.data() + put, static_cast<size_t>(n - put));
        if (w < 0) fail_errno();
        put += w;
      }
    }
    if (n < 0) fail_errno();
    if (n == 0) break;  // the file got shorter while it was copied
    left -= n;
  }
  // Some file systems report a failed write only on close, so the result is checked. fd is set to
  // -1 either way: a second close by the destructor could hit a descriptor another thread has just
  // been given.
  if (::close(out.fd) != 0) {
    out.fd = -1;
    fail_errno();
  }
  out.fd = -1;
}

// The directory `to`, made (its parent exists) and opened.
void open_new_dir(const fs::path& to, Fd& dir) {
  // A directory already there is reused; if the name belongs to a plain file, O_DIRECTORY makes
  // the open below fail.
  if (::mkdir(to.c_str(), 0777) != 0 && errno != EEXIST)
    throw Error(to.string() + ": cannot create: " + std::generic_category().message(errno));
  dir.fd = ::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd < 0)
    throw Error(to.string() + ": cannot open: " + std::generic_category().message(errno));
}

// Subdirectories are listed only when reached, so one descriptor per level stays open during the
// recursion. rel is the path under the source, used for the report; the CD side uses the dos
// names.
void copy_tree(const std::vector<Item>& items, const fs::path& to, const std::string& rel,
               bool link, ScanContext& ctx, int depth) {
  Fd dir;
  open_new_dir(to, dir);
  for (const Item& it : items) {
    const std::string where = rel + "/" + it.name;
    if (it.name != it.dos) ctx.report->renamed.push_back({where, it.dos});
    if (it.dir) {
      // The top call has depth 0 and the deepest allowed 25, so at most 26 directories are open at
      // once for one program.
      if (depth > 24) {
        ctx.report->skipped.push_back({where, "directories nested too deep"});
        continue;
      }
      copy_tree(list_dir(it.path, where, ctx), to / it.dos, where, link, ctx, depth + 1);
      continue;
    }
    try {
      put_file_at(it.path, dir.fd, it.dos, link);
    } catch (const Error& e) {
      ctx.report->skipped.push_back({where, std::string("cannot be copied: ") + e.what()});
    }
  }
}

// With cd "out/cd", "WIN\\JUEGOS\\TETRIS" becomes out/cd/WIN/JUEGOS/TETRIS.
fs::path cd_path(const fs::path& cd, const std::string& cd_dir) {
  fs::path p = cd;
  size_t start = 0;
  while (start <= cd_dir.size()) {
    size_t bs = cd_dir.find('\\', start);
    p /= cd_dir.substr(start, bs == std::string::npos ? std::string::npos : bs - start);
    if (bs == std::string::npos) break;
    start = bs + 1;
  }
  return p;
}

}  // namespace

// The parent of the program's directory must already exist, since only the last level is made
// here; run_scan makes it before handing the program to a worker.
void copy_program(const Found& f, const fs::path& cd, bool link, ScanContext& ctx) {
  const Entry& e = f.entry;
  fs::path to = cd_path(cd, e.cd_dir);
  if (e.lone_archive) {
    Fd dir;
    open_new_dir(to, dir);
    std::string name = fs::path(e.path).filename().string();
    // The archive is alone in its directory, so a fresh DosNames is enough: there are no other
    // names to clash with.
    std::string dos = DosNames().add(name);
    if (dos != name) ctx.report->renamed.push_back({e.rel, dos});
    try {
      put_file_at(e.path, dir.fd, dos, link);
    } catch (const Error& err) {
      ctx.report->skipped.push_back({e.rel, std::string("cannot be copied: ") + err.what()});
    }
    return;
  }
  copy_tree(f.top, to, e.rel, link, ctx, 0);
}

void add_cd_furniture(const fs::path& cd, const std::string& data_dir,
                      const std::string& tool_dir) {
  // Checked before each copy so that the error names the missing file and the options that set its
  // place.
  auto need = [](const fs::path& p) {
    if (!fs::is_regular_file(p))
      throw Error(p.string() + " is missing (give --data DIR or --tools DIR)");
    return p;
  };
  const fs::path data = data_dir, tools = tool_dir;
  std::error_code ec;
  fs::create_directories(cd / "zumbel/compress", ec);
  // One background under the ten names: the program picks among them.
  const fs::path fondo = need(data / "fondo.PCX");
  for (int n = 0; n <= 9; ++n)
    put_file(fondo, cd / ("zumbel0" + std::to_string(n) + ".PCX"), false);
  put_file(need(data / "ZUMBEL2.IMG"), cd / "ZUMBEL2.IMG", false);
  put_file(need(data / "ZUMBEL.SND"), cd / "ZUMBEL.SND", false);
  // Left is the path under the tool directory, right the name on the CD; the last tool comes from
  // the tool directory's parent.
  const char* const kTools[][2] = {{"XCOPY.EXE", "xcopy"},
                                   {"ARJ.EXE", "ARJ"},
                                   {"PKUNZIP.EXE", "PKUNZIP"},
                                   {"../zumbel-unpack", "zumbel-unpack"}};
  for (const auto& t : kTools) {
    fs::path to = cd / "zumbel/compress" / t[1];
    put_file(need(tools / t[0]), to, false);
    // The copy carries its source's mode, so 0755 is set to make the tools executable regardless.
    fs::permissions(to,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
  }
}

// For /usr/local/bin/zumbel-cd it tries /usr/local/bin/share/zumbel-cd, then
// /usr/local/share/zumbel-cd. If neither exists the second is returned anyway, so a later error
// can name a definite path.
std::string find_data_dir() {
  fs::path self = self_dir();
  for (const fs::path& p : {self / "share/zumbel-cd", self.parent_path() / "share/zumbel-cd"})
    if (fs::is_directory(p)) return p.string();
  return (self.parent_path() / "share/zumbel-cd").string();
}

std::string find_tool_dir() {
  fs::path self = self_dir();
  for (const fs::path& p : {self / "lib/zumbel/drive-z", self.parent_path() / "lib/zumbel/drive-z"})
    if (fs::is_directory(p)) return p.string();
  return (self.parent_path() / "lib/zumbel/drive-z").string();
}

}  // namespace cdtools
