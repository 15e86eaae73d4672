// A directory tree's state from lstat alone (tree_state.h).
#include "fuzz/tree_state.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace fuzz {
namespace {

int64_t ns(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// Goes depth first, parent before children. A node that lstat can't read is left out with its
// subtree; a symbolic link is recorded as itself and not followed.
void walk(const std::string& root, const std::string& rel, const std::set<std::string>& skip,
          std::vector<TreeNode>& out) {
  const std::string path = rel.empty() ? root : root + "/" + rel;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return;
  out.push_back({rel, st.st_mode, static_cast<uint64_t>(st.st_size),
                 static_cast<uint64_t>(st.st_ino), ns(st.st_mtim), ns(st.st_ctim)});
  if (!S_ISDIR(st.st_mode)) return;
  DIR* d = ::opendir(path.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // rel is empty only at the root, so a deeper entry with a skipped name is still listed.
    if (name == "." || name == ".." || (rel.empty() && skip.count(name))) continue;
    names.push_back(name);
  }
  ::closedir(d);
  // The directory is already closed here, so recursion holds no descriptors open, however deep the
  // tree.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    walk(root, rel.empty() ? name : rel + "/" + name, skip, out);
}

}  // namespace

std::vector<TreeNode> tree_state(const std::string& root, const std::set<std::string>& skip) {
  std::vector<TreeNode> out;
  walk(root, "", skip, out);
  // The walk's order isn't path order: it gives a, a/b, a-c, but '-' sorts before '/', and
  // tree_difference's merge needs a, a-c, a/b.
  std::sort(out.begin(), out.end(),
            [](const TreeNode& a, const TreeNode& b) { return a.path < b.path; });
  return out;
}

// Merges two path-sorted lists and stops at the first mismatch. Making d/x normally also changes
// d's times, and d sorts first, so the answer is "changed: d".
std::string tree_difference(const std::vector<TreeNode>& before,
                            const std::vector<TreeNode>& after) {
  size_t i = 0, j = 0;
  while (i < before.size() || j < after.size()) {
    if (j == after.size() || (i < before.size() && before[i].path < after[j].path))
      return "removed: " + before[i].path;
    if (i == before.size() || after[j].path < before[i].path) return "made: " + after[j].path;
    if (!(before[i] == after[j])) return "changed: " + before[i].path;
    ++i, ++j;
  }
  return "";
}

}  // namespace fuzz
