// A walk through the demo CD's browser as a user makes it, headless, looked at in screenshots:
// the list, a program picked with its comment, the comment scrolled to the report, a category
// that is not on the CD.
#include <gtest/gtest.h>

#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

// Pixels of colour c inside the rectangle.
int count(const e2e::Screenshot& s, int x0, int y0, int x1, int y1, int c) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += s.at(x, y) == c;
  return n;
}

TEST(Browser, AWalkThroughTheDemoCd) {
  TempDir c, work;
  std::string script = "screenshot " + (work / "list.png") + "\nkey alt+f2\nscreenshot " +
                       (work / "picked.png") + "\n";
  for (int i = 0; i < 15; ++i) script += "key pgdn\n";
  script += "screenshot " + (work / "report.png") + "\n";
  for (int i = 0; i < 5; ++i) script += "key right\n";  // category 6: not on the demo CD
  script += "key alt+1\nscreenshot " + (work / "absent.png") + "\nkey esc\nkey alt+s\n";
  write_file(work / "s.script", script);
  e2e::Run r = e2e::run_zumbel(
      {"--headless", "--drive", "C=" + c.path(), "--script", work / "s.script", "-1"}, kDemo);
  ASSERT_EQ(r.status, 0) << r.err;
  e2e::Screenshot list, picked, report, absent;
  ASSERT_TRUE(e2e::read_screenshot(work / "list.png", list));
  ASSERT_TRUE(e2e::read_screenshot(work / "picked.png", picked));
  ASSERT_TRUE(e2e::read_screenshot(work / "report.png", report));
  ASSERT_TRUE(e2e::read_screenshot(work / "absent.png", absent));
  // Ten names in black on their grey rows, inside the rows' text fields.
  for (int k = 0; k < 10; ++k)
    EXPECT_GT(count(list, 16, 238 + 23 * k, 195, 252 + 23 * k, 240), 20) << "row " << k + 1;
  // Nothing picked yet: the panel is black; then the title band, the name in white, the comment.
  EXPECT_EQ(count(list, 397, 142, 623, 409, 240), 227 * 268);
  EXPECT_GT(count(picked, 396, 141, 624, 161, 242), 1000);
  EXPECT_GT(count(picked, 396, 141, 624, 161, 255), 50);
  EXPECT_GT(count(picked, 397, 165, 623, 200, 255), 100);
  // Scrolled to the end: the report in grey on the last rows, the comment gone from the top.
  EXPECT_GT(count(report, 397, 363, 623, 407, 242), 100);
  EXPECT_EQ(count(report, 397, 165, 623, 300, 255), 0);
  // The box of a category that cannot be opened, the list cleared behind it.
  EXPECT_GT(count(absent, 205, 217, 435, 262, 253), 5000);
  EXPECT_EQ(count(absent, 16, 400, 195, 414, 240), 0);
}

}  // namespace
