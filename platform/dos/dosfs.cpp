// The drive table at work: drives mapped to host directories or an ISO 9660 image, the current
// directory of each, and DOS paths resolved to host paths that stay inside their drive.
#include "platform/dos/dosfs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dos/cp850.h"
#include "platform/dos/isocache.h"

namespace pc {
namespace {

struct Drive {
  std::string host_root;
  bool create_on_use = false;
  bool read_only = false;
  std::string real_root;            // host_root with its links resolved, once it exists
  std::vector<std::string> cwd;     // DOS components, as normalised (upper case)
  std::shared_ptr<IsoImage> image;  // an image drive; host_root is then empty
  std::unique_ptr<IsoCache> cache;  // its copies for host programs, once asked for
  bool mapped() const { return !host_root.empty() || image; }
};
Drive g_drives[26];
int g_current = 4;  // E:

bool is_dir(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

void make_dirs(const std::string& p) {
  std::string cur;
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      if (!cur.empty()) ::mkdir(cur.c_str(), 0755);
    }
    if (i < p.size()) cur += p[i];
  }
}

// DOS holds a path in 80 bytes with its terminating zero (the run-time library's MAXPATH:
// "C:\", 64 for the directories, 12 for the name, the zero), so 79 characters at most. The
// path as given and the full path it names must both fit: a relative name counts with the
// current directory it lies in.
constexpr size_t kMaxPath = 80;

// Whether a host or image name (UTF-8) is the name DOS asks for (code page 850, upper case).
bool same_name(const std::string& name, const std::string& upper) {
  std::string bytes;
  if (!cp850::from_utf8(name, bytes)) return false;  // no DOS program can name it
  return bytes.size() == upper.size() && cp850::to_upper(bytes) == upper;
}

// The host entry of dir whose name equals want (code page 850 bytes, host spelling utf8)
// without regard to case; an exact match wins.
std::optional<std::string> find_entry(const std::string& dir, const std::string& want,
                                      const std::string& utf8) {
  if (exists(dir + "/" + utf8)) return utf8;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  const std::string upper = cp850::to_upper(want);
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (same_name(name, upper)) {
      found = name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The same in a directory of an image, as a mounted disc finds it.
const IsoEntry* find_image_entry(const std::vector<IsoEntry>& list, const std::string& want,
                                 const std::string& utf8) {
  for (const IsoEntry& e : list)
    if (e.name == utf8) return &e;
  const std::string upper = cp850::to_upper(want);
  for (const IsoEntry& e : list)
    if (same_name(e.name, upper)) return &e;
  return nullptr;
}

uint16_t dos_date_of(const std::tm& t) {
  const int year = t.tm_year + 1900 - 1980;
  if (year < 0) return 1 << 5 | 1;  // 1 January 1980, the first day DOS knows
  return static_cast<uint16_t>((year > 127 ? 127 : year) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}

uint16_t dos_time_of(const std::tm& t) {
  return static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 |
                               (t.tm_sec > 59 ? 59 : t.tm_sec) / 2);
}

NodeInfo host_node_info(const std::string& host, bool drive_read_only) {
  NodeInfo n;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return n;
  n.exists = true;
  n.is_dir = S_ISDIR(st.st_mode);
  n.regular = S_ISREG(st.st_mode);
  n.size = n.is_dir ? 0 : static_cast<uint32_t>(st.st_size);
  n.writable = !drive_read_only && ::access(host.c_str(), W_OK) == 0;
  std::tm t{};
  if (::localtime_r(&st.st_mtime, &t)) {
    n.dos_date = dos_date_of(t);
    n.dos_time = dos_time_of(t);
  }
  return n;
}

NodeInfo image_node_info(const IsoEntry& e) {
  NodeInfo n;
  n.exists = true;
  n.is_dir = e.is_dir;
  n.regular = !e.is_dir;
  n.size = e.size;
  n.dos_time = e.dos_time;
  n.dos_date = e.dos_date;
  return n;
}

Drive* drive_ready(int drive) {
  if (drive < 0 || drive >= 26 || !g_drives[drive].mapped()) return nullptr;
  Drive& d = g_drives[drive];
  if (d.create_on_use && !d.image && !is_dir(d.host_root)) make_dirs(d.host_root);
  if (!d.image && d.real_root.empty()) {
    char real[PATH_MAX];
    if (::realpath(d.host_root.c_str(), real)) d.real_root = real;
  }
  return &d;
}

// Whether the host node p, a link, leads to a place inside the drive (its root included) once
// every link on the way is resolved. A dangling link leads nowhere the drive holds.
bool link_stays_inside(const Drive& d, const std::string& p) {
  char real[PATH_MAX];
  if (d.real_root.empty() || !::realpath(p.c_str(), real)) return false;
  const std::string r = real;
  const std::string& root = d.real_root;
  if (root == "/" || r == root) return true;
  return r.size() > root.size() && r.compare(0, root.size(), root) == 0 && r[root.size()] == '/';
}

bool is_link(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A host node DOS can see: anything but a link that leads outside its drive.
bool visible(const Drive& d, const std::string& p) {
  return !is_link(p) || link_stays_inside(d, p);
}

// The DOS components of a normalised DOS directory path ("A\B").
std::vector<std::string> components(const std::string& s) {
  std::vector<std::string> comps;
  size_t b = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '\\') {
      if (i > b) comps.push_back(s.substr(b, i - b));
      b = i + 1;
    }
  return comps;
}

}  // namespace

void drives_clear() {
  for (auto& d : g_drives) d = Drive{};
  g_current = 4;
}

void drive_map(char letter, const std::string& host_dir, bool create_on_use, bool read_only) {
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 26) return;
  std::string root = host_dir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  g_drives[i] = Drive{root, create_on_use, read_only, {}, {}, nullptr, nullptr};
}

bool drive_map_image(char letter, const std::string& image_path, std::string* why) {
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 26) return false;
  std::shared_ptr<IsoImage> image = IsoImage::open(image_path, why);
  if (!image) return false;
  g_drives[i] = Drive{"", false, true, {}, {}, std::move(image), nullptr};
  return true;
}

