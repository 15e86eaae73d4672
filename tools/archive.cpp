#include "tools/archive.h"

#include <filesystem>
#include <sstream>

#include "tools/atomic_file.h"
#include "tools/child_process.h"

namespace cdtools {
namespace fs = std::filesystem;

namespace {

std::string first_line(const std::string& text) {
  std::istringstream in(text);
  std::string line, last;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) return line;
  }
  return "";
}

std::string failure(const std::string& tool, const ChildResult& r) {
  if (!r.why.empty()) return tool + ": " + r.why;
  std::string msg = first_line(r.err);
  if (msg.empty()) msg = first_line(r.out);
  return "damaged or not an archive (" + tool + " ended with " + std::to_string(r.status) +
         (msg.empty() ? "" : ": " + msg) + ")";
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

// zipinfo's default lines: "-rw-r--r--  3.0 unx  123 tx defN 24-Jan-01 12:00 name"; an
// encrypted member has its text/binary letter in capitals.
std::vector<Member> parse_zipinfo(const std::string& out) {
  std::vector<Member> members;
  std::istringstream in(out);
  std::string line;
  long long announced = -1;
  while (std::getline(in, line)) {
    if (size_t at = line.find("number of entries: "); at != std::string::npos && announced < 0) {
      announced = std::atoll(line.c_str() + at + 19);
      continue;
    }
    std::vector<std::string> w = words(line);
    // The attributes differ by the system that made it (Unix, FAT, "?" for none); the version
    // ("2.0") and the size are always there.
    if (w.size() < 9 || w[1].size() < 3 || !std::isdigit(static_cast<unsigned char>(w[1][0])) ||
        w[1][1] != '.' || w[3].find_first_not_of("0123456789") != std::string::npos)
      continue;
    // The name is what follows the eighth field (it may hold blanks).
    size_t pos = 0;
    for (int f = 0; f < 8; ++f) {
      pos = line.find_first_not_of(' ', pos);
      pos = line.find(' ', pos);
    }
    Member m;
    m.path = line.substr(line.find_first_not_of(' ', pos));
    m.size = std::strtoull(w[3].c_str(), nullptr, 10);
    m.dir = line[0] == 'd' || (!m.path.empty() && m.path.back() == '/');
    m.encrypted = !w[4].empty() && std::isupper(static_cast<unsigned char>(w[4][0]));
    members.push_back(m);
  }
  // Every member must have been understood, or the checks below would miss some.
  if (announced < 0 || static_cast<size_t>(announced) != members.size())
    throw Error("damaged or not an archive (its listing could not be read)");
  return members;
}

// arj's verbose listing: "001) path" then a line with rev, host OS, original size, ...; the
// column under "BPMGS"'s G marks a garbled (encrypted) member.
std::vector<Member> parse_arj(const std::string& out) {
  std::vector<Member> members;
  std::istringstream in(out);
  std::string line;
  size_t g_column = std::string::npos;
  Member* pending = nullptr;
  while (std::getline(in, line)) {
    if (size_t b = line.find("BPMGS"); b != std::string::npos) g_column = b + 3;
    size_t paren = line.find(") ");
    if (paren >= 3 && paren != std::string::npos && line.find_first_not_of("0123456789") == paren) {
      Member m;
      m.path = line.substr(paren + 2);
      members.push_back(m);
      pending = &members.back();
      continue;
    }
    if (pending) {
      std::vector<std::string> w = words(line);
      // The host OS may be one word or two ("MS-DOS", "WIN32"); the size is the first number
      // after it.
      for (size_t i = 1; i < w.size(); ++i)
        if (!w[i].empty() && std::isdigit(static_cast<unsigned char>(w[i][0]))) {
          pending->size = std::strtoull(w[i].c_str(), nullptr, 10);
          break;
        }
      pending->encrypted = g_column != std::string::npos && g_column < line.size() &&
                           line[g_column] != ' ' && line[g_column] != '-';
      pending = nullptr;
    }
  }
  return members;
}

void check(const std::vector<Member>& members, const UnpackLimits& limits) {
  uint64_t bytes = 0, files = 0;
  for (const Member& m : members) {
    if (m.encrypted) throw Error("encrypted (" + m.path + ")");
    if (!member_name_is_safe(m.path))
      throw Error("a member's name leaves its directory: " + m.path);
    bytes += m.size;
    ++files;
  }
  if (files > limits.max_files)
    throw Error("holds " + std::to_string(files) + " files, more than the limit of " +
                std::to_string(limits.max_files));
  if (bytes > limits.max_bytes)
    throw Error("would unpack to " + std::to_string(bytes) + " bytes, more than the limit of " +
                std::to_string(limits.max_bytes));
}

}  // namespace

bool member_name_is_safe(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::string part;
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

std::vector<Member> list_archive(ArchiveKind kind, const std::string& archive,
                                 const UnpackLimits& limits) {
  ChildLimits cl;
  cl.seconds = limits.seconds;
  std::vector<Member> members;
  if (kind == ArchiveKind::Zip) {
    ChildResult r = run_child({"unzip", "-Z", archive}, cl);
    if (!r.ok()) throw Error(failure("unzip", r));
    members = parse_zipinfo(r.out);
  } else {
    ChildResult r = run_child({"arj", "v", archive}, cl);
    if (!r.ok()) throw Error(failure("arj", r));
    members = parse_arj(r.out);
  }
  check(members, limits);
  return members;
}

void unpack_archive(ArchiveKind kind, const std::string& archive, const std::string& dest,
                    const UnpackLimits& limits) {
  list_archive(kind, archive, limits);
  ChildLimits cl;
  cl.seconds = limits.seconds;
  cl.file_size = limits.max_bytes + 1;
  // The listing's sizes may lie: what lands in dest is counted while it unpacks.
  cl.watch = [&]() -> std::string {
    uint64_t bytes = 0, files = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dest, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      if (it->is_regular_file(ec)) bytes += it->file_size(ec);
      ++files;
    }
    if (bytes > limits.max_bytes)
      return "unpacked more than " + std::to_string(limits.max_bytes) + " bytes";
    if (files > limits.max_files + 1000)
      return "unpacked more than " + std::to_string(limits.max_files) + " files";
    return "";
  };
  ChildResult r;
  if (kind == ArchiveKind::Zip)
    r = run_child({"unzip", "-qq", "-o", "-P", "", archive, "-d", dest}, cl);
  else
    r = run_child({"arj", "x", "-y", "-i", archive, dest + "/"}, cl);
  if (!r.why.empty()) throw Error("stopped while unpacking: " + r.why);
  // unzip says 1 for warnings (names it cleaned); arj 1 likewise.
  if (r.status > 1) throw Error(failure(kind == ArchiveKind::Zip ? "unzip" : "arj", r));
  if (std::string over = cl.watch(); !over.empty()) throw Error("stopped while unpacking: " + over);
}

}  // namespace cdtools
