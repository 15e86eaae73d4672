// The picture viewer as a user meets it: "Ver Imagen" on a program's picture of 16 or 256
// colours, the main screen back exactly as it was, the pictures it does not show, and the
// icon-16 picture of the demo CD with its music.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

class Viewing : public ::testing::Test {
 protected:
  TempDir cd, c, work;
  void SetUp() override {
    e2e::make_cd_tree(cd.path());
    CD_FILE r = record("CON DIBUJO");
    r.Typo.T_Dibujo = 1;
    std::strcpy(r.N_Img, "PIC");
    write_file(cd / "DATOS/CD_D01.dat", catalog({r}));
  }
  void picture(const std::string& bytes) { write_file(cd / "imagenes/PIC.pcx", bytes); }
  // A 640 x height picture of 16 colours by netpbm's ppmtopcx: band b of 40 columns in colour
  // (16 b, 255 - 16 b, 8 b); "" without netpbm.
  std::string netpbm(int height) {
    std::string ppm = "P6\n640 " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 640; ++x) {
        const int b = x / 40;
        ppm += static_cast<char>(16 * b);
        ppm += static_cast<char>(255 - 16 * b);
        ppm += static_cast<char>(8 * b);
      }
    write_file(work / "in.ppm", ppm);
    if (std::system(("ppmtopcx " + (work / "in.ppm") + " > " + (work / "p.pcx") + " 2>/dev/null")
                        .c_str()) != 0)
      return "";
    return read_file(work / "p.pcx");
  }
  e2e::Run view(const std::string& after_view = "key space\n",
                const std::vector<std::string>& extra = {}) {
    write_file(work / "s.script", "key alt+f1\nscreenshot " + (work / "before.png") +
                                      "\nkey alt+v\nscreenshot " + (work / "view.png") + "\n" +
                                      after_view + "screenshot " + (work / "after.png") +
                                      "\nkey alt+s\n");
    std::vector<std::string> args = {"--headless",    "--cd",     cd.path(),         "--drive",
                                     "C=" + c.path(), "--script", work / "s.script", "-1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::run_zumbel(args);
  }
  e2e::Screenshot shot(const std::string& name) {
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(work / name, s)) << name;
    return s;
  }
};

TEST_F(Viewing, SixteenColourPicturesFullScreenAndTheMainScreenBackExactly) {
  for (int height : {480, 400}) {
    const std::string pcx = netpbm(height);
    if (pcx.empty()) GTEST_SKIP() << "no ppmtopcx (netpbm)";
    picture(pcx);
    e2e::Run r = view();
    ASSERT_EQ(r.status, 0) << r.err;
    e2e::Screenshot before = shot("before.png"), v = shot("view.png"), after = shot("after.png");
    ASSERT_EQ(v.height, 480);
    // Every band in its colour down to the last row of the picture, black below it.
    for (int b = 0; b < 16; ++b)
      for (int y : {0, height / 2, height - 1}) {
        const auto& rgb = v.palette[v.at(40 * b + 20, y)];
        const int want[3] = {16 * b, 255 - 16 * b, 8 * b};
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(rgb[static_cast<size_t>(k)], want[k], 4)
              << height << " rows, band " << b << ", row " << y;
      }
    for (int y = height; y < 480; ++y) ASSERT_EQ(v.at(300, y), 0) << y;
    // Shown through the card's attribute mapping: only its 16 registers appear.
    for (int x = 0; x < 640; x += 9) {
      const int reg = v.at(x, height / 3);
      EXPECT_TRUE(reg <= 5 || reg == 20 || reg == 7 || (reg >= 56 && reg <= 63)) << reg;
    }
    EXPECT_EQ(after.index, before.index) << height;
    EXPECT_EQ(after.palette, before.palette) << height;
  }
}

