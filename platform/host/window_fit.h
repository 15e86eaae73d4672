// How large a window the screen takes, and how the picture is scaled into it: the picture's scale
// for the usable area of the display (the desktop without its panels), whole or fractional, and
// the whole multiple a fractional scale is drawn through so that text stays sharp.
#pragma once

namespace host {

struct WindowFit {
  double scale = 1;
  bool reduced = false;  // the scale asked for did not fit and was made smaller
};

// asked: the scale the user gave (1 to 8, fractions too), or 0 for the default: the largest that
// fits, at most 2, in eighths (a whole number where one fits). A scale asked for that does not
// fit is made the largest that does, in eighths. Never below 1: a screen smaller than 640 x 480
// shows what it can.
WindowFit fit_window(double asked, int usable_w, int usable_h);

// The window's size in pixels for a scale: the picture's shape, rounded to whole pixels.
int window_w(double scale);
int window_h(double scale);

// Sharp scaling ("sharp bilinear"): the picture is first scaled by a whole number with each pixel
// copied, then blended to its size on screen, so that only the one pixel where two of the
// picture's meet is a mix of both. The whole number: the scale itself where it is whole (no blend
// then), else the next above it, at most 8 (past that the blend widens a little); 1 below 1.
int sharp_prescale(double scale);
bool is_whole_scale(double scale);

}  // namespace host
