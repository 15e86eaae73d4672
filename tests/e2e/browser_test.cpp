// A walk through the demo CD's browser as a user makes it, headless, looked at in screenshots:
// the list, a program picked with its comment, the comment scrolled to the report, every
// category of both lists opened; and a category whose catalog is not on a CD.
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
  script += "screenshot " + (work / "report.png") + "\nkey alt+s\n";
  write_file(work / "s.script", script);
  e2e::Run r = e2e::run_zumbel(
      {"--headless", "--drive", "C=" + c.path(), "--script", work / "s.script", "-1"}, kDemo);
  ASSERT_EQ(r.status, 0) << r.err;
  e2e::Screenshot list, picked, report;
  ASSERT_TRUE(e2e::read_screenshot(work / "list.png", list));
  ASSERT_TRUE(e2e::read_screenshot(work / "picked.png", picked));
  ASSERT_TRUE(e2e::read_screenshot(work / "report.png", report));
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
}

// Every category icon of both lists, chosen in turn, opens a catalog: its names on the list,
// another list than the category before, and no notice where the notices are drawn (their
// rectangle left of the panel, which a picked program changes, as it was before any catalog
// was opened); its first program, picked, shows its name and comment in the panel.
TEST(Browser, EveryCategoryOfBothListsOpensOnTheDemoCd) {
  TempDir c, work;
  // The pointer out of the way of the notices' rectangle, the list and the panel.
  std::string script = "move 320 20\nscreenshot " + (work / "start.png") + "\n";
  std::vector<std::string> shots;
  auto open = [&](const std::string& name, bool step) {
    if (step) script += "key right\nkey alt+1\n";
    script += "screenshot " + (work / (name + ".png")) + "\nkey alt+f1\nscreenshot " +
              (work / (name + "-picked.png")) + "\n";
    shots.push_back(name);
  };
  for (int n = 1; n <= 15; ++n) open("D" + std::to_string(n), n > 1);
  // The Windows list opens on the category shown (15); icon 16 holds no catalog, then 1 again.
  script += "key alt+w\n";
  open("W15", false);
  script += "key right\n";
  for (int n = 1; n <= 14; ++n) open("W" + std::to_string(n), true);
  write_file(work / "s.script", script + "key alt+s\n");
  e2e::Run r = e2e::run_zumbel(
      {"--headless", "--drive", "C=" + c.path(), "--script", work / "s.script", "-1"}, kDemo);
  ASSERT_EQ(r.status, 0) << r.err;
  e2e::Screenshot start;
  ASSERT_TRUE(e2e::read_screenshot(work / "start.png", start));
  std::vector<uint8_t> previous_list;
  for (const std::string& name : shots) {
    e2e::Screenshot s, picked;
    ASSERT_TRUE(e2e::read_screenshot(work / (name + ".png"), s)) << name;
    ASSERT_TRUE(e2e::read_screenshot(work / (name + "-picked.png"), picked)) << name;
    EXPECT_GT(count(s, 16, 238, 195, 252, 240), 20) << name << ": no name on the first row";
    std::vector<uint8_t> notice, notice_before, list;
    for (int y = 212; y <= 267; ++y)
      for (int x = 200; x <= 395; ++x) {
        notice.push_back(s.at(x, y));
        notice_before.push_back(start.at(x, y));
      }
    EXPECT_TRUE(notice == notice_before) << name << ": something drawn where notices go";
    for (int y = 238; y <= 459; ++y)
      for (int x = 16; x <= 195; ++x) list.push_back(s.at(x, y));
    EXPECT_TRUE(list != previous_list) << name << ": the same list as the category before";
    previous_list = list;
    EXPECT_GT(count(picked, 396, 141, 624, 161, 255), 30) << name << ": no name in the panel";
    EXPECT_GT(count(picked, 397, 165, 623, 200, 255), 100) << name << ": no comment";
  }
}

// A category whose catalog is not on the CD: its notice over the screen, the list cleared
// behind it, until a key.
TEST(Browser, ACategoryWithoutACatalogSaysSo) {
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());  // the first DOS catalog only
  write_file(work / "s.script", "screenshot " + (work / "list.png") +
                                    "\nkey right\nkey alt+1\nscreenshot " + (work / "absent.png") +
                                    "\nkey esc\nscreenshot " + (work / "after.png") +
                                    "\nkey alt+s\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(),
                                "--script", work / "s.script", "-1"});
  ASSERT_EQ(r.status, 0) << r.err;
  e2e::Screenshot list, absent, after;
  ASSERT_TRUE(e2e::read_screenshot(work / "list.png", list));
  ASSERT_TRUE(e2e::read_screenshot(work / "absent.png", absent));
  ASSERT_TRUE(e2e::read_screenshot(work / "after.png", after));
  EXPECT_GT(count(list, 16, 238, 195, 252, 240), 20);
  EXPECT_LT(count(list, 205, 217, 435, 262, 253), 1000);
  EXPECT_GT(count(absent, 205, 217, 435, 262, 253), 5000);
  EXPECT_EQ(count(absent, 16, 238, 195, 252, 240), 0);
  // The key puts the screen under the notice back; the list stays cleared.
  EXPECT_LT(count(after, 205, 217, 435, 262, 253), 1000);
  EXPECT_EQ(count(after, 16, 238, 195, 252, 240), 0);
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
