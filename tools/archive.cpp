// Unpacking an archive: its kind told by name and by content, its members read from a source
// (libarchive for ZIP, LHA, RAR, 7z and CAB, archive_arj.cpp for ARJ) into our own directory,
// with one set of checks for every kind: names, no links, the limits.
#include "tools/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tools/archive_arj.h"
#include "tools/archive_source.h"
#include "tools/atomic_file.h"

namespace cdtools {
namespace fs = std::filesystem;

namespace {

// Recognises archives and unpacks them into a directory under one set of checks. unpack_archive
// chooses a source, the ARJ reader or LibarchiveSource, and gives it to an Unpacker, which asks
// for each member with next and takes a plain file's data with read, in pieces that carry their
// offsets. read delivers the member that next returned last, so the two must alternate in that
// order. The counts of members and bytes and the deadline run over the whole archive. Failures are
// thrown as Error, and nothing here removes the files already written.
struct ReaderFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

// The formats CDs of programs carry, and no others: tar, cpio, ISO and the rest are not
// archives of programs, and each reader is more outside bytes to parse.
Reader open_reader(const std::string& path) {
  // Owned from the start, so the throws below free it.
  Reader a(archive_read_new());
  if (!a) throw Error("out of memory");
  archive_read_support_format_zip(a.get());  // from its start, and from its end (self-extractors)
  archive_read_support_format_7zip(a.get());
  archive_read_support_format_cab(a.get());
  archive_read_support_format_lha(a.get());
  archive_read_support_format_rar(a.get());
  archive_read_support_format_rar5(a.get());
  if (archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) {
    // The error string can be null, and a std::string must not be built from a null pointer.
    std::string msg = archive_error_string(a.get()) ? archive_error_string(a.get()) : "";
    if (msg.find("Unrecognized archive format") != std::string::npos ||
        msg.find("not an archive") != std::string::npos)
      throw Error("damaged or not an archive (no ZIP, LHA, RAR, 7z or CAB header found)");
    throw Error("cannot be read: " + msg);
  }
  return a;
}

ArchiveKind kind_of_format(int format) {
  // libarchive's format code holds a family and a variant within it; the mask leaves the family,
  // so all variants of one format give the same kind.
  switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP: return ArchiveKind::Zip;
    case ARCHIVE_FORMAT_LHA: return ArchiveKind::Lha;
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5: return ArchiveKind::Rar;
    case ARCHIVE_FORMAT_7ZIP: return ArchiveKind::SevenZip;
    case ARCHIVE_FORMAT_CAB: return ArchiveKind::Cab;
    default: return ArchiveKind::None;
  }
}

bool has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// libarchive's message turned into the reason the report gives.
std::string reason(archive* a, const std::string& member) {
  const char* m = archive_error_string(a);
  std::string msg = m ? m : "unknown error";
  const std::string of = member.empty() ? "" : " (" + member + ")";
  // The first letters are left out so that "Encrypted" and "encrypted" both match. This test comes
  // first, so a message that also speaks of a method is still reported as encryption.
  if (has(msg, "ncrypt") || has(msg, "assphrase")) return "encrypted" + of;
  if (has(msg, "nsupported") && (has(msg, "method") || has(msg, "ompression"))) {
    // "Unsupported ZIP compression method (98: ...)", "Unsupported LZH compression method
    // '-lhx-'": the number or name the archive gives.
    size_t open = msg.find_first_of("('");
    std::string id;
    if (open != std::string::npos) {
      // "(98: ...)" gives 98 and "'-lhx-'" gives -lhx-. Without a closing mark the rest of the
      // message is taken.
      size_t end = msg.find_first_of(":)'", open + 1);
      id = msg.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
    }
    return "unsupported compression method" + (id.empty() ? "" : " " + id) + of;
  }
  // Filter -1 is the one nearest the file, so this counts bytes of the archive itself, not
  // unpacked ones. A negative answer is shown as 0.
  const la_int64_t at = archive_filter_bytes(a, -1);
  return "damaged at offset " + std::to_string(at < 0 ? 0 : at) + ": " + msg + of;
}

// A stored name with '/' between its parts and no leading "./".
std::string normal_name(std::string name) {
  // Backslashes go first so that ".\A\B.TXT" also loses its start and becomes "A/B.TXT".
  for (char& c : name)
    if (c == '\\') c = '/';
  while (name.starts_with("./")) name.erase(0, 2);
  return name;
}

// libarchive's reader as the unpacker's source.
class LibarchiveSource : public ArchiveSource {
 public:
  explicit LibarchiveSource(const std::string& path) : a_(open_reader(path)) {}

