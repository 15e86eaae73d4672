// The program in a real window, under a virtual X server: it opens, shows the main screen, takes
// the script's keys, and leaves through its normal shutdown, writing only its own lines.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

TEST(Window, OpensUnderXvfbAndRunsTheScript) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  // The mouse leaves: "    Salir" pressed (and shown so) and released.
  write_file(work / "s.script", "wait 200\nscreenshot " + (work / "w.png") +
                                    "\npress 570 462\nscreenshot " + (work / "p.png") +
                                    "\nrelease\n");
  // The X and D-Bus client libraries keep memory to the end of the process; leak checks of the
  // program's own code are the headless runs'.
  std::string cmd = "cd " + cd.path() + " && ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() +
                    ZUMBEL_BINARY + " --drive C=" + c.path() + " --script " + (work / "s.script") +
                    " -5 > " + (work / "out") + " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc)) << read_file(work / "out");
  EXPECT_EQ(WEXITSTATUS(rc), 0) << read_file(work / "out");
  EXPECT_NE(read_file(work / "out").find("Gracias por utilizar mi Software"), std::string::npos);
  e2e::Screenshot s;
  ASSERT_TRUE(e2e::read_screenshot(work / "w.png", s));
  EXPECT_EQ(s.at(300, 100), 15);
  EXPECT_EQ(s.at(500, 300), 240);
  e2e::Screenshot pressed;
  ASSERT_TRUE(e2e::read_screenshot(work / "p.png", pressed));
  EXPECT_EQ(s.at(600, 450), 255);
  EXPECT_EQ(pressed.at(600, 450), 254);
}

// No sound card here (or one): the window's standard output holds the lines the headless run
// writes, and its standard error nothing, whatever card the PC has: no library's complaints.
TEST(Window, WithoutASoundCardOnlyTheProgramsOwnLines) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  write_file(work / "s.script", "wait 300\nkey alt+s\n");
  for (const char* card : {"sb", "none"}) {
    const std::string args = std::string(" --drive C=") + c.path() + " --script " +
                             (work / "s.script") + " --sound-card " + card + " -5";
    std::string cmd = "cd " + cd.path() + " && " + ZUMBEL_BINARY + " --headless" + args + " > " +
                      (work / "headless") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(work / "headless");
    cmd = "cd " + cd.path() + " && ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() + ZUMBEL_BINARY +
          args + " > " + (work / "out") + " 2> " + (work / "err");
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << card;
    EXPECT_EQ(WEXITSTATUS(rc), 0) << card << "\n" << read_file(work / "err");
    EXPECT_EQ(read_file(work / "err"), "") << card;
    EXPECT_EQ(read_file(work / "out"), read_file(work / "headless")) << card;
  }
}

// Salir with a printer command still at work (it takes 5 s): the process waits for it while its
// window is still up, and ends when the window goes (it waited 2 s after it had gone).
TEST(Window, SalirEndsTheProcessWhenTheWindowGoes) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0 ||
      std::system("command -v xdotool > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no xvfb-run or xdotool";
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  write_file(work / "s.script", "wait 500\nkey alt+c\nkey alt+m\nkey alt+a\nwait 300\nkey alt+s\n");
  write_file(work / "case.sh",
             "cd " + cd.path() + "\nASAN_OPTIONS=detect_leaks=0 " + ZUMBEL_BINARY +
                 " --drive C=" + c.path() + " --script " + (work / "s.script") +
                 " --printer '|sleep 5' -5 -NO_SND > /dev/null 2>&1 &\n"
                 "PID=$!\n"
                 "for i in $(seq 100); do\n"
                 "  WID=$(xdotool search --onlyvisible --name '^zumbel$' 2> /dev/null | tail -1)\n"
                 "  [ -n \"$WID\" ] && break; sleep 0.1\n"
                 "done\n"
                 "while xdotool getwindowname $WID > /dev/null 2>&1; do sleep 0.02; done\n"
                 "t1=$(date +%s%N)\n"
                 "wait $PID; echo $? > " +
                 (work / "status") +
                 "\n"
                 "echo $((($(date +%s%N) - t1) / 1000000)) > " +
                 (work / "after_ms") + "\n");
  const std::string cmd =
      "cd " + work.path() + " && " + e2e::xvfb_run() + "bash case.sh > log 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(work / "log");
  EXPECT_EQ(read_file(work / "status"), "0\n");
  EXPECT_LT(std::stoi(read_file(work / "after_ms")), 1000) << "ms between the window and the end";
}

TEST(Window, WithoutADisplayItSaysHowToRunHeadless) {
  TempDir cd;
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + ZUMBEL_BINARY + " --cd " +
                    cd.path() + " > " + (cd / "out") + " 2> " + (cd / "err");
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 3);
  std::string err = read_file(cd / "err");
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(read_file(cd / "out"), "");
}

}  // namespace
