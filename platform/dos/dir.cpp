// findfirst and findnext over the DOS file system with DOS wildcards and attributes, and the
// directory and drive calls: mkdir, rmdir, setdisk, getcurdir, searchpath.
#include "platform/dos/dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/cp850.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/environ.h"

namespace {

// An 8.3 name spread over 11 characters, blank-padded; a '*' fills the rest of its field
// with '?', as DOS builds its search templates.
bool to_fcb(const std::string& name, char out[11], bool is_pattern) {
  std::memset(out, ' ', 11);
  auto dot = name.rfind('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  auto fill = [&](const std::string& part, char* field, size_t width) {
    size_t k = 0;
    for (char c : part) {
      if (is_pattern && c == '*') {
        while (k < width) field[k++] = '?';
        break;
      }
      if (k >= width) {
        if (is_pattern) break;  // DOS cuts a long pattern to its field
        return false;           // a name that long is not 8.3
      }
      field[k++] = static_cast<char>(cp850::to_upper(static_cast<uint8_t>(c)));
    }
    return true;
  };
  if (!fill(base, out, 8) || !fill(ext, out + 8, 3)) return false;
  if (!is_pattern && (base.empty() || base.find('.') != std::string::npos)) return false;
  return true;
}

struct Found {
  std::string name;  // code page 850, upper case
  uint8_t attrib;
  int32_t size;
  uint16_t time, date;  // as DOS packs them
};
std::map<int, std::vector<Found>> g_searches;
int g_next_search = 1;

void fill_block(ffblk* ff, const Found& f) {
  ff->ff_attrib = static_cast<char>(f.attrib);
  ff->ff_ftime = f.time;
  ff->ff_fdate = f.date;
  ff->ff_fsize = f.size;
  std::memset(ff->ff_name, 0, sizeof ff->ff_name);
  std::memcpy(ff->ff_name, f.name.data(), std::min(f.name.size(), sizeof ff->ff_name - 1));
}

int search_id(const ffblk* ff) {
  int id;
  std::memcpy(&id, ff->ff_reserved, sizeof id);
  return id;
}

}  // namespace

bool dos_wildcard_match(const char* pattern, const char* name) {
  char p[11], n[11];
  if (!to_fcb(pattern, p, true) || !to_fcb(name, n, false)) return false;
  for (int i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

int findfirst(const char* pathname, ffblk* ff, int attrib) {
  std::string path = pathname ? pathname : "";
  for (char& c : path)
    if (c == '/') c = '\\';
  auto cut = path.find_last_of("\\:");
  std::string dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? path : path.substr(cut + 1);
  if (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
  if (path.size() >= 80) return -1;  // too long for DOS, as dos_resolve says
  auto r = pc::dos_resolve(dir.empty() ? "." : dir.c_str());
  // A pattern keeps * and ?; any other character DOS refuses in a name fails the search.
  if (!r || pattern.empty() || !pc::dos_file_name(pattern, true)) return -1;

  std::vector<Found> found;
  for (const pc::DirEntry& e : pc::dos_list_dir(*r)) {
    std::string bytes;
    if (!cp850::from_utf8(e.name, bytes)) continue;
    // Not a DOS name (too long, a refused character): DOS would not see it.
    if (pc::dos_file_name(bytes) != bytes) continue;
    if (e.info.is_dir && !(attrib & FA_DIREC)) continue;
    std::string upper = cp850::to_upper(bytes);
    if (!dos_wildcard_match(pattern.c_str(), upper.c_str())) continue;
    uint8_t a = e.info.is_dir ? FA_DIREC : FA_ARCH;
    if (!e.info.is_dir && !e.info.writable) a |= FA_RDONLY;
    found.push_back(
        {upper, a, static_cast<int32_t>(e.info.size), e.info.dos_time, e.info.dos_date});
  }
  if (found.empty()) return -1;
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.name < b.name; });
  fill_block(ff, found.front());
  found.erase(found.begin());
  int id = g_next_search++;
  std::memcpy(ff->ff_reserved, &id, sizeof id);
  if (!found.empty()) g_searches[id] = std::move(found);
  return 0;
}

int findnext(ffblk* ff) {
  auto it = g_searches.find(search_id(ff));
  if (it == g_searches.end() || it->second.empty()) {
    if (it != g_searches.end()) g_searches.erase(it);
    return -1;
  }
  fill_block(ff, it->second.front());
  it->second.erase(it->second.begin());
  if (it->second.empty()) g_searches.erase(it);
  return 0;
}

namespace dos {

int chdir(const char* path) { return pc::dos_chdir(path); }

int mkdir(const char* path) {
  auto r = pc::dos_resolve(path);
  if (!r || r->exists || pc::drive_read_only(r->drive)) return -1;
  return ::mkdir(r->host.c_str(), 0755) == 0 ? 0 : -1;
}

int rmdir(const char* path) {
  auto r = pc::dos_resolve(path);
  if (!r || !r->exists || pc::drive_read_only(r->drive)) return -1;
  return ::rmdir(r->host.c_str()) == 0 ? 0 : -1;
}

}  // namespace dos

int getdisk() { return pc::dos_current_drive(); }

int setdisk(int drive) {
  pc::dos_set_current_drive(drive);
  return 26;  // LASTDRIVE=Z
}

int getcurdir(int drive, char* directory) {
  int d = drive == 0 ? pc::dos_current_drive() : drive - 1;
  if (!pc::drive_mapped(d)) return -1;
  std::string cur = pc::dos_current_dir(d);
  std::memcpy(directory, cur.c_str(), cur.size() + 1);
  return 0;
}

char* searchpath(const char* file) {
  static char found[80];
  if (!file || !*file) return nullptr;
  std::vector<std::string> tries{file};
  // A name with a drive or a directory is looked for there only, as DOS does.
  const bool bare = std::strpbrk(file, ":\\/") == nullptr;
  const char* path = bare ? dos::getenv("PATH") : nullptr;
  for (std::string p = path ? path : ""; !p.empty();) {
    auto semi = p.find(';');
    std::string dir = p.substr(0, semi);
    p = semi == std::string::npos ? "" : p.substr(semi + 1);
    if (dir.empty()) continue;
    if (dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
    tries.push_back(dir + file);
  }
  for (const std::string& t : tries) {
    auto r = pc::dos_resolve(t.c_str());
    if (!r || !r->exists) continue;
    const pc::NodeInfo info = pc::dos_node_info(*r);
    if (!info.regular) continue;
    std::string full = std::string(1, static_cast<char>('A' + r->drive)) + ":\\" + r->dos_dir;
    if (full.size() >= sizeof found) continue;
    std::memcpy(found, full.c_str(), full.size() + 1);
    return found;
  }
  return nullptr;
}
