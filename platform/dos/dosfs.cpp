#include "platform/dos/dosfs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "platform/dos/cp850.h"
#include "platform/machine/machine.h"

namespace pc {
namespace {

struct Drive {
  std::string host_root;
  bool create_on_use = false;
  std::vector<std::string> cwd;  // DOS components, as normalised (upper case)
};
Drive g_drives[26];
int g_current = 4;  // E:

bool is_dir(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
  struct stat st{};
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

std::string upper_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The host entry of dir whose name equals want without regard to case; an exact match wins.
std::optional<std::string> find_entry(const std::string& dir, const std::string& want) {
  if (exists(dir + "/" + want)) return want;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (same_name(name, want)) {
      found = name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

Drive* drive_ready(int drive) {
  if (drive < 0 || drive >= 26 || g_drives[drive].host_root.empty()) return nullptr;
  Drive& d = g_drives[drive];
  if (d.create_on_use && !is_dir(d.host_root)) make_dirs(d.host_root);
  return &d;
}

}  // namespace

void drives_clear() {
  for (auto& d : g_drives) d = Drive{};
  g_current = 4;
}

void drive_map(char letter, const std::string& host_dir, bool create_on_use) {
  int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 26) return;
  std::string root = host_dir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  g_drives[i] = Drive{root, create_on_use, {}};
}

void drives_setup(const MachineConfig& config) {
  drives_clear();
  bool have_c = false;
  for (const auto& [letter, dir] : config.drives) {
    drive_map(letter, dir);
    if (std::toupper(static_cast<unsigned char>(letter)) == 'C') have_c = true;
  }
  if (!have_c && !config.default_c_dir.empty()) drive_map('C', config.default_c_dir, true);
  drive_map(config.cd_drive, config.cd_dir);
  g_current = std::toupper(static_cast<unsigned char>(config.cd_drive)) - 'A';

  // The program starts in the CD's current directory: the host's when it lies inside the CD.
  std::string root = g_drives[g_current].host_root;
  const std::string& start = config.start_dir;
  char real_root[4096], real_start[4096];
  if (::realpath(root.c_str(), real_root) && ::realpath(start.c_str(), real_start)) {
    std::string r = real_root, s = real_start;
    if (s.size() > r.size() && s.compare(0, r.size(), r) == 0 && s[r.size()] == '/') {
      std::string rest = s.substr(r.size() + 1);
      std::vector<std::string> comps;
      size_t b = 0;
      for (size_t i = 0; i <= rest.size(); ++i)
        if (i == rest.size() || rest[i] == '/') {
          std::string c = rest.substr(b, i - b);
          std::string bytes;
          if (!c.empty() && cp850::from_utf8(c, bytes)) comps.push_back(upper_ascii(bytes));
          b = i + 1;
        }
      g_drives[g_current].cwd = comps;
    }
  }
}

bool drive_mapped(int drive) { return drive >= 0 && drive < 26 && !g_drives[drive].host_root.empty(); }
std::string drive_host_root(int drive) { return drive_mapped(drive) ? g_drives[drive].host_root : ""; }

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

std::optional<ResolvedPath> dos_resolve(const char* dos_path) {
  if (!dos_path) return std::nullopt;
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
    // DOS ignores trailing dots and blanks of a name.
    while (!c.empty() && c.back() == ' ') c.pop_back();
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    if (c.find_first_not_of('.') == std::string::npos) continue;  // "..." and the like
    comps.push_back(c);
  }

  ResolvedPath out;
  out.drive = drive;
  std::string host = d->host_root;
  for (size_t i = 0; i < comps.size(); ++i) {
    std::string utf8 = cp850::to_utf8(comps[i]);
    auto found = find_entry(host, utf8);
    bool last = i + 1 == comps.size();
    if (!found) {
      if (!last) return std::nullopt;
      host += "/" + utf8;
    } else {
      host += "/" + *found;
      if (!last && !is_dir(host)) return std::nullopt;
    }
    if (!out.dos_dir.empty()) out.dos_dir += '\\';
    out.dos_dir += upper_ascii(comps[i]);
  }
  out.host = host;
  out.exists = exists(host);
  return out;
}

int dos_chdir(const char* dos_path) {
  auto r = dos_resolve(dos_path);
  if (!r || !is_dir(r->host)) return -1;
  std::vector<std::string> comps;
  size_t b = 0;
  const std::string& s = r->dos_dir;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '\\') {
      if (i > b) comps.push_back(s.substr(b, i - b));
      b = i + 1;
    }
  g_drives[r->drive].cwd = comps;
  return 0;
}

}  // namespace pc
