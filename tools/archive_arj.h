// ARJ archives, which libarchive does not read: found by their main header (at the start, or
// after a self-extractor's stub), and read in-process by our reader (arj_format.h) as a source
// of members for the unpacker.
#pragma once

#include <memory>
#include <string>

#include "tools/archive_source.h"

namespace cdtools {

// True when the file is an ARJ archive or an executable that carries one.
bool arj_archive_at(const std::string& path);

// The file's members, read from it mapped in memory. Throws Error when it holds no ARJ archive
// or only one volume of one.
std::unique_ptr<ArchiveSource> open_arj(const std::string& path);

}  // namespace cdtools
