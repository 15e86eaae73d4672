// PCX pictures as the system reads them: 256 colours (8 bits, one plane, the palette after a
// 0Ch marker at the end) or 16 colours (four bit planes, the palette in the header), every
// line run-length coded on its own.
#pragma once

#include <string>

#include "tools/quantize.h"

namespace cdtools {

constexpr int kPcxHeader = 128;

// Pixels must be below 256 (or 16); missing palette entries are black.
std::string encode_pcx256(const Indexed& pic);
std::string encode_pcx16(const Indexed& pic);

// Decodes both kinds; the palette has 256 or 16 entries.
Indexed decode_pcx(const std::string& file);

}  // namespace cdtools
