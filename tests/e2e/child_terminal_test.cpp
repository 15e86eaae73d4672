// A host program of the CD on its terminal: what it asks (a key, a line) answered by the
// script's keys while it waits, its text on the text screen, the catalog back after it; a
// script that ends while it waits ends the run; the same typed with xdotool in a window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"
#include "screen_text.h"

using namespace testing_support;

namespace {

// Asks for one key (read at once, without echo, as a terminal program does) and a line, says
// both back, and waits for a key before it ends; it writes its pid to work/pid.
std::string asking_program(const std::string& pid_file) {
  return "#!/bin/sh\necho $$ > '" + pid_file +
         "'\n"
         "modo=$(stty -g)\n"
         "tecla() { stty -icanon -echo min 1 time 0; dd bs=1 count=1 2>/dev/null; stty \"$modo\"; "
         "}\n"
         "printf 'Pulse una tecla: '\nk=$(tecla)\necho \"tecla [$k]\"\n"
         "printf 'Su nombre: '\nread -r nombre\necho \"Hola, $nombre.\"\n"
         "printf '\\033[1;33mPulse una tecla para volver...\\033[0m'\ntecla > /dev/null\n";
}

class ChildOnATerminal : public ::testing::Test {
 protected:
  TempDir cd, c, work;
  void SetUp() override {
    e2e::make_cd_tree(cd.path());
    CD_FILE r = record("PREGUNTA", "PIDE");
    r.Typo.Ejecutable = 1;
    std::strcpy(r.Dir_P, "E:\\PROG");
    write_file(cd / "DATOS/CD_D01.dat", catalog({r}));
    write_file(c / "Zumbel.CFG", options_file(0));
    const std::string p = cd / "PROG/PIDE";
    write_file(p, asking_program(work / "pid"));
    ::chmod(p.c_str(), 0755);
  }
  e2e::Run run(const std::string& script) {
    write_file(work / "s.script", script);
    return e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
                            work / "s.script", "-1"});
  }
  std::vector<std::string> text_of(const std::string& name) {
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(work / name, s)) << name;
    return e2e::screen_text(s);
  }
};

TEST_F(ChildOnATerminal, TheScriptAnswersItsKeyAndLineAndTheScreenShowsItsText) {
  e2e::Run r = run("key alt+f1\nkey alt+e\nkey enter\nscreenshot " + (work / "asks.png") +
                   "\nkey x\ntype Ana Luz\nkey enter\nscreenshot " + (work / "waits.png") +
                   "\nkey space\nscreenshot " + (work / "back.png") + "\nkey alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  std::vector<std::string> asks = text_of("asks.png"), waits = text_of("waits.png");
  ASSERT_EQ(asks.size(), 25u);
  ASSERT_EQ(waits.size(), 25u);
  EXPECT_EQ(asks[3], "EJECUTANDO PROGRAMA: [E:\\PROG\\PIDE.*]");
  EXPECT_EQ(asks[4], "Pulse una tecla:");
  EXPECT_EQ(asks[5], "");
  EXPECT_EQ(waits[3], asks[3]);
  EXPECT_EQ(waits[4], "Pulse una tecla: tecla [x]");
  EXPECT_EQ(waits[5], "Su nombre: Ana Luz");  // the terminal's echo of the line
  EXPECT_EQ(waits[6], "Hola, Ana Luz.");
  EXPECT_EQ(waits[7], "Pulse una tecla para volver...");
  // The line in bold yellow (14) on black, the rest light grey (7).
  e2e::Screenshot w;
  ASSERT_TRUE(e2e::read_screenshot(work / "waits.png", w));
  int yellow = 0, grey = 0;
  for (int y = 7 * 16; y < 8 * 16; ++y)
    for (int x = 0; x < 240; ++x) yellow += w.at(x, y) == 14;
  for (int y = 6 * 16; y < 7 * 16; ++y)
    for (int x = 0; x < 112; ++x) grey += w.at(x, y) == 7;
  EXPECT_GT(yellow, 100);
  EXPECT_GT(grey, 100);
  // The catalog came back after the last key.
  e2e::Screenshot back;
  ASSERT_TRUE(e2e::read_screenshot(work / "back.png", back));
  EXPECT_EQ(back.height, 480);
  // Standard output (a pipe here) has what the program wrote, its line ends as it wrote them.
  EXPECT_NE(r.out.find("Pulse una tecla: tecla [x]\nSu nombre: Ana Luz\nHola, Ana Luz.\n"),
            std::string::npos)
      << r.out;
}

TEST_F(ChildOnATerminal, AScriptThatEndsWhileTheProgramWaitsEndsTheRunAndTheProgram) {
  const auto start = std::chrono::steady_clock::now();
  e2e::Run r = run("key alt+f1\nkey alt+e\nkey enter\nkey x\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(r.status, 90) << r.err;
  EXPECT_NE(r.err.find("zumbel: script ended while waiting for input"), std::string::npos) << r.err;
  const pid_t child = std::atoi(read_file(work / "pid").c_str());
  ASSERT_GT(child, 0);
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ::kill(child, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(gone) << "the program ends with its terminal";
}

// In a real window under Xvfb: the keys typed with xdotool reach the program, and the window
// shows its text (the screenshot is taken by the script once the program waits again).
TEST_F(ChildOnATerminal, KeysTypedInTheWindowReachTheProgram) {
  for (const char* p : {"xvfb-run", "xdotool"})
    if (std::system(("command -v " + std::string(p) + " > /dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << "no " << p;
  // The script starts the program and waits; xdotool types into the window meanwhile.
  write_file(work / "s.script",
             "wait 300\nkey alt+f1\nkey alt+e\nkey enter\nwait 6000\nscreenshot " +
                 (work / "typed.png") + "\nkey space\nkey alt+s\n");
  write_file(work / "typer.sh",
             "#!/bin/sh\n"
             "for i in $(seq 100); do [ -s '" +
                 (work / "pid") +
                 "' ] && break; sleep 0.1; done\n"
                 "sleep 0.5\n"
                 "w=$(xdotool search --onlyvisible --name '^zumbel$' | tail -1)\n"
                 "xdotool windowfocus \"$w\"; sleep 0.3\n"
                 "xdotool key --delay 80 y; sleep 0.3\n"
                 "xdotool type --delay 80 Eva; xdotool key Return\n");
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() + "sh -c '(sh " +
                          (work / "typer.sh") + " &) ; " + ZUMBEL_BINARY + " --cd " + cd.path() +
                          " --drive C=" + c.path() + " --script " + (work / "s.script") +
                          " -1 -NO_SND' > " + (work / "out") + " 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string out = read_file(work / "out");
  ASSERT_TRUE(WIFEXITED(rc)) << out;
  std::vector<std::string> typed = text_of("typed.png");
  ASSERT_EQ(typed.size(), 25u) << out;
  EXPECT_EQ(typed[4], "Pulse una tecla: tecla [y]") << out;
  EXPECT_EQ(typed[5], "Su nombre: Eva") << out;
  EXPECT_EQ(typed[6], "Hola, Eva.") << out;
}

}  // namespace
