// ARJ at work: the main header looked for at the start or behind a DOS stub, arj's listing read
// and checked against the limits, then arj run to unpack and what it left odd removed.
#include "tools/archive_arj.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/atomic_file.h"
#include "tools/child_process.h"

namespace cdtools {
namespace fs = std::filesystem;

namespace {

struct Member {
  std::string path;
  uint64_t size = 0;
  bool encrypted = false;
};

std::string first_line(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) return line;
  }
  return "";
}

std::string failure(const ChildResult& r) {
  if (!r.why.empty()) return "arj: " + r.why;
  std::string msg = first_line(r.err);
  if (msg.empty()) msg = first_line(r.out);
  return "damaged or not an archive (arj ended with " + std::to_string(r.status) +
         (msg.empty() ? "" : ": " + msg) + ")";
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

// arj's verbose listing: "001) path" then a line with revision, host OS, full size, ...; the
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
    throw Error("holds more than " + std::to_string(limits.max_files) +
                " files, the limit (--max-files)");
  if (bytes > limits.max_bytes)
    throw Error("unpacks to more than " + std::to_string(limits.max_bytes) +
                " bytes, the limit (--max-unpack)");
}

// What arj made that is neither a file nor a directory goes, as a member left out.
void remove_odd_nodes(const fs::path& dest, const UnpackOptions& options) {
  std::error_code ec;
  std::vector<fs::path> odd;
  for (auto it = fs::recursive_directory_iterator(dest, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::file_status st = it->symlink_status(ec);
    if (fs::is_symlink(st) || (!fs::is_regular_file(st) && !fs::is_directory(st))) {
      odd.push_back(it->path());
      if (options.left_out)
        options.left_out(it->path().lexically_relative(dest).string(),
                         fs::is_symlink(st) ? "link" : "not a file");
    }
  }
  for (const fs::path& p : odd) fs::remove(p, ec);
}

}  // namespace

bool arj_archive_at(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(256 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  const bool stub = head.starts_with("MZ");
  // A main header: 60 EA, its size (at most 2600), the header, the CRC-32 of the header.
  for (size_t at = 0; at + 8 < head.size(); ++at) {
    if (!stub && at > 0) break;
    if (static_cast<unsigned char>(head[at]) != 0x60 ||
        static_cast<unsigned char>(head[at + 1]) != 0xEA)
      continue;
    const size_t size = static_cast<unsigned char>(head[at + 2]) |
                        static_cast<size_t>(static_cast<unsigned char>(head[at + 3])) << 8;
    if (size == 0 || size > 2600 || at + 4 + size + 4 > head.size()) continue;
    const auto* h = reinterpret_cast<const Bytef*>(head.data() + at + 4);
    uint32_t want = 0;
    for (int i = 3; i >= 0; --i)
      want = want << 8 | static_cast<unsigned char>(head[at + 4 + size + static_cast<size_t>(i)]);
    if (crc32(0, h, static_cast<uInt>(size)) == want) return true;
  }
  return false;
}

void unpack_arj(const std::string& archive, const std::string& dest, const UnpackLimits& limits,
                const UnpackOptions& options) {
  ChildLimits cl;
  cl.seconds = limits.seconds;
  ChildResult listing = run_child({"arj", "v", archive}, cl);
  if (!listing.ok()) throw Error(failure(listing));
  check(parse_arj(listing.out), limits);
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
      return "unpacks to more than " + std::to_string(limits.max_bytes) +
             " bytes, the limit (--max-unpack)";
    if (files > limits.max_files + 1000)
      return "holds more than " + std::to_string(limits.max_files) +
             " files, the limit (--max-files)";
    return "";
  };
  ChildResult r = run_child({"arj", options.flat ? "e" : "x", "-y", "-i", archive, dest + "/"}, cl);
  remove_odd_nodes(dest, options);
  // Past a limit arj fails to write: the limit is the reason, not its message.
  if (std::string over = cl.watch(); !over.empty()) throw Error(over);
  if (!r.why.empty()) throw Error(r.why);
  // arj says 1 for warnings.
  if (r.status > 1) throw Error(failure(r));
}

}  // namespace cdtools
