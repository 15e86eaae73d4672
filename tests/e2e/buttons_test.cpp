// The main screen's buttons as a user works them: a click shows the button pressed while the
// mouse button is held and at rest again after it; the animated pointer follows the mouse.
#include <gtest/gtest.h>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

class Buttons : public ::testing::Test {
 protected:
  TempDir cd, c, out;
  void SetUp() override { e2e::make_cd_tree(cd.path()); }
  e2e::Run run(const std::string& script_text) {
    write_file(out / "s.script", script_text);
    return e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
                            out / "s.script", "-4"});
  }
  e2e::Screenshot shot(const std::string& name) {
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(out / name, s)) << name;
    return s;
  }
};

TEST_F(Buttons, ClickShowsThePressedFaceUntilReleased) {
  // " Configurar", button 17: (510, 420)-(630, 446), bevel 2, lit edges top and right.
  const e2e::Run r = run("screenshot " + (out / "before.png") + "\n" +
                         "press 560 430\n"
                         "screenshot " +
                         (out / "pressed.png") + "\n" +
                         "release\n"
                         "wait 100\n"
                         "screenshot " +
                         (out / "after.png") + "\n" +
                         "key alt+a\n"  // " Anterior": out of the options dialog it opened
                         "key alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const e2e::Screenshot before = shot("before.png"), pressed = shot("pressed.png"),
                        after = shot("after.png");
  ASSERT_EQ(pressed.width, 640);
  // Held: the face (513..627 x 423..443 at rest) sits 2 pixels left and 1 lower, the lit
  // strips take the shaded colour.
  for (int y = 424; y <= 444; ++y)
    for (int x = 511; x <= 625; ++x)
      ASSERT_EQ(pressed.at(x, y), before.at(x + 2, y - 1)) << x << "," << y;
  EXPECT_EQ(before.at(570, 421), 255);
  EXPECT_EQ(pressed.at(570, 421), 254);
  EXPECT_EQ(pressed.at(629, 435), 254);
  // Released: the button as it was, and no pointer left on it.
  for (int y = 420; y <= 446; ++y)
    for (int x = 510; x <= 630; ++x) ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
}

TEST_F(Buttons, AnimatedPointerIsDrawnWhereTheMouseIsAndRemovedWhenItLeaves) {
  const e2e::Run r =
      run("move 300 150\n"
          "screenshot " +
          (out / "here.png") + "\n" +
          "move 100 150\n"
          "screenshot " +
          (out / "there.png") + "\n" + "key alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const e2e::Screenshot here = shot("here.png"), there = shot("there.png");
  auto differs = [](const e2e::Screenshot& a, const e2e::Screenshot& b, int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 20; ++y)
      for (int x = x0; x < x0 + 20; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
  };
  // Where the pointer stood in one picture and not in the other, the screen differs.
  EXPECT_GT(differs(here, there, 300, 150), 20);
  EXPECT_GT(differs(here, there, 100, 150), 20);
  // Elsewhere the two pictures are the same.
  int elsewhere = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool near = y >= 150 && y < 172 && ((x >= 300 && x < 322) || (x >= 100 && x < 122));
      if (!near) elsewhere += here.at(x, y) != there.at(x, y);
    }
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
