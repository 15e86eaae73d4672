// The mouse on the main screen: a button held down shows pressed, and its release chooses it.
#include <gtest/gtest.h>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

TEST(Mouse, HeldButtonShowsPressedAndItsReleaseChoosesIt) {
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  write_file(work / "s.script",
             "screenshot " + (work / "rest.png") +
                 "\n"
                 "click 300 100\n"  // outside every button: nothing happens
                 "press 570 462\n"  // "    Salir"
                 "screenshot " +
                 (work / "pressed.png") +
                 "\n"
                 "release\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(),
                                "--script", work / "s.script", "-1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
  e2e::Screenshot rest, pressed;
  ASSERT_TRUE(e2e::read_screenshot(work / "rest.png", rest));
  ASSERT_TRUE(e2e::read_screenshot(work / "pressed.png", pressed));
  // Style 2: the lit top strip (255) turns shaded (254) while pressed.
  EXPECT_EQ(rest.at(600, 450), 255);
  EXPECT_EQ(pressed.at(600, 450), 254);
  // Buttons elsewhere are untouched.
  EXPECT_EQ(rest.at(450, 430), pressed.at(450, 430));
}

TEST(Mouse, ReleaseComesWhileAKeyWaitsAndAStuckRunEndsInsteadOfHanging) {
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  auto run = [&](const std::string& script) {
    write_file(work / "s.script", script);
    return e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
                            work / "s.script", "-1"});
  };
  // The key waits unread while "    Salir" is held; the release still comes and chooses it.
  e2e::Run r = run("press 570 462\nkey esc\nrelease\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
  // No release at all: nothing the script holds can lead the program on.
  r = run("press 570 462\nkey esc\nkey alt+s\n");
  EXPECT_EQ(r.status, 90);
  EXPECT_NE(r.err.find("zumbel: script ended while waiting for input"), std::string::npos) << r.err;
}

TEST(Mouse, WithoutAMouseDriverTheKeyboardStillWorks) {
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  write_file(work / "s.script", "click 570 462\nkey alt+s\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--no-mouse", "--cd", cd.path(), "--drive",
                                "C=" + c.path(), "--script", work / "s.script"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
