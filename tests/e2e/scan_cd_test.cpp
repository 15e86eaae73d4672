// A collection of programs made here (DOS and Windows executables as bare headers, description
// files in code page 437 and UTF-8, a screenshot, archives made with zip and arj, an installer),
// scanned by zumbel-cd into a CD that zumbel opens: the list, the panel and the picture as a
// user sees them, a scanned program run, and one installed with drive Z:'s tools.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

std::string mz(size_t size) {
  std::string b(size, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  return b;
}

// The collection: a DOS game with a code page 437 description and a screenshot, a game packed
// in a ZIP, one packed in an ARJ, and an educational program with its own installer.
void make_collection(const std::string& src) {
  write_file(src + "/JUEGOS/NAVES/NAVES.EXE", mz(600));
  write_file(src + "/JUEGOS/NAVES/NIVELES.DAT", "1 2 3");
  write_file(src + "/JUEGOS/NAVES/FILE_ID.DIZ",
             "\xC9\xCD\xCD\xCD\xCD\xCD\xBB\r\n\xBA Naves Espaciales \xBA\r\n"
             "\xC8\xCD\xCD\xCD\xCD\xCD\xBC\r\n"
             "\x1B[1mDispara\x1B[0m a los marcianos antes de que lleguen a la Tierra. "
             "Dise\xA4o y m\xA3sica de 1994.\r\n\x1A");
  // A 320 x 200 screenshot in 16 colours: a blue sky, a green ground, a white ship.
  std::string ppm = "P6\n320 200\n255\n";
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      bool ship = x >= 140 && x < 180 && y >= 80 && y < 110;
      if (ship)
        ppm += "\xFF\xFF\xFF";
      else if (y < 150)
        ppm += std::string("\x00\x00\xAA", 3);
      else
        ppm += std::string("\x00\xAA\x00", 3);
    }
  write_file(src + "/pantalla.ppm", ppm);
  std::system(
      ("pnmtopng " + src + "/pantalla.ppm > " + src + "/JUEGOS/NAVES/PANTALLA.PNG 2>/dev/null")
          .c_str());
  fs::remove(src + "/pantalla.ppm");

  write_file(src + "/st/TRES.EXE", mz(300));
  write_file(src + "/st/FILE_ID.DIZ", "Tres en raya\r\nEl juego de siempre.\r\n");
  std::system(("cd " + src + "/st && zip -q ../JUEGOS/TRESRAYA.ZIP TRES.EXE FILE_ID.DIZ").c_str());
  fs::remove_all(src + "/st");
  write_file(src + "/st/DAMAS.EXE", mz(300));
  write_file(src + "/st/FILE_ID.DIZ", "Damas\r\n");
  std::system(
      ("cd " + src + "/st && arj a -y ../JUEGOS/DAMAS.ARJ DAMAS.EXE FILE_ID.DIZ > /dev/null")
          .c_str());
  fs::remove_all(src + "/st");

  write_file(src + "/EDUCA/MATES/MATES.EXE", mz(300));
  write_file(src + "/EDUCA/MATES/INSTALL.EXE", mz(900));
  write_file(src + "/EDUCA/MATES/LEEME.TXT",
             "Matem\xC3\xA1ticas para ni\xC3\xB1os\n\nSumas y restas con dibujos.\n");
}

class ScannedCd : public ::testing::Test {
 protected:
  TempDir work, c;
  std::string src, out, cd;
  void SetUp() override {
    for (const char* p : {"zip", "arj", "pnmtopng"})
      if (!have(p)) GTEST_SKIP() << "no " << p;
    src = work / "coleccion";
    out = work / "salida";
    cd = out + "/cd";
    make_collection(src);
    e2e::Run scan =
        e2e::run_program(std::string(ZUMBEL_BUILD_DIR) + "/zumbel-cd",
                         {"scan", src, "-o", out, "--build", "--title", "MI COLECCION"});
    ASSERT_EQ(scan.status, 0) << scan.err;
    report = scan.err;
    write_file(c / "Zumbel.CFG", options_file(0));
  }
  std::string report;
};

