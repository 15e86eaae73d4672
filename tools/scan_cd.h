// The CD directory a scan builds: the programs' files under 8.3 names, the catalogs compiled,
// and the rest a CD needs (backgrounds, icon sheet, sound bank, install tools) from the files
// installed with zumbel-cd.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/scan.h"
#include "tools/scan_tree.h"

namespace cdtools {

// Copies (or hard-links) one program into cd/<entry.cd_dir>: a directory with everything
// under it, or a lone archive as its only file. Files it cannot copy are reported.
void copy_program(const Found& f, const std::filesystem::path& cd, bool link, ScanContext& ctx);

// The files every CD needs, from data_dir (fondo.PCX, ZUMBEL2.IMG, ZUMBEL.SND) and tool_dir
// (XCOPY.EXE, ARJ.EXE, PKUNZIP.EXE). Throws Error naming what is missing.
void add_cd_furniture(const std::filesystem::path& cd, const std::string& data_dir,
                      const std::string& tool_dir);

// Where zumbel-cd's installed files are: beside the binary (a build tree) or in ../share.
std::string find_data_dir();
std::string find_tool_dir();

}  // namespace cdtools
