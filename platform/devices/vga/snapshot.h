// The picture a display shows, the VGA's: what the card hands the host through the door
// (host/door.h) and what screenshots hold. A plain record, so that the backends may include it
// beside the door.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// The 256-colour screen; text mode shows 640 x 400 of it.
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

struct Snapshot {
  int width = 0, height = 0;
  std::vector<uint8_t> index;  // width * height palette indices
  uint8_t palette[256][3]{};   // 8-bit components
  int colours = 256;           // palette entries in use (16 in text mode)
};

}  // namespace pc