void drives_setup(const DriveConfig& config) {
  drives_clear();
  bool have_c = false;
  for (const auto& [letter, dir] : config.drives) {
    drive_map(letter, dir);
    if (std::toupper(static_cast<unsigned char>(letter)) == 'C') have_c = true;
  }
  if (!have_c && !config.default_c_dir.empty()) drive_map('C', config.default_c_dir, true);
  // zumbel's own tools on Z:, where the DOS search path finds them; a Z: the user maps wins.
  if (!config.tool_dir.empty() && !drive_mapped('Z' - 'A') && is_dir(config.tool_dir + "/drive-z"))
    drive_map('Z', config.tool_dir + "/drive-z", false, true);
  g_current = std::toupper(static_cast<unsigned char>(config.cd_drive)) - 'A';
  // An image starts at its root: no host directory lies inside it.
  struct stat st {};
  if (::stat(config.cd_dir.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    drive_map_image(config.cd_drive, config.cd_dir);
    return;
  }
  // A CD cannot be written, whatever its files lie on.
  drive_map(config.cd_drive, config.cd_dir, false, true);

  // The program starts in the CD's current directory: the host's when it lies inside the CD.
  std::string root = g_drives[g_current].host_root;
  const std::string& start = config.start_dir;
  char real_root[4096], real_start[4096];
  if (::realpath(root.c_str(), real_root) && ::realpath(start.c_str(), real_start)) {
    std::string r = real_root, s = real_start;
    if (s.size() > r.size() && s.compare(0, r.size(), r) == 0 && s[r.size()] == '/') {
      std::string rest = s.substr(r.size() + 1);
      std::vector<std::string> comps;
      bool ok = true;
      size_t b = 0;
      for (size_t i = 0; i <= rest.size(); ++i)
        if (i == rest.size() || rest[i] == '/') {
          std::string c = rest.substr(b, i - b);
          std::string bytes;
          if (!cp850::from_utf8(c, bytes))
            ok = false;  // dropped, it would name another
          else if (!c.empty())
            comps.push_back(cp850::to_upper(bytes));
          b = i + 1;
        }
      if (ok) g_drives[g_current].cwd = comps;
    }
  }
}

bool drive_mapped(int drive) { return drive >= 0 && drive < 26 && g_drives[drive].mapped(); }

std::string drive_host_root(int drive) {
  if (!drive_mapped(drive)) return "";
  Drive& d = g_drives[drive];
  if (!d.image) return d.host_root;
  if (!d.cache) d.cache = std::make_unique<IsoCache>(*d.image);
  return d.cache->root();
}

std::shared_ptr<IsoImage> drive_image(int drive) {
  return drive_mapped(drive) ? g_drives[drive].image : nullptr;
}

bool drive_read_only(int drive) { return drive_mapped(drive) && g_drives[drive].read_only; }

int dos_current_drive() { return g_current; }

bool dos_set_current_drive(int drive) {
  if (!drive_mapped(drive)) return false;
  g_current = drive;
  return true;
}

std::string dos_current_dir(int drive) {
  if (!drive_mapped(drive)) return "";
  std::string out;
  for (const auto& c : g_drives[drive].cwd) {
    if (!out.empty()) out += '\\';
    out += c;
  }
  return out;
}

std::string dos_full_current_dir(int drive) {
  std::string out(1, static_cast<char>('A' + drive));
  return out + ":\\" + dos_current_dir(drive);
}

std::optional<std::string> dos_file_name(std::string_view c, bool wildcards) {
  if (c.empty() || c[0] == ' ' || c[0] == '.') return std::nullopt;
  for (char ch : c) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || std::strchr("\"<>|+=;,[]:\\/", u)) return std::nullopt;
    if ((u == '*' || u == '?') && !wildcards) return std::nullopt;
  }
  auto dot = c.find('.');
  std::string_view base = c.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? "" : c.substr(dot + 1);
  // "A.B.C" has no 8.3 reading; refusing it opens nothing that was not named.
  if (ext.find('.') != std::string_view::npos) return std::nullopt;
  auto cut = [](std::string_view part, size_t width) {
    part = part.substr(0, width);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    return std::string(part);
  };
  std::string name = cut(base, 8);
  std::string e = cut(ext, 3);
  if (!e.empty()) name += "." + e;
  return name;
}

