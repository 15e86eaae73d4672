// The window's size: the largest whole scale of the picture that fits the usable area.
#include "platform/host/window_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, TheLargestWholeScaleThatFitsTheUsableArea) {
  // One case a line, each with its comment.
  // clang-format off
  struct Case {
    int asked, w, h;
    int scale;
    bool reduced;
  } cases[] = {
      {0, 1920, 1080, 2, false},  // the default stops at 2
      {0, 1366, 768, 1, false},   // 1280 x 960 would run off the bottom
      {0, 1280, 1024, 2, false},  // just fits with a title bar
      {0, 1300, 990, 1, false},   // the title bar would not fit
      {0, 800, 600, 1, false},
      {0, 320, 200, 1, false},    // never below 1
      {3, 1920, 1200, 2, true},   // 1440 high does not fit: Ejecutar and Salir would be lost
      {3, 3840, 2160, 3, false},
      {4, 3840, 2160, 4, false},
      {2, 1366, 768, 1, true},
      {1, 1366, 768, 1, false},
      {1, 320, 200, 1, false},    // asked for the smallest there is: nothing to reduce
  };
  // clang-format on
  for (const Case& c : cases) {
    host::WindowFit fit = host::fit_window(c.asked, c.w, c.h);
    EXPECT_EQ(fit.scale, c.scale) << c.asked << " on " << c.w << "x" << c.h;
    EXPECT_EQ(fit.reduced, c.reduced) << c.asked << " on " << c.w << "x" << c.h;
  }
}

}  // namespace
