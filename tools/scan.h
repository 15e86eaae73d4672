// zumbel-cd scan: a collection of programs (a directory tree or an ISO 9660 image) turned into
// the catalogs of a CD, and with --build into the CD itself. Nothing found is ever run.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/archive.h"
#include "tools/categories.h"

namespace cdtools {

struct ScanOptions {
  std::string src, out;
  bool build = false;
  bool link = false;     // hard-link the programs' files into the CD instead of copying
  std::string keywords;  // the category table; empty: the one installed with the tool
  std::string data_dir;  // background, icon sheet, sound bank, table; empty: beside the tool
  std::string tool_dir;  // drive Z:'s install tools; empty: beside the tool
  std::string title;     // the catalogs' heading; empty: the source's name
  UnpackLimits limits;
  bool progress = true;  // the progress line (on a terminal)
  int jobs = 0;          // worker threads; 0: one per core
};

enum class InstallMethod { Xcopy, Zip, Arj, Own };

// One program found.
struct Entry {
  std::string rel;   // under the source: "JUEGOS/TETRIS", "JUEGOS/TETRIS.ZIP"
  std::string path;  // on disk
  bool lone_archive = false;
  std::string name;
  std::vector<std::string> comment;
  bool described = false;
  bool windows = false;
  bool runnable = false;  // its main executable lies loose in its directory
  std::string n_exe, n_install, n_img;
  InstallMethod method = InstallMethod::Xcopy;
  int category = kDefaultCategory;
  std::string cd_dir;  // on the CD, '\\' between names: "JUEGOS\\TETRIS"
};

using Problems = std::vector<std::pair<std::string, std::string>>;  // path, what

struct Report {
  std::array<std::array<int, 2>, kCategories + 1> counts{};  // [category][0 DOS, 1 Windows]
  int entries = 0, directories = 0, files = 0;
  std::vector<std::string> undescribed;
  Problems names_cut, archives, skipped, renamed, encodings, pictures;
  double seconds = 0;
};

// Runs the scan; the report goes to standard error. Returns the exit status: 0 when it ran
// (whatever it skipped), 1 when it could not (no source, OUTDIR not writable, ...).
int run_scan(const ScanOptions& opts);

void print_report(const Report& r, const std::string& src, std::FILE* to);

}  // namespace cdtools
