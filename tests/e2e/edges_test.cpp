// Faults the program's own rules leave open, decided: a picture name longer than DOS allows, a
// DOS path climbing above the root, an icon sheet that ends early.
#include <gtest/gtest.h>

#include <filesystem>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

class Edges : public ::testing::Test {
 protected:
  TempDir cd, c, work;
  void SetUp() override {
    fs::copy(kDemo, cd.path(), fs::copy_options::recursive);
    write_file(c / "Zumbel.CFG", options_file(0));
    write_file(work / "s.script", "screenshot " + (work / "shot.png") + "\nkey alt+s\n");
  }
  e2e::Run run(const std::string& arg) {
    return e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
                            work / "s.script", arg, "-NO_SND"});
  }
  e2e::Screenshot shot() {
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(work / "shot.png", s));
    return s;
  }
};

// Too long for a DOS path (80 characters with its zero): no such file, as DOS would say.
TEST_F(Edges, APictureNameLongerThanDosAllowsIsAFileNotFound) {
  e2e::Run r = run("-N:" + std::string(90, 'A') + ".PCX");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("No se encontró el archivo especificado: Imagen Background"),
            std::string::npos)
      << r.out;
}

// ".." stops at the root, as on DOS: the picture at the root is the one shown.
TEST_F(Edges, ADosPathClimbingAboveTheRootStopsThere) {
  ASSERT_EQ(run("-3").status, 0);
  e2e::Screenshot direct = shot();
  e2e::Run r = run("-N:..\\..\\..\\zumbel03.PCX");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(shot().index, direct.index);
}

// An icon sheet cut short, even inside its header: the icons it holds are drawn, the program
// goes on.
TEST_F(Edges, AnIconSheetThatEndsEarlyDrawsWhatItHas) {
  ASSERT_EQ(run("-3").status, 0);
  e2e::Screenshot full = shot();
  const std::string sheet = read_file(cd / "ZUMBEL2.IMG");
  for (size_t keep : {size_t{0}, size_t{60}, size_t{128}, size_t{3000}, sheet.size() / 2}) {
    write_file(cd / "ZUMBEL2.IMG", sheet.substr(0, keep));
    e2e::Run r = run("-3");
    if (keep == 0) {
      // Not even the marker of a picture: the icon loader's own text.
      EXPECT_EQ(r.status, 1) << keep;
      EXPECT_NE(r.out.find("El archivo de iconos, esta dañado"), std::string::npos) << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 0) << keep << r.out << r.err;
    EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos) << keep;
    e2e::Screenshot cut = shot();
    // Outside the icons the screen is the same.
    EXPECT_EQ(cut.at(300, 20), full.at(300, 20)) << keep;
    EXPECT_EQ(cut.at(100, 300), full.at(100, 300)) << keep;
  }
}

}  // namespace
