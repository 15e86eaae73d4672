// The graphics kernel's tests: a booted PC in the 640 x 480 x 256 mode through the built-in
// SuperVGA driver, and small helpers to read the frame buffer.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/bgi/graphics.h"
#include "platform/devices/vga/vga.h"
#include "test_machine.h"

namespace testing_support {

inline int detect_mode_2() { return 2; }

class BgiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installuserdriver("Svga256", detect_mode_2);
    registerfarbgidriver(Svga256_driver_image);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override { closegraph(); }

  static uint8_t px(int x, int y) { return pc::vga_framebuffer()[y * pc::kScreenW + x]; }
  // The pixels of colour c inside the rectangle (x0, y0)-(x1, y1).
  static std::set<std::pair<int, int>> pixels_of(int c, int x0 = 0, int y0 = 0, int x1 = 639,
                                                 int y1 = 479) {
    std::set<std::pair<int, int>> out;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (px(x, y) == c) out.insert({x, y});
    return out;
  }

  TempDir cd_, c_;
  Machine machine_{cd_.path(), c_.path()};
};

}  // namespace testing_support
