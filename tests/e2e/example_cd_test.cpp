// The worked example of docs/making-a-cd.md, run as a user would run it: the CD it makes from an
// empty directory opens, lists its program with its comment, shows its picture, installs it and
// runs it.
#include <gtest/gtest.h>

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

TEST(ExampleCd, TheWorkedExampleMakesACdThatOpens) {
  for (const char* p : {"convert", "sox"})
    if (!have(p)) GTEST_SKIP() << "no " << p;
  TempDir work, c;
  const std::string cd = work / "MICD";
  const std::string make = std::string("ZUMBEL_CD=") + ZUMBEL_BUILD_DIR + "/zumbel-cd " +
                           ZUMBEL_SOURCE_DIR + "/docs/examples/mi-cd.sh " + cd + " " +
                           ZUMBEL_BUILD_DIR + "/demo-cd > " + (work / "log") + " 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << read_file(work / "log");

  write_file(c / "Zumbel.CFG", options_file(0));  // back to the catalog after the run
  write_file(work / "s.script",
             "wait 300\nkey alt+f1\nscreenshot " + (work / "list.png") +
                 "\nkey alt+v\nscreenshot " + (work / "picture.png") +
                 "\nkey space\n"
                 "key alt+i\nwait 200\ntype C:\\JUEGOS\\DADOS\nkey esc\nkey alt+a\nwait 300\n"
                 "key alt+e\nkey enter\nwait 300\nkey alt+s\n");
  e2e::Run r = e2e::run_zumbel(
      {"--headless", "--cd", cd, "--drive", "C=" + c.path(), "--script", work / "s.script", "-0"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Cargando estructura de sonidos.        -->  Ok!"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Tirada: "), std::string::npos) << "the program ran\n" << r.out;
  EXPECT_TRUE(fs::exists(c / "JUEGOS/DADOS/DADOS")) << "installed with XCOPY";

  e2e::Screenshot list, picture;
  ASSERT_TRUE(e2e::read_screenshot(work / "list.png", list));
  ASSERT_TRUE(e2e::read_screenshot(work / "picture.png", picture));
  EXPECT_NE(picture.index, list.index);
  // The picture's white die in the middle, its navy around it.
  auto rgb = [&](const e2e::Screenshot& s, int x, int y) {
    const auto& p = s.palette[s.index[static_cast<size_t>(y) * 640 + x]];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  EXPECT_EQ(rgb(picture, 250, 200), 0xFFFFFF);
  EXPECT_EQ(rgb(picture, 20, 20) & 0xFFFF00, 0x000000);
}

}  // namespace
