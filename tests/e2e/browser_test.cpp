// A walk through the demo CD's browser as a user makes it, headless, looked at in screenshots:
// the list, a program picked with its comment, the comment scrolled to the report, a category
// that is not on the CD.
#include <gtest/gtest.h>

#include "../unit/test_machine.h"
#include "cd_tree.h"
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

// A catalog cut short ends the program in text mode with the reader's text, no line end: at
// start-up, and when the menu opens it.
TEST(Browser, ACatalogCutShortEndsInTextModeWithItsText) {
  struct Case {
    const char* what;
    std::string file;  // DATOS\CD_D01.dat or DATOS\CD_D02.dat
    std::string bytes;
    std::string keys;
    const char* message;
  } cases[] = {
      {"shorter than its header", "CD_D01.dat", std::string(146, 'x'), "",
       "NO SE PUDO LEER EN EL FICHERO: INDICE"},
      {"a header alone", "CD_D01.dat", catalog({}, 0), "", "NO SE PUDO LEER EN EL FICHERO: DATOS"},
      {"a header and part of a record", "CD_D01.dat", catalog(numbered(1), 0).substr(0, 147 + 1258),
       "", "NO SE PUDO LEER EN EL FICHERO: DATOS"},
      {"a header alone, opened from the menu", "CD_D02.dat", catalog({}, 0),
       "key right\nkey alt+1\n", "NO SE PUDO LEER EN EL FICHERO: DATOS"},
  };
  for (const Case& k : cases) {
    TempDir cd, c, work;
    e2e::make_cd_tree(cd.path());
    write_file(cd / ("DATOS/" + k.file), k.bytes);
    write_file(work / "s.script", k.keys + "key alt+s\n");
    e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(),
                                  "--script", work / "s.script", "-1"});
    EXPECT_EQ(r.status, 1) << k.what << "\n" << r.err;
    // The text has no line end of its own: zumbel ends the line as the program ends.
    const std::string m = std::string(k.message) + "\n";
    ASSERT_GE(r.out.size(), m.size()) << k.what;
    EXPECT_EQ(r.out.substr(r.out.size() - m.size()), m) << k.what << "\n" << r.out;
    EXPECT_EQ(r.out.find("Gracias por utilizar mi Software"), std::string::npos) << k.what;
  }
}

}  // namespace
