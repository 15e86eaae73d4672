// The scan's report: entries per category, and each thing it left out or changed, with why.
#include <algorithm>
#include <cstdio>

#include "tools/scan.h"

namespace cdtools {
namespace {

constexpr size_t kShown = 40;  // long lists of small matters are cut; problems are all shown

void list(std::FILE* to, const char* title, Problems items, const char* sep, bool all) {
  // By path: the order the walk met them in depends on how many workers ran it.
  std::stable_sort(items.begin(), items.end());
  std::fprintf(to, "%s: %zu\n", title, items.size());
  size_t n = 0;
  for (const auto& [path, what] : items) {
    if (!all && n++ == kShown) {
      std::fprintf(to, "  (and %zu more)\n", items.size() - kShown);
      break;
    }
    std::fprintf(to, "  %s%s%s\n", path.c_str(), sep, what.c_str());
  }
}

}  // namespace

void print_report(const Report& r, const std::string& src, std::FILE* to) {
  int dos = 0, win = 0;
  for (const auto& c : r.counts) dos += c[0], win += c[1];
  std::fprintf(to, "scanned %s: %d directories, %d files in %.1f s\n", src.c_str(), r.directories,
               r.files, r.seconds);
  std::fprintf(to, "entries: %d (DOS %d, Windows %d)\n", r.entries, dos, win);
  for (int c = 1; c <= kCategories; ++c) {
    const auto& n = r.counts[static_cast<size_t>(c)];
    if (n[0] + n[1])
      std::fprintf(to, "  %02d %s: %d (DOS %d, Windows %d)\n", c, category_name(c), n[0] + n[1],
                   n[0], n[1]);
  }
  Problems undescribed;
  for (const std::string& p : r.undescribed) undescribed.push_back({p, ""});
  list(to, "without description", undescribed, "", false);
  list(to, "names cut", r.names_cut, ": ", false);
  list(to, "archives not read", r.archives, ": ", true);
  list(to, "skipped", r.skipped, ": ", true);
  list(to, "descriptions in an unknown encoding", r.encodings, ": ", true);
  list(to, "pictures not converted", r.pictures, ": ", true);
  list(to, "names changed to 8.3", r.renamed, " -> ", false);
}

}  // namespace cdtools
