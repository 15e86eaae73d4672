// How large a window the screen takes: the picture's whole-number scale for the usable area of
// the display (the desktop without its panels).
#pragma once

namespace host {

struct WindowFit {
  int scale = 1;
  bool reduced = false;  // the scale asked for did not fit and was made smaller
};

// asked: the scale the user gave, or 0 for the default (the largest that fits, at most 2).
// Never below 1: a screen smaller than 640 x 480 shows what it can.
WindowFit fit_window(int asked, int usable_w, int usable_h);

}  // namespace host