  bool next(SourceMember& m) override {
    archive_entry* e = nullptr;
    const int r = archive_read_next_header(a_.get(), &e);
    if (r == ARCHIVE_EOF) return false;
    // libarchive's codes grow more negative with severity, so a warning passes and only failed or
    // fatal results throw.
    if (r < ARCHIVE_WARN) throw Error(reason(a_.get(), ""));
    // The name can be null when it does not convert to the current locale, hence the second try in
    // UTF-8. If both fail the name stays empty and the unpacker refuses the member.
    const char* n = archive_entry_pathname(e);
    if (!n) n = archive_entry_pathname_utf8(e);
    // The caller reuses one object for all members, so nothing of the previous one may remain.
    m = SourceMember{};
    m.name = n ? n : "";
    name_ = normal_name(m.name);
    const auto type = archive_entry_filetype(e);
    // The hard link is tested before the type, since such an entry can also be marked as a regular
    // file.
    m.kind = archive_entry_hardlink(e) || type == AE_IFLNK ? SourceMember::Kind::Link
             : type == AE_IFDIR                            ? SourceMember::Kind::Dir
             : type == AE_IFREG                            ? SourceMember::Kind::File
                                                           : SourceMember::Kind::Other;
    m.encrypted = archive_entry_is_encrypted(e);
    m.size_known = archive_entry_size_is_set(e);
    m.size = m.size_known ? static_cast<uint64_t>(archive_entry_size(e)) : 0;
    return true;
  }

  void read(const std::function<void(const void*, size_t, uint64_t)>& piece) override {
    for (;;) {
      const void* buf = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      const int r = archive_read_data_block(a_.get(), &buf, &size, &offset);
      if (r == ARCHIVE_EOF) return;
      if (r < ARCHIVE_WARN) throw Error(reason(a_.get(), name_));
      piece(buf, size, static_cast<uint64_t>(offset));
    }
  }