TEST_F(Viewing, TwoHundredFiftySixColourPicturesWithTheirWholePalette) {
  picture(e2e::pcx(250));  // a colour of the interface's own range: the picture's, while shown
  e2e::Run r = view();
  ASSERT_EQ(r.status, 0) << r.err;
  e2e::Screenshot before = shot("before.png"), v = shot("view.png"), after = shot("after.png");
  EXPECT_EQ(v.at(0, 0), 250);
  EXPECT_EQ(v.at(639, 479), 250);
  // Palette entry i of the file is (i, 255 - i, i / 2), eight bits in six.
  const auto& rgb = v.palette[250];
  EXPECT_NEAR(rgb[0], 250, 4);
  EXPECT_NEAR(rgb[1], 5, 4);
  EXPECT_NEAR(rgb[2], 125, 4);
  EXPECT_EQ(after.index, before.index);
  EXPECT_EQ(after.palette, before.palette);
}

TEST_F(Viewing, PicturesItDoesNotShow) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no picture file
    std::vector<std::string> extra;
    bool linked_out = false;  // the picture lies outside the CD, a link to it in its place
  } cases[] = {
      {"320 x 200 x 256", e2e::pcx(30, 320, 200), {}},
      {"800 x 600", e2e::pcx(30, 800, 600), {}},
      {"a header cut short", std::string("\x0A\x05\x01\x08", 4), {}},
      {"no picture file", "", {}},
      {"no extended memory", e2e::pcx(30), {"--xms-kb", "0"}},
      {"a link to a picture outside the CD", e2e::pcx(30), {}, true},
  };
  TempDir outside;
  for (const Case& k : cases) {
    fs::remove(cd / "imagenes/PIC.pcx");
    if (k.linked_out) {
      write_file(outside / "PIC.pcx", k.bytes);
      fs::create_symlink(outside / "PIC.pcx", cd / "imagenes/PIC.pcx");
    } else if (!k.bytes.empty()) {
      picture(k.bytes);
    }
    // Nothing waits for a key: the key after it is the main screen's.
    e2e::Run r = view("", k.extra);
    ASSERT_EQ(r.status, 0) << k.what << r.err;
    e2e::Screenshot before = shot("before.png"), v = shot("view.png");
    EXPECT_EQ(v.index, before.index) << k.what;
    EXPECT_EQ(v.palette, before.palette) << k.what;
  }
}

TEST_F(Viewing, A640x400PictureOf256ColoursEndsWithTheLoadersText) {
  picture(e2e::pcx(30, 640, 400));
  e2e::Run r = view();
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("El fichero especificado no es un dibujo de 640 x 480 en 256 colores"),
            std::string::npos)
      << r.out;
}

// --- The icon-16 picture of the demo CD and its music --------------------------------------

class IconSixteen : public ::testing::Test {
 protected:
  TempDir c, work;
  // The sixteenth icon (one to the left of the first) opened, with dialog lines while the music
  // plays, then the rest.
  e2e::Run open(const std::string& during, const std::string& then) {
    // The pointer where the click will be, so that it sits in the same place in every shot.
    write_file(work / "s.script", "move 300 300\nkey left\nscreenshot " + (work / "main.png") +
                                      "\n" + during + "key alt+1\nscreenshot " + (work / "a.png") +
                                      "\n" + then + "screenshot " + (work / "b.png") +
                                      "\nkey alt+s\n");
    return e2e::run_zumbel({"--headless", "--drive", "C=" + c.path(), "--script", work / "s.script",
                            "--audio-out", work / "cap", "-1", "-NO_SND"},
                           kDemo);
  }
  // The music's samples as the captures hold them (the last playback), and the whole of it.
  size_t heard() {
    size_t n = 0;
    for (int i = 1;; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "/%04d.wav", i);
      std::string f = read_file(work / "cap" + name);
      if (f.size() < 44) break;
      n = f.size() - 44;
    }
    return n;
  }
  static size_t music() {
    std::string f = read_file(kDemo + "/ZUMBEL.cr2");
    return f.size() - 44;
  }
  e2e::Screenshot shot(const std::string& name) {
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(work / name, s)) << name;
    return s;
  }
};

