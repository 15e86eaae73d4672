// The window's size: the largest scale of the picture, whole or in eighths, that fits the usable
// area; and the whole multiple a scale is drawn through to stay sharp.
#include "platform/host/window_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, TheLargestScaleThatFitsTheUsableArea) {
  // One case a line, each with its comment.
  // clang-format off
  struct Case {
    double asked;
    int w, h;
    double scale;
    bool reduced;
  } cases[] = {
      {0, 1920, 1080, 2, false},      // the default stops at 2
      {0, 1366, 768, 1.5, false},     // 960 x 720: 1280 x 960 would run off the bottom
      {0, 1280, 1024, 2, false},      // just fits with a title bar
      {0, 1300, 990, 1.875, false},   // the title bar would not fit at 2: 1200 x 900
      {0, 1024, 768, 1.5, false},     // 1.516 taken down to the eighth
      {0, 800, 600, 1.125, false},    // 720 x 540
      {0, 680, 560, 1, false},        // 1.0625 is narrower than the screen, 1.125 is not
      {0, 320, 200, 1, false},        // never below 1
      {3, 1920, 1200, 2.375, true},   // 1440 high does not fit: Ejecutar and Salir would be lost
      {3, 3840, 2160, 3, false},
      {4, 3840, 2160, 4, false},
      {2, 1366, 768, 1.5, true},
      {1.2, 1366, 768, 1.2, false},   // a scale asked for that fits is kept as it is
      {1.6, 1366, 768, 1.5, true},
      {1, 1366, 768, 1, false},
      {1, 320, 200, 1, false},        // asked for the smallest there is: nothing to reduce
  };
  // clang-format on
  for (const Case& c : cases) {
    host::WindowFit fit = host::fit_window(c.asked, c.w, c.h);
    EXPECT_EQ(fit.scale, c.scale) << c.asked << " on " << c.w << "x" << c.h;
    EXPECT_EQ(fit.reduced, c.reduced) << c.asked << " on " << c.w << "x" << c.h;
    // The window keeps the picture's shape.
    EXPECT_EQ(host::window_w(fit.scale) * 3, host::window_h(fit.scale) * 4)
        << c.asked << " on " << c.w << "x" << c.h;
  }
  EXPECT_EQ(host::window_w(1.5), 960);
  EXPECT_EQ(host::window_h(1.5), 720);
}

TEST(WindowFit, AFractionalScaleIsDrawnThroughTheNextWholeMultiple) {
  // clang-format off
  struct Case {
    double scale;
    int prescale;
    bool whole;  // drawn pixel by pixel, no blend
  } cases[] = {
      {1, 1, true},
      {2, 2, true},
      {3, 3, true},
      {1.5, 2, false},     // 1366 x 768
      {1.125, 2, false},
      {2.25, 3, false},    // a 1920 x 1200 screen in full
      {4.5, 5, false},     // 3840 x 2160 in full
      {12.5, 8, false},    // the multiple stops at 8
      {0.75, 1, false},    // smaller than the picture: blended down as it is
      {2.0000001, 2, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(host::sharp_prescale(c.scale), c.prescale) << c.scale;
    EXPECT_EQ(host::is_whole_scale(c.scale), c.whole) << c.scale;
  }
}

}  // namespace
