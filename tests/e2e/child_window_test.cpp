// A Windows program of the CD run in a window, under a virtual X server with and without a
// window manager: the Windows runner's own window (a small X client standing in for Wine's, with
// its owner's pid set only after it is shown) comes up in the middle of zumbel's, on top and with
// the keyboard, and the window takes keys again when it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// A Windows program's first bytes: the MZ stub and, where its header says, a PE header.
std::string windows_program() {
  std::string b(0x84, '\0');
  b[0] = 'M', b[1] = 'Z', b[0x18] = 0x40, b[0x3C] = static_cast<char>(0x80);
  b.replace(0x80, 4, std::string("PE\0\0", 4));
  return b;
}

class WindowsRunner : public ::testing::TestWithParam<bool> {};

TEST_P(WindowsRunner, ItsWindowComesUpInTheMiddleOfZumbelsAndOnTop) {
  for (const char* p : {"xvfb-run", "xdotool", "xwininfo", "xprop", "xmessage"})
    if (!have(p)) GTEST_SKIP() << "no " << p;
  const bool wm = GetParam();
  if (wm && !have("openbox")) GTEST_SKIP() << "no openbox";
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  CD_FILE r = record("VENTANAS", "VENTANA");
  r.Typo.Ejecutable = 1;
  std::strcpy(r.Dir_P, "E:\\WIN");
  write_file(cd / "DATOS/CD_D01.dat", catalog({r}));
  write_file(c / "Zumbel.CFG", options_file(0));
  write_file(cd / "WIN/VENTANA.EXE", windows_program());
  // The runner's window opens at the screen's corner and ends after 6 s; its pid comes after.
  write_file(work / "runner",
             "#!/bin/sh\n"
             "xmessage -geometry +0+0 -timeout 6 \"$1\" & p=$!\n"
             "w=$(xdotool search --sync --onlyvisible --class xmessage | tail -1)\n"
             "sleep 0.3; xprop -id \"$w\" -f _NET_WM_PID 32c -set _NET_WM_PID \"$p\"\n"
             "wait $p\n");
  ::chmod((work / "runner").c_str(), 0755);
  // The script starts the program; Salir is typed into the window once the runner has ended (a
  // script's lines may reach the program while a child polls, and the runner's does).
  write_file(work / "s.script", "wait 300\nkey alt+f1\nkey alt+e\nkey enter\n");
  write_file(
      work / "case.sh",
      std::string(wm ? "openbox > /dev/null 2>&1 & sleep 1\n" : "") + "fail() { echo \"$*\" >> " +
          (work / "failed") +
          "; }\n"
          "place() { xwininfo -id $1 | awk '/Absolute upper-left X/ {x = $4}\n"
          "  /Absolute upper-left Y/ {y = $4} /Width/ {w = $2} /Height/ {h = $2}\n"
          "  END {print x + int(w / 2), y + int(h / 2)}'; }\n"
          "ASAN_OPTIONS=detect_leaks=0 " +
          ZUMBEL_BINARY + " --cd " + cd.path() + " --drive C=" + c.path() + " --script " +
          (work / "s.script") + " --win-runner " + (work / "runner") + " -1 -NO_SND > " +
          (work / "out") +
          " 2>&1 &\n"
          "PID=$!\n"
          "for i in $(seq 200); do\n"
          "  M=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | tail -1)\n"
          "  [ -n \"$M\" ] && break; sleep 0.1\n"
          "done\n"
          "[ -n \"$M\" ] || fail 'no window of the runner'\n"
          "sleep 1.5\n"
          "Z=$(xdotool search --onlyvisible --name '^zumbel$' | tail -1)\n"
          "set -- $(place $Z) $(place $M)\n"
          "[ $((${1} - ${3})) -le 24 ] && [ $((${3} - ${1})) -le 24 ] &&\n"
          "  [ $((${2} - ${4})) -le 24 ] && [ $((${4} - ${2})) -le 24 ] ||\n"
          "  fail \"the runner's middle at $3,$4, zumbel's at $1,$2\"\n" +
          (wm ? "A=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')\n"
                "[ $((A)) -eq $M ] || fail \"the active window is $A, not the runner's $M\"\n"
              : "[ $(xdotool getwindowfocus) -eq $M ] || fail 'the runner has not the keys'\n") +
          "while xdotool getwindowname $M > /dev/null 2>&1; do sleep 0.2; done; sleep 1\n" +
          (wm ? "xdotool windowactivate --sync $Z\n" : "xdotool windowfocus $Z\n") +
          "sleep 0.5; xdotool key alt+s\n"
          "( sleep 60; kill -9 $PID 2> /dev/null ) & WATCH=$!\n"
          "wait $PID; echo $? > " +
          (work / "status") + "; kill $WATCH 2> /dev/null\n");
  const std::string cmd = e2e::xvfb_run("1366x768x24") + "bash " + (work / "case.sh") + " > " +
                          (work / "log") + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(work / "log");
  const std::string out = read_file(work / "out");
  EXPECT_EQ(read_file(work / "failed"), "") << read_file(work / "log") << out;
  EXPECT_EQ(read_file(work / "status"), "0\n") << out;
  const size_t back = out.find("Regresando a ZUMBEL...");
  ASSERT_NE(back, std::string::npos) << out;
  EXPECT_NE(out.find("Gracias por utilizar mi Software", back), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Desktop, WindowsRunner, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "UnderAWindowManager" : "WithoutAWindowManager";
                         });

}  // namespace