TEST_F(IconSixteen, TheMusicPlaysToItsEndWithSoundOffAndAKeyThenCloses) {
  e2e::Run r = open("", "key space\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(heard(), music() * 9 / 10) << "the whole music, though the effects are off";
  e2e::Screenshot main = shot("main.png"), a = shot("a.png");
  EXPECT_NE(a.index, main.index) << "the picture, after the music";
}

TEST_F(IconSixteen, AClickStopsTheMusicAndThePictureStaysUntilAKey) {
  e2e::Run r = open("during-sound click 300 300\n", "key space\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(heard(), music() / 4);
  EXPECT_GT(heard(), 0u);
  e2e::Screenshot main = shot("main.png"), a = shot("a.png"), b = shot("b.png");
  EXPECT_NE(a.index, main.index) << "still the picture";
  EXPECT_EQ(b.index, main.index) << "the key closed it";
  EXPECT_EQ(b.palette, main.palette);
}

TEST_F(IconSixteen, AKeyStopsTheMusicAndClosesThePicture) {
  e2e::Run r = open("during-sound key space\n", "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(heard(), music() / 4);
  e2e::Screenshot main = shot("main.png"), a = shot("a.png");
  EXPECT_EQ(a.index, main.index) << "the main screen at once";
  EXPECT_EQ(a.palette, main.palette);
}

// Without its music the icon-16 picture still shows and waits for its key, in silence; without
// the picture, or without extended memory, the command does nothing and no key is waited for.
TEST(IconSixteenMissing, WithoutItsMusicOrPictureOrExtendedMemory) {
  struct Case {
    const char* what;
    const char* removed;  // from the CD
    std::vector<std::string> extra;
    bool shown;
  } cases[] = {
      {"no music", "ZUMBEL.cr2", {}, true},
      {"no picture", "zumbel.cr1", {}, false},
      {"no extended memory", nullptr, {"--xms-kb", "0"}, false},
  };
  for (const Case& k : cases) {
    TempDir cd, c, work;
    fs::copy(kDemo, cd.path(), fs::copy_options::recursive);
    if (k.removed) fs::remove(cd / k.removed);
    write_file(work / "s.script", "key left\nscreenshot " + (work / "main.png") +
                                      "\nkey alt+1\nscreenshot " + (work / "a.png") +
                                      "\nkey space\nscreenshot " + (work / "b.png") +
                                      "\nkey alt+s\n");
    std::vector<std::string> args = {"--headless",    "--cd",     cd.path(),         "--drive",
                                     "C=" + c.path(), "--script", work / "s.script", "--audio-out",
                                     work / "cap",    "-1",       "-NO_SND"};
    args.insert(args.end(), k.extra.begin(), k.extra.end());
    e2e::Run r = e2e::run_zumbel(args);
    ASSERT_EQ(r.status, 0) << k.what << "\n" << r.out << r.err;
    EXPECT_FALSE(fs::exists(work / "cap/0001.wav")) << k.what << ": nothing heard";
    e2e::Screenshot main, a, b;
    ASSERT_TRUE(e2e::read_screenshot(work / "main.png", main)) << k.what;
    ASSERT_TRUE(e2e::read_screenshot(work / "a.png", a)) << k.what;
    ASSERT_TRUE(e2e::read_screenshot(work / "b.png", b)) << k.what;
    if (k.shown) {
      EXPECT_NE(a.index, main.index) << k.what << ": the picture, waiting for its key";
      EXPECT_EQ(b.index, main.index) << k.what << ": the key closed it";
      EXPECT_EQ(b.palette, main.palette) << k.what;
    } else {
      EXPECT_EQ(a.index, main.index) << k.what << ": nothing opened";
      EXPECT_EQ(a.palette, main.palette) << k.what;
    }
  }
}

}  // namespace
