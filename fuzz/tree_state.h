// What a directory tree holds, cheaply: every node's type, mode, size, inode and change times,
// without reading a byte of it. Two states of the same tree differ when anything in it was
// made, removed, written, renamed or had its mode changed in between.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace fuzz {

struct TreeNode {
  std::string path;  // below the root, '/'-separated
  uint32_t mode = 0;
  uint64_t size = 0, inode = 0;
  int64_t mtime_ns = 0, ctime_ns = 0;
  bool operator==(const TreeNode&) const = default;
};

// The nodes below root (the root itself included, as ""), sorted by path; the names in
// skip, directly below the root, are left out with everything under them.
std::vector<TreeNode> tree_state(const std::string& root, const std::set<std::string>& skip = {});

// "" when the two states are the same, else what differs first ("changed: PATH", "made: PATH",
// "removed: PATH").
std::string tree_difference(const std::vector<TreeNode>& before,
                            const std::vector<TreeNode>& after);

}  // namespace fuzz
