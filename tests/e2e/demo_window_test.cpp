// The demo CD in a window, as a user meets it: a program run from the CD and the catalog back,
// each install method leaving the program's files in the directory typed under C: (with
// zumbel's own tools on Z:, cp, unzip and arj underneath), the DOS program in DOSBox, and the
// picture viewer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(DemoCd, ProgramsRunAndInstallInAWindow) {
  for (const char* p : {"xvfb-run"})
    if (!have(p)) GTEST_SKIP() << "no " << p;
  TempDir c, work;
  // Options saved with "Salir despues de EJECUTAR" off: the catalog comes back after a run.
  write_file(c / "Zumbel.CFG", options_file(0));
  // The utilities (category 3) hold one program of each install method, rows 1 to 4.
  const std::string install = "key alt+i\nwait 200\n";
  write_file(work / "s.script",
             "wait 300\nkey right\nkey right\nkey alt+1\n"
             // Calendario asks a month (Enter: this one) and a key at its end.
             "key alt+f1\nkey alt+e\nkey enter\nkey enter\nkey space\nwait 300\nscreenshot " +
                 (work / "back.png") +
                 "\n"
                 "key alt+f1\n" +
                 install +
                 "type C:\\UTIL\\CALENDA\nkey esc\nkey alt+a\nwait 300\n"
                 "key alt+f2\n" +
                 install +
                 "type c:\\util\\calcula\nkey esc\nkey alt+a\nwait 300\n"
                 "key alt+f3\n" +
                 install +
                 "key alt+a\nkey space\nwait 300\n"  // the own installer waits for a key
                 "key alt+f4\n" +
                 install +
                 "type C:\\UTIL\\CONVERSO\nkey esc\nkey alt+a\nwait 300\n"
                 "key alt+s\n");
  std::string cmd = "cd " + kDemo + " && ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() +
                    ZUMBEL_BINARY + " --drive C=" + c.path() + " --script " + (work / "s.script") +
                    " -NO_SND > " + (work / "out") + " 2>&1";
  int rc = std::system(cmd.c_str());
  const std::string out = read_file(work / "out");
  ASSERT_TRUE(WIFEXITED(rc)) << out;
  EXPECT_EQ(WEXITSTATUS(rc), 0) << out;
  EXPECT_NE(out.find("EJECUTANDO PROGRAMA: [E:\\UTILES\\CALENDA\\CALENDA.*]"), std::string::npos)
      << out;
  e2e::Screenshot back;
  ASSERT_TRUE(e2e::read_screenshot(work / "back.png", back));
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 480) << "the catalog is back in graphics";
  // XCOPY with its subdirectory, PKUNZIP into a target typed in lower case, the own installer
  // to its own place, ARJ with the archive's paths.
  for (const char* f : {"UTIL/CALENDA/CALENDA", "UTIL/CALENDA/AYUDA/CALENDA.TXT",
                        "UTIL/CALENDA/LEEME.TXT", "UTIL/CALCULA/CALCULA", "RELOJ/RELOJ",
                        "UTIL/CONVERSO/CONVERSO", "UTIL/CONVERSO/DATOS/UNIDADES.TXT"})
    EXPECT_TRUE(fs::exists(c / f)) << f << "\n" << out;
  EXPECT_EQ(read_file(c / "UTIL/CALENDA/CALENDA"), read_file(kDemo + "/UTILES/CALENDA/CALENDA"));
}

// The demo's DOS program, HOLA.COM, through the runner zumbel picks when DOSBox is installed,
// with and without a window manager: DOSBox's window opens in the middle of zumbel's and on
// top, with the keyboard (the key typed reaches HOLA.COM without a click), and the catalog
// comes back when it ends.
class DemoCdDosbox : public ::testing::TestWithParam<bool> {};

