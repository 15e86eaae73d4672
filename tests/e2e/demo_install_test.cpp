// The demo CD's own installers as zumbel runs them, on a copy of the CD whose names are all in
// lower case (as some copies of a CD come): each finds what it copies and installs it, and one
// that cannot says why, leaves nothing half made on C:, and the catalog comes back.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The demo CD copied to dir with every name in lower case.
void lower_case_copy(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (auto& e : fs::directory_iterator(from)) {
    const fs::path there = to / lower(e.path().filename().string());
    if (e.is_directory())
      lower_case_copy(e.path(), there);
    else
      fs::copy_file(e.path(), there);
  }
}

class DemoInstall : public ::testing::Test {
 protected:
  TempDir cd, c, work;
  void SetUp() override {
    lower_case_copy(kDemo, cd.path());
    // "Salir despues de EJECUTAR" off: the catalog comes back after each install.
    write_file(c / "Zumbel.CFG", options_file(0));
  }
  // Installs with the own installer: rows of the DOS list's Juegos (Tres en Raya, row 8) and
  // Utilidades (the clock, row 3), and the Windows list's Utilidades (Archivos, row 2).
  e2e::Run install_all() {
    write_file(work / "s.script",
               // Each installer waits for a key at its end.
               "key alt+f8\nkey alt+i\nkey alt+a\nkey space\n"
               "key right\nkey right\nkey alt+1\nkey alt+f3\nkey alt+i\nkey alt+a\nkey space\n"
               "key alt+w\nkey alt+f2\nkey alt+i\nkey alt+a\nkey space\nscreenshot " +
                   (work / "back.png") + "\nkey alt+s\n");
    return e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
                            work / "s.script", "-1", "-NO_SND"});
  }
};

TEST_F(DemoInstall, TheOwnInstallersWorkOnALowerCaseCopyOfTheCd) {
  ASSERT_FALSE(fs::exists(cd / "JUEGOS")) << "the copy is in lower case";
  e2e::Run r = install_all();
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"TRESRAYA", "RELOJ", "ARCHIVOS"}) {
    const fs::path got = fs::path(c.path()) / name / name;
    EXPECT_TRUE(fs::exists(got)) << name << "\n" << r.out;
    EXPECT_EQ(::access(got.c_str(), X_OK), 0) << name;
  }
  EXPECT_EQ(read_file(c / "TRESRAYA/TRESRAYA"), read_file(kDemo + "/JUEGOS/TRESRAYA/TRESRAYA"));
  size_t done = 0;
  for (size_t at = r.out.find("Instalación terminada."); at != std::string::npos;
       at = r.out.find("Instalación terminada.", at + 1))
    ++done;
  EXPECT_EQ(done, 3u) << r.out;
  EXPECT_EQ(r.out.find("No se ha podido instalar"), std::string::npos) << r.out;
}

TEST_F(DemoInstall, AnInstallerThatCannotInstallSaysWhyAndMakesNothing) {
  fs::remove(cd / "juegos/tresraya/tresraya");
  e2e::Run r = install_all();
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t said = r.out.find("No se ha podido instalar: falta el fichero TRESRAYA en el CD.");
  ASSERT_NE(said, std::string::npos) << r.out;
  // Said while the installer runs, before zumbel comes back, with the key prompt after it.
  EXPECT_LT(said, r.out.find("Regresando a ZUMBEL...", r.out.find("INSTALANDO PROGRAMA: [Tres")));
  EXPECT_NE(r.out.find("Pulse una tecla para volver a ZUMBEL...", said), std::string::npos);
  EXPECT_FALSE(fs::exists(c / "TRESRAYA")) << "nothing half made";
  // The others install all the same, and the catalog is back.
  EXPECT_TRUE(fs::exists(c / "RELOJ/RELOJ"));
  EXPECT_TRUE(fs::exists(c / "ARCHIVOS/ARCHIVOS"));
  e2e::Screenshot back;
  ASSERT_TRUE(e2e::read_screenshot(work / "back.png", back));
  EXPECT_EQ(back.height, 480);
}

}  // namespace
