// The scan's walk over the source: which directories and archives are programs, and what each
// one's files say about it (its name, comment, executables, install method, picture).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/categories.h"
#include "tools/scan.h"

namespace cdtools {

// A file or directory of the source, with its 8.3 name among its siblings.
struct Item {
  std::string name, dos;
  std::filesystem::path path;  // where its bytes are (a link's target)
  bool dir = false;
  uint64_t size = 0;
};

struct ScanContext {
  std::filesystem::path root;  // the source, canonical
  std::filesystem::path skip;  // the output directory when it lies inside the source
  std::filesystem::path temp;  // private scratch directory
  const CategoryTable* table = nullptr;
  UnpackLimits limits;
  Report* report = nullptr;
  std::string
      scratch_prefix;  // one per program's work ("s5/t69-"), so that workers never share a name
  int scratch_serial = 0;
};

// A directory's entries, sorted, with their 8.3 names; links that leave the source, links to
// directories, unreadable and special files are reported under rel and left out.
std::vector<Item> list_dir(const std::filesystem::path& dir, const std::string& rel,
                           ScanContext& ctx);

// What the scan knows of one program before it is placed on the CD.
struct Found {
  Entry entry;
  std::vector<Item> top;          // its directory's own items (for copying); empty for an archive
  std::filesystem::path picture;  // a screenshot to convert, if any (may lie in the scratch dir)
  std::string picture_rel;
  std::string pcx;            // the screenshot converted, by `prepare`
  std::string picture_error;  // why it could not be
};

// Walks the source, working out each program on `jobs` threads (0: one per core): `prepare`
// runs on the worker that found it (while its scratch files still exist), then `take` on this
// thread, in the walk's order whatever the number of threads.
void walk_source(ScanContext& ctx, int jobs, const std::function<void(Found&)>& prepare,
                 const std::function<void(Found&)>& take);

// Adds what `from` left out or changed to `to`'s lists.
void add_problems(Report& to, const Report& from);

}  // namespace cdtools
