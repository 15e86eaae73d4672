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
  for (const char* p : {"xvfb-run", "unzip", "arj"})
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

// The demo's DOS program, HOLA.COM, through the runner zumbel picks when DOSBox is installed.
TEST(DemoCd, TheDosProgramRunsInDosboxAndTheCatalogComesBack) {
  for (const char* p : {"xvfb-run", "dosbox"})
    if (!have(p)) GTEST_SKIP() << "no " << p << ": DOS programs run in DOSBox under an X server";
  TempDir c, work;
  write_file(c / "Zumbel.CFG", options_file(0));
  std::string script = "wait 300\n";
  for (int i = 0; i < 10; ++i) script += "key right\n";  // the Demos, category 11
  script += "key alt+1\nkey alt+f1\nkey alt+e\nkey enter\nwait 300\nscreenshot " +
            (work / "back.png") + "\nkey alt+s\n";
  write_file(work / "s.script", script);
  // DOSBox keeps its configuration under HOME; sound is not what this shows.
  std::string cmd = "cd " + kDemo + " && HOME=" + work.path() +
                    " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() +
                    ZUMBEL_BINARY + " --drive C=" + c.path() + " --script " + (work / "s.script") +
                    " -NO_SND > " + (work / "out") + " 2>&1";
  int rc = std::system(cmd.c_str());
  const std::string out = read_file(work / "out");
  ASSERT_TRUE(WIFEXITED(rc)) << out;
  EXPECT_EQ(WEXITSTATUS(rc), 0) << out;
  const size_t ran = out.find("EJECUTANDO PROGRAMA: [E:\\DEMOS\\HOLA\\HOLA.*]");
  ASSERT_NE(ran, std::string::npos) << out;
  EXPECT_NE(out.find("Regresando a ZUMBEL...", ran), std::string::npos) << out;
  EXPECT_EQ(out.find("Imposible ejecutar"), std::string::npos) << out;
  EXPECT_EQ(out.find("cannot run"), std::string::npos) << out;
  e2e::Screenshot back;
  ASSERT_TRUE(e2e::read_screenshot(work / "back.png", back));
  EXPECT_EQ(back.height, 480);
}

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
