// Graphics start-up as a user sees it: the background, the main screen, and the failures.
#include <gtest/gtest.h>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

class Graphics : public ::testing::Test {
 protected:
  TempDir cd, c, out;
  void SetUp() override { e2e::make_cd_tree(cd.path()); }
  e2e::Run run(std::vector<std::string> extra, const std::string& script_text) {
    write_file(out / "s.script", script_text);
    std::vector<std::string> args = {"--headless",    "--cd",     cd.path(),       "--drive",
                                     "C=" + c.path(), "--script", out / "s.script"};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::run_zumbel(args);
  }
  e2e::Screenshot main_screen(std::vector<std::string> extra) {
    e2e::Run r = run(extra, "screenshot " + (out / "main.png") + "\nkey alt+s\n");
    EXPECT_EQ(r.status, 0) << r.err;
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(out / "main.png", s));
    return s;
  }
};

TEST_F(Graphics, MainScreenFadesInOverTheBackground) {
  e2e::Screenshot s = main_screen({"-4"});
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 480);
  EXPECT_EQ(s.at(300, 100), 14);   // the background shows between the panels
  EXPECT_EQ(s.at(500, 300), 240);  // the black comment panel
  EXPECT_EQ(s.at(100, 245), 253);  // the face of list row 1
  // The palette is the picture's own (8-bit components to 6 and back) for 0-239.
  for (int i : {0, 14, 100, 239}) {
    auto six = [](int v) { return ((v >> 2) * 255 + 31) / 63; };
    EXPECT_EQ(s.palette[i][0], six(i)) << i;
    EXPECT_EQ(s.palette[i][1], six(255 - i)) << i;
    EXPECT_EQ(s.palette[i][2], six(i / 2)) << i;
  }
}

TEST_F(Graphics, LaterPictureArgumentWinsAndNoArgumentPicksOneOfNine) {
  EXPECT_EQ(main_screen({"-3", "-7"}).at(300, 100), 17);
  EXPECT_EQ(main_screen({"-10", "-N", "-2"}).at(300, 100), 12);
  for (int k = 0; k < 4; ++k) {
    uint8_t got = main_screen({}).at(300, 100);
    EXPECT_GE(got, 10);
    EXPECT_LE(got, 18);  // zumbel09.PCX is only ever opened through -9
  }
  write_file(cd / "fondo.pcx", e2e::pcx(99));
  EXPECT_EQ(main_screen({"-n:fondo.pcx"}).at(300, 100), 99);
}

TEST_F(Graphics, BackgroundFailuresEndInTextModeWithTheirMessage) {
  write_file(cd / "NOPCX.PCX", e2e::pcx(1, 640, 480, 8, 0x0B));
  write_file(cd / "SMALL.PCX", e2e::pcx(1, 640, 400));
  write_file(cd / "SIXTEEN.PCX", e2e::pcx(1, 640, 480, 4));
  struct Case {
    const char* arg;
    const char* message;
  } cases[] = {
      {"-N:NOHAY.PCX", "No se encontró el archivo especificado: Imagen Background"},
      {"-N:", "No se encontró el archivo especificado: Imagen Background"},
      {"-N:NOPCX.PCX", "El archivo especificado no es un fichero PCX"},
      {"-N:SMALL.PCX", "El fichero especificado no es un dibujo de 640 x 480 en 256 colores"},
      {"-N:SIXTEEN.PCX", "El fichero especificado no es un dibujo de 640 x 480 en 256 colores"},
  };
  for (const auto& k : cases) {
    e2e::Run r = run({k.arg}, "key alt+s\n");
    EXPECT_EQ(r.status, 1) << k.arg;
    // The text has no line end of its own: zumbel ends the line as the program ends.
    std::string m = std::string(k.message) + "\n";
    ASSERT_GE(r.out.size(), m.size()) << k.arg;
    EXPECT_EQ(r.out.substr(r.out.size() - m.size()), m) << k.arg;
  }
  // A name that does not fit the name buffer is refused as a missing file.
  e2e::Run r = run({"-N:" + std::string(80, 'A')}, "key alt+s\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("No se encontró el archivo especificado: Imagen Background"),
            std::string::npos);
}

// The icon sheet is read after the background: a sheet that is not there or not a picture ends
// the program in text mode with the loader's text, without a line end (zumbel ends the line).
TEST_F(Graphics, IconSheetFailuresEndInTextModeWithTheirMessage) {
  struct Case {
    const char* what;
    const char* sheet;  // nullptr: no file
    const char* message;
  } cases[] = {
      {"no sheet", nullptr, "No se encontró el archivo de iconos"},
      {"not a picture", "\x0B and the rest of a sheet", "El archivo de iconos, esta dañado"},
  };
  for (const auto& k : cases) {
    std::remove((cd / "ZUMBEL2.IMG").c_str());
    if (k.sheet) write_file(cd / "ZUMBEL2.IMG", k.sheet);
    e2e::Run r = run({"-3"}, "key alt+s\n");
    EXPECT_EQ(r.status, 1) << k.what;
    // The text has no line end of its own: zumbel ends the line as the program ends.
    std::string m = std::string(k.message) + "\n";
    ASSERT_GE(r.out.size(), m.size()) << k.what;
    EXPECT_EQ(r.out.substr(r.out.size() - m.size()), m) << k.what << "\n" << r.out;
    EXPECT_EQ(r.out.find("Gracias por utilizar mi Software"), std::string::npos) << k.what;
  }
}

TEST_F(Graphics, WithoutBackgroundNoPictureIsNeeded) {
  for (int i = 0; i <= 9; ++i) std::remove((cd / ("zumbel0" + std::to_string(i) + ".PCX")).c_str());
  std::string cfg(147, '\0');
  cfg += std::string("\x2D\x00", 2);  // defaults plus Without_Backgr
  write_file(c / "Zumbel.CFG", cfg);
  e2e::Screenshot s = main_screen({"-N:"});
  EXPECT_EQ(s.at(300, 100), 0);
  EXPECT_EQ(s.at(500, 300), 240);
}

TEST_F(Graphics, ScriptUsedUpWhileWaitingEndsWithStatus90) {
  e2e::Run r = run({}, "wait 50\n");
  EXPECT_EQ(r.status, 90);
  EXPECT_EQ(r.err, "zumbel: script ended while waiting for input\n");
}

}  // namespace