TEST_F(ScannedCd, OpensWithItsListPanelAndPictureAndItsProgramsRunAndInstall) {
  EXPECT_NE(report.find("entries: 4 (DOS 4, Windows 0)\n  01 Juegos: 3 (DOS 3, Windows 0)\n"
                        "  02 Educativos: 1 (DOS 1, Windows 0)\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("without description: 0\n"), std::string::npos) << report;

  // Rows in name order: Damas, Naves Espaciales, Tres en raya (Alt+F2 is the second).
  // The DOS runner: a host script that records the program it was given.
  const std::string runner = work / "runner";
  write_file(runner, "#!/bin/sh\necho \"runner: $*\" >> '" + (work / "rec") +
                         "'\necho 'naves en marcha'\n");
  ::chmod(runner.c_str(), 0755);
  write_file(work / "s.script",
             "wait 300\nkey alt+f2\nscreenshot " + (work / "list.png") +
                 "\nkey alt+v\nscreenshot " + (work / "picture.png") +
                 "\nkey space\n"
                 "key alt+i\nwait 200\ntype C:\\NAVES\nkey esc\nkey alt+a\nwait 300\n"
                 "key alt+e\nkey enter\nwait 300\nkey alt+s\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd, "--drive", "C=" + c.path(),
                                "--dos-runner", runner, "--script", work / "s.script", "-0"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Cargando estructura de sonidos.        -->  Ok!"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("naves en marcha"), std::string::npos) << "the program ran\n" << r.out;
  EXPECT_NE(read_file(work / "rec").find("/JUEGOS/NAVES/NAVES.EXE"), std::string::npos)
      << read_file(work / "rec");
  // Installed with drive Z:'s XCOPY: the directory and everything in it.
  EXPECT_TRUE(fs::exists(c / "NAVES/NAVES.EXE")) << r.out;
  EXPECT_TRUE(fs::exists(c / "NAVES/NIVELES.DAT"));

  e2e::Screenshot list, picture;
  ASSERT_TRUE(e2e::read_screenshot(work / "list.png", list));
  ASSERT_TRUE(e2e::read_screenshot(work / "picture.png", picture));
  auto rgb = [&](const e2e::Screenshot& s, int x, int y) {
    const auto& p = s.palette[s.index[static_cast<size_t>(y) * 640 + x]];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  // The screenshot doubled to 640 x 400 and centred: black bands, sky, ship, ground.
  EXPECT_EQ(rgb(picture, 320, 10), 0x000000);
  EXPECT_EQ(rgb(picture, 20, 100), 0x0000AA);
  EXPECT_EQ(rgb(picture, 320, 230), 0xFFFFFF);
  EXPECT_EQ(rgb(picture, 20, 400), 0x00AA00);
  EXPECT_EQ(rgb(picture, 320, 470), 0x000000);
  EXPECT_NE(list.index, picture.index);
}

TEST_F(ScannedCd, TheInstallerAndTheArchivesAreWhatTheCatalogsSay) {
  auto dump = [&](const std::string& dat) {
    return e2e::run_program(std::string(ZUMBEL_BUILD_DIR) + "/zumbel-cd",
                            {"catalog", "dump", cd + "/DATOS/" + dat})
        .out;
  };
  std::string juegos = dump("CD_D01.dat"), educa = dump("CD_D02.dat");
  EXPECT_NE(juegos.find("\"Nombre_del_Programa\": \"MI COLECCION - Juegos\""), std::string::npos)
      << juegos;
  EXPECT_NE(juegos.find("\"Dir_P\": \"E:\\\\JUEGOS\\\\TRESRAYA\""), std::string::npos) << juegos;
  EXPECT_NE(juegos.find("\"Nombre\": \"Damas\""), std::string::npos) << juegos;
  EXPECT_NE(educa.find("\"N_Install\": \"INSTALL\""), std::string::npos) << educa;
  EXPECT_NE(educa.find("\"Nombre\": \"Matemáticas para niños\""), std::string::npos) << educa;
  EXPECT_TRUE(fs::exists(cd + "/JUEGOS/TRESRAYA/TRESRAYA.ZIP"));
  EXPECT_TRUE(fs::exists(cd + "/JUEGOS/DAMAS/DAMAS.ARJ"));
  EXPECT_TRUE(fs::exists(cd + "/zumbel/compress/PKUNZIP"));
}

}  // namespace
