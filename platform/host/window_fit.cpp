// The window's size and scale: the largest scale that fits the usable area, whole where it can
// be, and the whole prescale a fractional one is drawn through.
#include "platform/host/window_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/devices/vga/snapshot.h"

namespace host {
namespace {

// What a desktop adds above a window (its title bar), so the whole window fits. Side borders
// are a few pixels at most, and no desktop hides the picture for them.
constexpr int kFrameH = 40;
constexpr double kDefaultMaxScale = 2;
// Fitted scales go in eighths: a character cell of the text mode (8 x 16) then covers a whole
// number of the screen's pixels, so every letter is drawn alike.
constexpr double kStep = 8;
constexpr int kMaxPrescale = 8;

double largest_fitting(int w, int h) {
  return std::min(static_cast<double>(w) / pc::kScreenW,
                  static_cast<double>(h - kFrameH) / pc::kScreenH);
}

}  // namespace

WindowFit fit_window(double asked, int usable_w, int usable_h) {
  WindowFit fit;
  const double room = largest_fitting(usable_w, usable_h);
  if (asked > 0 && asked <= room) {
    fit.scale = asked;
    return fit;
  }
  const double ceiling = asked > 0 ? asked : kDefaultMaxScale;
  fit.scale = std::max(1.0, std::floor(std::min(room, ceiling) * kStep) / kStep);
  fit.reduced = asked > 0 && fit.scale < asked;
  return fit;
}

int window_w(double scale) { return static_cast<int>(std::lround(pc::kScreenW * scale)); }
int window_h(double scale) { return static_cast<int>(std::lround(pc::kScreenH * scale)); }

bool is_whole_scale(double scale) {
  return scale >= 1 && std::fabs(scale - std::round(scale)) < 1e-6;
}

int sharp_prescale(double scale) {
  if (scale <= 1) return 1;
  if (is_whole_scale(scale)) return static_cast<int>(std::lround(scale));
  return std::min(kMaxPrescale, static_cast<int>(std::ceil(scale)));
}

}  // namespace host
