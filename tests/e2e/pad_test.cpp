// The game controller's map on the program's real screens, through the script's pad lines.
#include <gtest/gtest.h>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

class Pad : public ::testing::Test {
 protected:
  void SetUp() override { e2e::make_cd_tree(cd.path()); }
  e2e::Run run(const std::string& script) {
    write_file(work / "s.script", script);
    return e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
                            work / "s.script", "-1"});
  }
  e2e::Screenshot shot(const std::string& name) {
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(work / name, s)) << name;
    return s;
  }
  std::string at(const std::string& name) { return "screenshot " + (work / name) + "\n"; }
  TempDir cd, c, work;
};

TEST_F(Pad, TheStickIntoTheCornerAndAChooseSalir) {
  // Held down and right for two seconds: the pointer ends in the corner the driver allows,
  // on "    Salir".
  e2e::Run r = run("pad stick 100 100 120\npad a\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
}

TEST_F(Pad, HopsReachTheRowsAndTheDpadStepsTheList) {
  // From the top of the screen down onto the first row, then to the third, chosen with A.
  e2e::Run r =
      run("pad stick -100 -100 60\n"
          "pad hop down\n"
          "pad hop down\n"
          "pad hop down\n"
          "pad a\n" +
          at("picked.png") +
          "pad right\n"  // the next category's icon
          "pad start\n"  // Enter and Esc on the main screen change nothing
          "pad b\n" +
          at("after.png") + "key alt+s\n");
  EXPECT_EQ(r.status, 0) << r.err;
  e2e::Screenshot picked = shot("picked.png"), after = shot("after.png");
  // The detail panel's title band shows the program picked.
  int lit = 0;
  for (int x = 396; x <= 624; ++x) lit += picked.at(x, 150) == 255;
  EXPECT_GT(lit, 10);
  for (int x = 396; x <= 624; ++x) EXPECT_EQ(after.at(x, 150), picked.at(x, 150)) << x;
  int changed = 0;
  for (int y = 80; y < 120; ++y)
    for (int x = 580; x < 620; ++x) changed += after.at(x, y) != picked.at(x, y);
  EXPECT_GT(changed, 50);
}

TEST_F(Pad, HopsStayInsideTheOptionsDialogAndAToggles) {
  // From "    Salir" up to " Configurar", then inside the dialog: up to the print button, up
  // again to the last box (" Sin imagen de Fondo"), A marks it.
  e2e::Run r =
      run("pad stick 100 100 120\n"
          "pad hop up\n"
          "pad a\n"
          "pad hop up\n"
          "pad hop up\n"
          "pad hop up\n"
          "pad a\n" +
          at("marked.png") +
          // "Ver Imagen" lies to the left, but the main screen's buttons are not
          // the dialog's: the pointer stays, and A takes the mark off again.
          "pad hop left\n"
          "pad a\n" +
          at("again.png") + "key alt+c\nkey alt+s\n");
  EXPECT_EQ(r.status, 0) << r.err;
  e2e::Screenshot marked = shot("marked.png"), again = shot("again.png");
  EXPECT_EQ(marked.at(397, 262), 248);  // the box's bevel in the "on" colour
  EXPECT_NE(again.at(397, 262), 248);
}

}  // namespace