 private:
  Reader a_;
  std::string name_;  // the current member's, for the reasons
};

// Holds the totals and the deadline of one archive, so each archive needs a new object. It keeps
// only a reference to the options, which must outlive it.
class Unpacker {
 public:
  Unpacker(const std::string& dest, const UnpackLimits& limits, const UnpackOptions& options)
      : dest_(dest),
        limits_(limits),
        options_(options),
        deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds)) {}

  void run(ArchiveSource& source) {
    SourceMember m;
    while (source.next(m)) take(source, m);
  }

 private:
  // Called before each member and again for each piece of data, so one long member is also
  // stopped.
  void check_time() const {
    if (std::chrono::steady_clock::now() > deadline_)
      throw Error("took more than " + std::to_string(limits_.seconds) + " s to unpack, the limit");
  }
  void over_bytes() const {
    throw Error("unpacks to more than " + std::to_string(limits_.max_bytes) +
                " bytes, the limit (--max-unpack)");
  }

  // The name and the count are checked before anything touches the disk. Links, directories and
  // other entries count towards max_files too: with a limit of 3, the fourth member of any kind
  // throws.
  void take(ArchiveSource& source, const SourceMember& m) {
    check_time();
    const std::string name = normal_name(m.name);
    if (name.empty()) throw Error("damaged: a member without a name");
    if (!member_name_is_safe(name)) throw Error("a member's name leaves its directory: " + name);
    if (++files_ > limits_.max_files)
      throw Error("holds more than " + std::to_string(limits_.max_files) +
                  " files, the limit (--max-files)");
    switch (m.kind) {
      case SourceMember::Kind::Link:
        if (options_.left_out) options_.left_out(name, "link");
        return;
      case SourceMember::Kind::Other:
        if (options_.left_out) options_.left_out(name, "not a file");
        return;
      case SourceMember::Kind::Dir:
        if (!options_.flat) make_dirs(dest_ / name, name);
        return;
      case SourceMember::Kind::File: break;
    }
    if (m.encrypted) throw Error("encrypted (" + name + ")");
    // bytes_ never exceeds max_bytes, so the subtraction cannot wrap, while adding a huge size
    // could. With a limit of 100 and 70 used, 30 passes and 31 throws. A member of unknown size is
    // measured only as it is written.
    if (m.size_known && m.size > limits_.max_bytes - bytes_) over_bytes();
    // Flat mode keeps the last part of the name alone, so A/X.TXT and B/X.TXT share one path and
    // the later replaces the earlier.
    const fs::path to = options_.flat ? dest_ / fs::path(name).filename() : dest_ / name;
    if (!options_.flat) make_dirs(to.parent_path(), name);
    write(source, to, name);
  }

  // Directories that already exist are no error. If "A" was unpacked as a file, a later "A/B"
  // fails here.
  void make_dirs(const fs::path& p, const std::string& name) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) throw Error("damaged: " + name + " lies below a file of the same name");
  }

  void write(ArchiveSource& source, const fs::path& to, const std::string& name) {
    // Nothing but ours lies in dest, and no link is ever made there: O_NOFOLLOW only makes
    // sure of it.
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw Error("cannot write " + name + ": " + std::strerror(errno));
    // Closes the file also when the callback below throws.
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{fd};
    source.read([&](const void* buf, size_t size, uint64_t offset) {
      check_time();
      // The size in the header is only a claim; this counts the bytes that really arrive, before
      // they are written.
      if (size > limits_.max_bytes - bytes_) over_bytes();
      bytes_ += size;
      // Each piece goes to its own offset, so a gap between pieces reads back as zeros. A short
      // write counts as a failure.
      if (::pwrite(fd, buf, size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
        throw Error("cannot write " + name + ": " + std::strerror(errno));
    });
  }

  fs::path dest_;
  UnpackLimits limits_;
  const UnpackOptions& options_;
  std::chrono::steady_clock::time_point deadline_;
  uint64_t files_ = 0, bytes_ = 0;
};

std::string upper_ext(const std::string& name) {
  size_t dot = name.rfind('.');
  std::string e = dot == std::string::npos ? "" : name.substr(dot);
  // The cast is needed because toupper is undefined for negative values other than EOF, which a
  // signed char can hold.
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace

const char* archive_kind_name(ArchiveKind k) {
  switch (k) {
    case ArchiveKind::Zip: return "ZIP";
    case ArchiveKind::Arj: return "ARJ";
    case ArchiveKind::Lha: return "LHA";
    case ArchiveKind::Rar: return "RAR";
    case ArchiveKind::SevenZip: return "7z";
    case ArchiveKind::Cab: return "CAB";
    case ArchiveKind::None: break;
  }
  return "none";
}

ArchiveKind archive_kind_by_name(const std::string& name) {
  const std::string e = upper_ext(name);
  if (e == ".ZIP") return ArchiveKind::Zip;
  if (e == ".ARJ") return ArchiveKind::Arj;
  if (e == ".LZH" || e == ".LHA") return ArchiveKind::Lha;
  if (e == ".RAR") return ArchiveKind::Rar;
  if (e == ".7Z") return ArchiveKind::SevenZip;
  if (e == ".CAB") return ArchiveKind::Cab;
  return ArchiveKind::None;
}

// Goes by content alone. ARJ is tried first because open_reader enables no reader for it.
ArchiveKind archive_kind_of_file(const std::string& path) {
  if (arj_archive_at(path)) return ArchiveKind::Arj;
  try {
    Reader a = open_reader(path);
    archive_entry* e = nullptr;
    // libarchive sets the format on reading the first header. The end-of-archive code is positive,
    // so an archive without members still reaches the next line.
    if (archive_read_next_header(a.get(), &e) < ARCHIVE_WARN) return ArchiveKind::None;
    return kind_of_format(archive_format(a.get()));
  } catch (const Error&) {
    return ArchiveKind::None;
  }
}

void unpack_archive(const std::string& path, const std::string& dest, const UnpackLimits& limits,
                    const UnpackOptions& options) {
  std::unique_ptr<ArchiveSource> source;
  // A file named .ARJ goes to the ARJ reader even if its content is not recognised. For the other
  // kinds the name plays no part: a ZIP called .LZH is opened as a ZIP.
  if (archive_kind_by_name(path) == ArchiveKind::Arj || arj_archive_at(path))
    source = open_arj(path);
  else
    source = std::make_unique<LibarchiveSource>(path);
  Unpacker(dest, limits, options).run(*source);
}

// Accepts relative names only, with no drive such as "C:" and no part that is exactly "..". A name
// like "A..B" passes. Both separators count, so it also works on names not yet normalised.
bool member_name_is_safe(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::string part;
  // Runs one step past the end so that the last part is tested too, as in "A/..".
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (part == "..") return false;
      part.clear();
    } else {
      part += name[i];
    }
  }
  return true;
}

}  // namespace cdtools
