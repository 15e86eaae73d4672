// The demo CD as an ISO 9660 image (--cd FILE.iso) against the demo CD's directory: the same
// walk (the catalog, a picture, the sounds, a program run, three installs, a DOS program handed
// to its runner) gives the same screens, captures, console and installed files; and a file that
// is no image is refused in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "../unit/cd_files_fixture.h"
#include "../unit/iso_fixture.h"
#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

// Every file below dir (its path from dir) with its bytes.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? read_file(e.path()) : "/";
  return out;
}

// Whether two screenshots agree on what the program draws over its background: the list's rows
// and the comment panel. After a child program the background is drawn again at random.
bool same_foreground(const std::string& a_png, const std::string& b_png) {
  e2e::Screenshot a, b;
  if (!e2e::read_screenshot(a_png, a) || !e2e::read_screenshot(b_png, b)) return false;
  auto same = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (a.at(x, y) != b.at(x, y)) return false;
    return true;
  };
  for (int k = 0; k < 10; ++k)
    if (!same(16, 238 + 23 * k, 195, 252 + 23 * k)) return false;
  return same(397, 142, 623, 409);
}

class CdImage : public ::testing::Test {
 protected:
  TempDir work, runtime;
  void SetUp() override {
    if (!have_genisoimage()) GTEST_SKIP() << "no genisoimage";
    // The copies for child programs go here, to be seen gone afterwards.
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

  // The walk, with its screenshots, captures, C: drive and runner's record under work/name.
  e2e::Run walk(const std::string& cd, const std::string& name) {
    const std::string d = work / name;
    fs::create_directories(d + "/C");
    write_file(d + "/C/Zumbel.CFG", options_file(0));
    // The DOS runner keeps the program it is handed and where it ran.
    write_file(d + "/runner", "#!/bin/sh\ncat \"$1\" > '" + d +
                                  "/hola.com'\nbasename \"$(pwd)\" >> '" + d + "/where'\n");
    ::chmod((d + "/runner").c_str(), 0755);
    auto shot = [&](const char* what) { return "screenshot " + d + "/" + what + ".png\n"; };
    std::string script =
        shot("list") +
        // Ajedrez, row 3 of the first category: its comment, then its picture.
        "key alt+f3\n" + shot("comment") + "key alt+v\n" + shot("picture") + "key space\n" +
        // The utilities: Calendario run (it asks a month, Enter for this one, and a key at its
        // end), then installed with XCOPY, Conversor with ARJ, the clock with its own installer.
        "key right\nkey right\nkey alt+1\nkey alt+f1\nkey alt+e\nkey enter\nkey enter\nkey "
        "space\n" +
        shot("ran") +
        "key alt+f1\nkey alt+i\ntype C:\\UTIL\\CALENDA\nkey esc\nkey alt+a\n"
        "key alt+f4\nkey alt+i\ntype C:\\UTIL\\CONVERSO\nkey esc\nkey alt+a\n"
        "key alt+f3\nkey alt+i\nkey alt+a\nkey space\n";  // the installer waits for a key
    // The Demos, category 11: HOLA.COM to the DOS runner.
    for (int i = 0; i < 8; ++i) script += "key right\n";
    script += "key alt+1\nkey alt+f1\nkey alt+e\nkey enter\n" + shot("dos") + "key alt+s\n";
    write_file(d + "/s.script", script);
    return e2e::run_zumbel(
        {"--headless", "--cd", cd, "--drive", "C=" + d + "/C", "--script", d + "/s.script",
         "--audio-out", d + "/cap", "--dos-runner", d + "/runner", "-1"},
        work.path());
  }
};

TEST_F(CdImage, TheSameWalkOnAnImageAsOnTheDirectory) {
  e2e::Run dir = walk(kDemo, "dir");
  ASSERT_EQ(dir.status, 0) << dir.err;
  ASSERT_TRUE(fs::exists(work / "dir/dos.png")) << dir.out;
  // Rock Ridge and Joliet together, and the bare ISO 9660 names of a plain image.
  for (const char* opts : {"-R -J", ""}) {
    const std::string name = std::string("iso") + (*opts ? "rj" : "plain");
    ASSERT_TRUE(make_iso(kDemo, work / (name + ".iso"), opts));
    e2e::Run img = walk(work / (name + ".iso"), name);
    ASSERT_EQ(img.status, 0) << opts << img.err;
    EXPECT_EQ(img.err, dir.err) << opts;
    EXPECT_EQ(img.out, dir.out) << opts;
    for (const char* shot : {"list", "comment", "picture"}) {
      const std::string png = "/" + std::string(shot) + ".png";
      EXPECT_TRUE(read_file(work / name + png) == read_file(work / "dir" + png)) << opts << png;
    }
    for (const char* shot : {"ran", "dos"}) {
      const std::string png = "/" + std::string(shot) + ".png";
      EXPECT_TRUE(same_foreground(work / name + png, work / "dir" + png)) << opts << png;
    }
    EXPECT_TRUE(tree(work / name + "/cap") == tree(work / "dir/cap")) << opts;
    EXPECT_TRUE(tree(work / name + "/C") == tree(work / "dir/C")) << opts;
    EXPECT_TRUE(read_file(work / name + "/hola.com") == read_file(kDemo + "/DEMOS/HOLA/HOLA.COM"))
        << opts;
    EXPECT_EQ(read_file(work / name + "/where"), "HOLA\n") << "in the copy of its directory";
    EXPECT_TRUE(fs::is_empty(runtime.path())) << opts << ": the copies are gone";
  }
  // The walk did what it says: sounds, a picture on its own screen, the installed files.
  EXPECT_GE(tree(work / "dir/cap").size(), 10u);
  EXPECT_TRUE(read_file(work / "dir/picture.png") != read_file(work / "dir/comment.png"));
  EXPECT_TRUE(read_file(work / "dir/comment.png") != read_file(work / "dir/list.png"));
  for (const char* f : {"UTIL/CALENDA/AYUDA/CALENDA.TXT", "UTIL/CONVERSO/CONVERSO", "RELOJ/RELOJ"})
    EXPECT_TRUE(fs::exists(work / "dir/C" + "/" + f)) << f << dir.out;
  EXPECT_NE(dir.out.find("EJECUTANDO PROGRAMA: [E:\\UTILES\\CALENDA\\CALENDA.*]"),
            std::string::npos);
}

TEST_F(CdImage, AFileThatIsNoImageIsRefusedInOneLine) {
  ASSERT_TRUE(make_iso(kDemo, work / "demo.iso", "-R -J"));
  write_file(work / "texto.iso", std::string(50000, 'x'));
  fs::copy_file(work / "demo.iso", work / "cut.iso");
  fs::resize_file(work / "cut.iso", 30000);  // before the volume descriptors
  for (const char* f : {"texto.iso", "cut.iso"}) {
    e2e::Run r = e2e::run_zumbel({"--headless", "--cd", work / f, "--script", "/dev/null"});
    EXPECT_EQ(r.status, 2) << f;
    EXPECT_EQ(r.err, "zumbel: the CD " + (work / f) +
                         " is not an ISO 9660 image: no ISO 9660 volume in it (--cd names the "
                         "directory that holds the CD's files, or an image of the CD)\n")
        << f;
    EXPECT_EQ(r.out, "") << f;
  }
}

}  // namespace
