// ARJ archives, which libarchive does not read: found by their main header (at the start, or
// after a self-extractor's DOS stub), listed and checked with Debian's arj before anything is
// unpacked, then unpacked with it.
#pragma once

#include <string>

#include "tools/archive.h"

namespace cdtools {

// True when the file is an ARJ archive or a DOS executable that carries one.
bool arj_archive_at(const std::string& path);

// As unpack_archive, for an ARJ archive.
void unpack_arj(const std::string& archive, const std::string& dest, const UnpackLimits& limits,
                const UnpackOptions& options);

}  // namespace cdtools