std::optional<ResolvedPath> dos_resolve(const char* dos_path) {
  if (!dos_path || std::strlen(dos_path) >= kMaxPath) return std::nullopt;
  std::string p = dos_path;
  for (char& c : p)
    if (c == '/') c = '\\';
  int drive = g_current;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
    drive = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
    p.erase(0, 2);
  }
  Drive* d = drive_ready(drive);
  if (!d) return std::nullopt;

  std::vector<std::string> comps;
  if (p.empty() || p[0] != '\\') comps = d->cwd;
  size_t b = 0;
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '\\') continue;
    std::string c = p.substr(b, i - b);
    b = i + 1;
    if (c.empty()) continue;
    if (c[0] == ' ') return std::nullopt;
    // DOS ignores trailing blanks of a name.
    while (!c.empty() && c.back() == ' ') c.pop_back();
    if (c == ".") continue;
    if (c == "..") {
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    // "..." fails here: some DOS versions take it for "..\..", others refuse it.
    auto name = dos_file_name(c);
    if (!name) return std::nullopt;
    comps.push_back(*name);
  }

  ResolvedPath out;
  out.drive = drive;
  if (d->image) {
    out.exists = true;  // the root, until a name is not found
    for (size_t i = 0; i < comps.size(); ++i) {
      const std::vector<IsoEntry>* list = d->image->list(out.image_path);
      const IsoEntry* e =
          list ? find_image_entry(*list, comps[i], cp850::to_utf8(comps[i])) : nullptr;
      const bool last = i + 1 == comps.size();
      if (!e || (!last && !e->is_dir)) {
        if (!last) return std::nullopt;
        out.exists = false;
        out.entry.reset();
        out.image_path += (out.image_path.empty() ? "" : "/") + cp850::to_utf8(comps[i]);
      } else {
        out.entry = *e;
        out.image_path += (out.image_path.empty() ? "" : "/") + e->name;
      }
      if (!out.dos_dir.empty()) out.dos_dir += '\\';
      out.dos_dir += cp850::to_upper(comps[i]);
    }
    if (3 + out.dos_dir.size() >= kMaxPath) return std::nullopt;
    return out;
  }
  std::string host = d->host_root;
  bool outside = false;
  for (size_t i = 0; i < comps.size(); ++i) {
    std::string utf8 = cp850::to_utf8(comps[i]);
    auto found = find_entry(host, comps[i], utf8);
    bool last = i + 1 == comps.size();
    if (!found) {
      if (!last) return std::nullopt;
      host += "/" + utf8;
    } else {
      host += "/" + *found;
      // A link that leads out of the drive is not there: on the way it fails the call; as the
      // last name it is missing, and a file made under that name replaces the link.
      if (!visible(*d, host)) {
        if (!last) return std::nullopt;
        outside = true;
      } else if (!last && !is_dir(host)) {
        return std::nullopt;
      }
    }
    if (!out.dos_dir.empty()) out.dos_dir += '\\';
    out.dos_dir += cp850::to_upper(comps[i]);
  }
  if (3 + out.dos_dir.size() >= kMaxPath) return std::nullopt;  // "E:\" and the rest
  out.host = host;
  out.exists = !outside && exists(host);
  return out;
}

