// An ISO 9660 image read with libiso9660 (Rock Ridge and Joliet names when present): its tree
// copied into a directory of our own, within limits of bytes and files, so that it can be
// scanned like any other.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/archive.h"

namespace cdtools {

// True when the file starts like an ISO 9660 image (the volume descriptor at 32 KB).
bool looks_like_iso(const std::string& path);

// Copies the image's files into dest. A name that cannot be a file name here, a file past the
// limits or one that cannot be read goes into *skipped with the reason; the rest goes on.
// Throws Error when the image cannot be opened.
void unpack_iso(const std::string& image, const std::string& dest, const UnpackLimits& limits,
                std::vector<std::pair<std::string, std::string>>* skipped);

}  // namespace cdtools
