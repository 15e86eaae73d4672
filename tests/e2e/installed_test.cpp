// zumbel as `cmake --install` leaves it: every file in its place, and the installed program,
// started far from the build tree, running the installed demo CD with its own tools on Z:.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "loaded_libraries.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

bool executable(const fs::path& p) {
  return fs::is_regular_file(p) && ::access(p.c_str(), X_OK) == 0;
}

class Installed : public ::testing::Test {
 protected:
  static TempDir* prefix_;
  static std::string install_log_;
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    const std::string cmd = std::string(ZUMBEL_CMAKE) + " --install " + ZUMBEL_BUILD_DIR +
                            " --prefix " + prefix_->path() + " > " + (*prefix_ / "log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(*prefix_ / "log");
    install_log_ = read_file(*prefix_ / "log");
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  static fs::path at(const std::string& rel) { return fs::path(prefix_->path()) / rel; }
};
TempDir* Installed::prefix_ = nullptr;
std::string Installed::install_log_;

TEST_F(Installed, EveryFileInItsPlace) {
  for (const char* p :
       {"bin/zumbel", "bin/zumbel-cd", "lib/zumbel/dosbox-runner", "lib/zumbel/drive-z/XCOPY.EXE",
        "lib/zumbel/drive-z/ARJ.EXE", "lib/zumbel/drive-z/PKUNZIP.EXE"})
    EXPECT_TRUE(executable(at(p))) << p << "\n" << install_log_;
  for (const char* p :
       {"share/man/man1/zumbel.1", "share/man/man1/zumbel-cd.1",
        "share/icons/hicolor/scalable/apps/zumbel.svg", "share/zumbel/demo-cd/DATOS/CD_D01.dat",
        "share/zumbel/demo-cd/ZUMBEL.SND", "lib/zumbel/window-sdl.so"})
    EXPECT_TRUE(fs::is_regular_file(at(p))) << p;
  // The desktop entry starts the installed program on the installed demo CD.
  const std::string entry = read_file(at("share/applications/zumbel.desktop"));
  EXPECT_NE(entry.find("Exec=" + at("bin/zumbel").string() + " --cd " +
                       at("share/zumbel/demo-cd").string() + "\n"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("Icon=zumbel\n"), std::string::npos);
}

TEST_F(Installed, TheInstalledProgramRunsTheDemoCdWithItsTools) {
  TempDir c, work;
  write_file(c / "Zumbel.CFG", options_file(0));  // back to the catalog after a run
  // The utilities: row 1 installs with XCOPY from drive Z:, then runs from the CD.
  write_file(work / "s.script",
             "wait 300\nkey right\nkey right\nkey alt+1\n"
             "key alt+f1\nkey alt+i\nwait 200\ntype C:\\UTIL\\CALENDA\nkey esc\nkey alt+a\n"
             // Calendario asks a month (Enter: this one) and a key at its end.
             "wait 300\nkey alt+f1\nkey alt+e\nkey enter\nkey enter\nkey space\nwait 300\n"
             "key alt+s\n");
  // Started from / with the build tree out of reach: nothing may come from there.
  e2e::Run r =
      e2e::run_program(at("bin/zumbel").string(),
                       {"--headless", "--cd", at("share/zumbel/demo-cd").string(), "--drive",
                        "C=" + c.path(), "--script", work / "s.script", "-NO_SND"},
                       "/");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("EJECUTANDO PROGRAMA: [E:\\UTILES\\CALENDA\\CALENDA.*]"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("Imposible ejecutar"), std::string::npos) << r.out;
  for (const char* f : {"UTIL/CALENDA/CALENDA", "UTIL/CALENDA/AYUDA/CALENDA.TXT"})
    EXPECT_TRUE(fs::exists(c / f)) << f << "\n" << r.out << r.err;
}

// A window asked for: the installed program opens the installed module (which, without a
// display, says so), not the build tree's.
TEST_F(Installed, AWindowRunOpensTheInstalledModule) {
  TempDir work;
  const e2e::LoadedRun r = e2e::run_traced(
      at("bin/zumbel").string(), {"--cd", at("share/zumbel/demo-cd").string()}, "/", work.path());
  EXPECT_EQ(r.run.status, 3);
  EXPECT_NE(r.run.err.find("(no display: neither DISPLAY nor WAYLAND_DISPLAY is set)"),
            std::string::npos)
      << r.run.err;
  EXPECT_TRUE(r.has(fs::canonical(at("bin")).string() + "/../lib/zumbel/window-sdl.so"))
      << ::testing::PrintToString(r.loaded);
  EXPECT_FALSE(r.has_like(ZUMBEL_BUILD_DIR)) << ::testing::PrintToString(r.loaded);
}

// Started outside a CD, the installed program names the installed demo CD as it ends.
TEST_F(Installed, OutsideACdItNamesTheInstalledDemoCd) {
  TempDir here, c;
  e2e::Run r = e2e::run_program(at("bin/zumbel").string(),
                                {"--headless", "--drive", "C=" + c.path()}, here.path());
  EXPECT_EQ(r.status, 1);
  const std::string end = "Imagen Background\n";
  ASSERT_GE(r.out.size(), end.size());
  EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
  const std::string note = "zumbel: no CD here; the demo CD opens with: zumbel --cd " +
                           fs::canonical(at("share/zumbel/demo-cd")).string() + "\n";
  ASSERT_GE(r.err.size(), note.size()) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - note.size()), note);
}

}  // namespace