int dos_chdir(const char* dos_path) {
  auto r = dos_resolve(dos_path);
  if (!r || !dos_node_info(*r).is_dir) return -1;
  g_drives[r->drive].cwd = components(r->dos_dir);
  return 0;
}

NodeInfo dos_node_info(const ResolvedPath& r) {
  if (!drive_image(r.drive))
    return r.exists ? host_node_info(r.host, drive_read_only(r.drive)) : NodeInfo{};
  if (!r.exists) return {};
  if (r.entry) return image_node_info(*r.entry);
  NodeInfo root;
  root.exists = root.is_dir = true;
  return root;
}

std::vector<DirEntry> dos_list_dir(const ResolvedPath& dir) {
  std::vector<DirEntry> out;
  if (std::shared_ptr<IsoImage> image = drive_image(dir.drive)) {
    if (!dos_node_info(dir).is_dir) return out;
    if (const std::vector<IsoEntry>* list = image->list(dir.image_path))
      for (const IsoEntry& e : *list) out.push_back({e.name, image_node_info(e)});
    return out;
  }
  if (!dir.exists || !drive_mapped(dir.drive)) return out;
  DIR* d = ::opendir(dir.host.c_str());
  if (!d) return out;
  const Drive& drive = g_drives[dir.drive];
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string host = dir.host + "/" + name;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN)
      if (!visible(drive, host)) continue;
    NodeInfo info = host_node_info(host, drive.read_only);
    if (info.exists) out.push_back({name, info});
  }
  ::closedir(d);
  return out;
}

std::string dos_host_copy(const ResolvedPath& r, bool with_tree, std::string* why) {
  if (!drive_mapped(r.drive)) return "";
  Drive& d = g_drives[r.drive];
  if (!d.image) return r.host;
  if (!r.exists) {
    if (why) *why = "not on the CD";
    return "";
  }
  if (!d.cache) d.cache = std::make_unique<IsoCache>(*d.image);
  const bool dir = !r.entry || r.entry->is_dir;
  return d.cache->copy(r.image_path,
                       !dir        ? IsoCache::Depth::Node
                       : with_tree ? IsoCache::Depth::Tree
                                   : IsoCache::Depth::Files,
                       why);
}

}  // namespace pc