TEST_P(DemoCdDosbox, TheDosProgramRunsInDosboxOverTheWindowAndTheCatalogComesBack) {
  for (const char* p : {"xvfb-run", "dosbox", "xdotool", "xwininfo", "xprop"})
    if (!have(p)) GTEST_SKIP() << "no " << p << ": DOS programs run in DOSBox under an X server";
  const bool wm = GetParam();
  if (wm && !have("openbox")) GTEST_SKIP() << "no openbox";
  TempDir c, work;
  write_file(c / "Zumbel.CFG", options_file(0));
  std::string script = "wait 300\n";
  for (int i = 0; i < 10; ++i) script += "key right\n";  // the Demos, category 11
  script += "key alt+1\nkey alt+f1\nkey alt+e\nkey enter\nwait 300\nscreenshot " +
            (work / "back.png") + "\nkey alt+s\n";
  write_file(work / "s.script", script);
  // DOSBox keeps its configuration under HOME; sound is not what this shows. The place of a
  // window on the screen is xwininfo's (its frame's, under a window manager).
  write_file(work / "case.sh",
             std::string(wm ? "openbox > /dev/null 2>&1 & sleep 1\n" : "") +
                 "fail() { echo \"$*\" >> " + (work / "failed") +
                 "; }\n"
                 "place() { xwininfo -id $1 | awk '/Absolute upper-left X/ {x = $4}\n"
                 "  /Absolute upper-left Y/ {y = $4} /Width/ {w = $2} /Height/ {h = $2}\n"
                 "  END {print x + int(w / 2), y + int(h / 2)}'; }\n"
                 "cd " +
                 kDemo + "\nHOME=" + work.path() +
                 " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + ZUMBEL_BINARY +
                 " --drive C=" + c.path() + " --script " + (work / "s.script") + " -NO_SND > " +
                 (work / "out") +
                 " 2>&1 &\n"
                 "PID=$!\n"
                 "for i in $(seq 300); do\n"
                 "  D=$(xdotool search --onlyvisible --class dosbox 2>/dev/null | tail -1)\n"
                 "  [ -n \"$D\" ] && break; sleep 0.1\n"
                 "done\n"
                 "[ -n \"$D\" ] || fail 'no DOSBox window'\n"
                 "sleep 1.5\n"
                 "Z=$(xdotool search --onlyvisible --name '^zumbel$' | tail -1)\n"
                 "set -- $(place $Z) $(place $D)\n"
                 "[ $((${1} - ${3})) -le 24 ] && [ $((${3} - ${1})) -le 24 ] &&\n"
                 "  [ $((${2} - ${4})) -le 24 ] && [ $((${4} - ${2})) -le 24 ] ||\n"
                 "  fail \"DOSBox's middle at $3,$4, zumbel's at $1,$2\"\n" +
                 (wm ? "A=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')\n"
                       "[ $((A)) -eq $D ] || fail \"the active window is $A, not DOSBox's $D\"\n"
                     : "[ $(xdotool getwindowfocus) -eq $D ] || fail 'DOSBox has not the keys'\n") +
                 "while xdotool getwindowname $D > /dev/null 2>&1; do\n"
                 "  xdotool key space; sleep 1\n"
                 "done\n"
                 "( sleep 60; kill -9 $PID 2> /dev/null ) & WATCH=$!\n"
                 "wait $PID; echo $? > " +
                 (work / "status") + "; kill $WATCH 2> /dev/null\n");
  std::string cmd = e2e::xvfb_run("1366x768x24") + "bash " + (work / "case.sh") + " > " +
                    (work / "log") + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(work / "log");
  const std::string out = read_file(work / "out");
  EXPECT_EQ(read_file(work / "failed"), "") << read_file(work / "log") << out;
  EXPECT_EQ(read_file(work / "status"), "0\n") << out;
  const size_t ran = out.find("EJECUTANDO PROGRAMA: [E:\\DEMOS\\HOLA\\HOLA.*]");
  ASSERT_NE(ran, std::string::npos) << out;
  EXPECT_NE(out.find("Regresando a ZUMBEL...", ran), std::string::npos) << out;
  EXPECT_EQ(out.find("Imposible ejecutar"), std::string::npos) << out;
  EXPECT_EQ(out.find("cannot run"), std::string::npos) << out;
  e2e::Screenshot back;
  ASSERT_TRUE(e2e::read_screenshot(work / "back.png", back));
  EXPECT_EQ(back.height, 480);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DemoCdDosbox, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "UnderAWindowManager" : "WithoutAWindowManager";
                         });

// "Ver Imagen" on the demo's programs in a window: a 16-colour picture (Laberinto, row 4) and a
// 256-colour one (Ajedrez, row 3), each closed by a key, the main screen back as it was.
TEST(DemoCd, PicturesShowFullScreenInAWindowAndTheCatalogComesBack) {
  if (!have("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
  TempDir c, work;
  std::string script = "wait 300\nmove 300 20\n";
  for (const char* row : {"alt+f4", "alt+f3"}) {
    const std::string n = row;
    script += "key " + n + "\nscreenshot " + (work / (n + "-before.png")) +
              "\nkey alt+v\nscreenshot " + (work / (n + "-view.png")) + "\nkey space\nscreenshot " +
              (work / (n + "-after.png")) + "\n";
  }
  write_file(work / "s.script", script + "key alt+s\n");
  std::string cmd = "cd " + kDemo + " && ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() +
                    ZUMBEL_BINARY + " --drive C=" + c.path() + " --script " + (work / "s.script") +
                    " -1 -NO_SND > " + (work / "out") + " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc)) << read_file(work / "out");
  EXPECT_EQ(WEXITSTATUS(rc), 0) << read_file(work / "out");
  for (const char* row : {"alt+f4", "alt+f3"}) {
    const std::string n = row;
    e2e::Screenshot before, view, after;
    ASSERT_TRUE(e2e::read_screenshot(work / (n + "-before.png"), before)) << n;
    ASSERT_TRUE(e2e::read_screenshot(work / (n + "-view.png"), view)) << n;
    ASSERT_TRUE(e2e::read_screenshot(work / (n + "-after.png"), after)) << n;
    EXPECT_NE(view.index, before.index) << n << ": the picture";
    EXPECT_EQ(after.index, before.index) << n;
    EXPECT_EQ(after.palette, before.palette) << n;
  }
}

}  // namespace
