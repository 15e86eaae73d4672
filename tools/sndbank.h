// The sound bank ZUMBEL.SND: a 147-byte header, a directory of 19 entries (CD_SND) and the
// clips, each a 32-byte clip header (16-bit rate at offset 24) followed by 8-bit unsigned mono
// samples.
#pragma once

#include <string>
#include <vector>

#include "tools/wav.h"

namespace cdtools {

constexpr int kClipHeader = 32;

struct BankEntry {
  std::string name;  // Wave_Name, up to 12 characters
  int id = 0;        // ID_code
  uint32_t pos = 0;  // Pos
  uint32_t len = 0;  // Len, clip header included
  Clip clip;         // rate from the clip header, samples from offset 32
};

// One clip for each effect 0..18, named after its source file.
std::string encode_bank(const std::vector<std::string>& names, const std::vector<Clip>& clips);
std::vector<BankEntry> decode_bank(const std::string& file);

}  // namespace cdtools
