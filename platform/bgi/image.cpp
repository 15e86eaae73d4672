// Image buffers: getimage, putimage and imagesize. A buffer is a 4-byte header (width - 1 and
// height - 1 as little-endian 16-bit words) followed by one byte per pixel, row after row.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/bgi/graphics.h"
#include "platform/bgi/private/kernel.h"
#include "platform/devices/vga/vga.h"

// Copies screen rectangles into buffers the caller owns and combines them back into the frame
// buffer. The caller allocates what imagesize returns, fills it with getimage and passes it to
// putimage, which learns the dimensions from the header alone. Corners are inclusive and may come
// in either order: (0, 0) to (15, 15) takes 16 * 16 + 4 = 260 bytes.
unsigned imagesize(int left, int top, int right, int bottom) {
  unsigned w = static_cast<unsigned>(std::abs(right - left)) + 1;
  unsigned h = static_cast<unsigned>(std::abs(bottom - top)) + 1;
  return w * h + 4;
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  if (!bgi::drawing() || !bitmap) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  int w = right - left + 1, h = bottom - top + 1;
  auto* out = static_cast<uint8_t*>(bitmap);
  // A width of 320 is kept as 319, the bytes 0x3F and 0x01.
  out[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  out[1] = static_cast<uint8_t>((w - 1) >> 8);
  out[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  out[3] = static_cast<uint8_t>((h - 1) >> 8);
  uint8_t* p = out + 4;
  // Pixels off the screen read as 0.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) *p++ = bgi::fetch(x, y);
}

void putimage(int left, int top, const void* bitmap, int op) {
  if (!bgi::drawing() || !bitmap) return;
  const auto* in = static_cast<const uint8_t*>(bitmap);
  int w = (in[0] | (in[1] << 8)) + 1;
  int h = (in[2] | (in[3] << 8)) + 1;
  const uint8_t* src = in + 4;
  uint8_t* fb = pc::vga_framebuffer();
  for (int r = 0; r < h; ++r) {
    int y = top + r;
    if (y < 0 || y > bgi::kMaxY) continue;
    for (int c = 0; c < w; ++c) {
      int x = left + c;
      if (x < 0 || x > bgi::kMaxX) continue;
      // Indexed by the stored width, not the visible one, so clipped columns leave the remaining
      // pixels in place.
      uint8_t s = src[r * w + c];
      uint8_t& d = fb[y * pc::kScreenW + x];
      switch (op) {
        case XOR_PUT: d = static_cast<uint8_t>(d ^ s); break;
        case OR_PUT: d = static_cast<uint8_t>(d | s); break;
        case AND_PUT: d = static_cast<uint8_t>(d & s); break;
        case NOT_PUT: d = static_cast<uint8_t>(~s); break;
        // COPY_PUT and any op not listed above overwrite the pixel.
        default: d = s; break;
      }
    }
  }
  bgi::touched();
}
