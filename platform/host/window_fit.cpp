#include "platform/host/window_fit.h"

#include "platform/devices/vga/snapshot.h"

namespace host {
namespace {

// What a desktop adds above a window (its title bar), so the whole window fits. Side borders
// are a few pixels at most, and no desktop hides the picture for them.
constexpr int kFrameH = 40;
constexpr int kDefaultMaxScale = 2;

bool fits(int scale, int w, int h) {
  return pc::kScreenW * scale <= w && pc::kScreenH * scale + kFrameH <= h;
}

}  // namespace

WindowFit fit_window(int asked, int usable_w, int usable_h) {
  WindowFit fit;
  int start = asked > 0 ? asked : kDefaultMaxScale;
  fit.scale = 1;
  for (int s = start; s > 1; --s)
    if (fits(s, usable_w, usable_h)) {
      fit.scale = s;
      break;
    }
  fit.reduced = asked > 0 && fit.scale < asked;
  return fit;
}

}  // namespace host
