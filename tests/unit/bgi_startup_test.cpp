// Entering and leaving the graphics mode: the user driver's detection, the registration of the
// built-in images, the error codes and their texts.
#include <cstring>
#include <string>

#include "bgi_fixture.h"

namespace {

using testing_support::BgiTest;
using testing_support::Machine;
using testing_support::TempDir;

// A detection routine answers with a mode number or a negative error code. 3 is a number that
// initgraph turns down as grInvalidMode.
int detect_mode_3() { return 3; }
int detect_nothing() { return grError; }

// Leaves initgraph to each test. cd_ and c_ have to stand before machine_, because members are
// built in the order they are declared and machine_ takes their paths.
class BgiStartup : public ::testing::Test {
 protected:
  TempDir cd_, c_;
  Machine machine_{cd_.path(), c_.path()};
};

TEST_F(BgiStartup, TheSuperVgaStartUpGivesMode2At640x480x256) {
  installuserdriver("Svga256", testing_support::detect_mode_2);
  registerfarbgidriver(Svga256_driver_image);
  ASSERT_GE(registerfarbgifont(small_font_image), 0);
  pc::vga_framebuffer()[1000] = 77;  // left over from before
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(mode, 2);
  EXPECT_GT(driver, 0);
  EXPECT_EQ(pc::vga_mode(), pc::kModeSvga640x480x256);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(pc::vga_framebuffer()[1000], 0) << "initgraph clears the screen";
  closegraph();
  EXPECT_EQ(pc::vga_mode(), pc::kModeText80x25);
}

TEST_F(BgiStartup, AForeignFontImageIsRefused) {
  const unsigned char foreign[] = "PK\x08\x08 some font";
  // A refusal comes back as a negative code that grapherrormsg takes as it is. It does not block
  // the real image, which registers afterwards and returns its font number.
  int r = registerfarbgifont(foreign);
  EXPECT_LT(r, 0);
  EXPECT_STREQ(grapherrormsg(r), "Invalid font file");
  EXPECT_EQ(registerfarbgifont(small_font_image), SMALL_FONT);
}

TEST_F(BgiStartup, ModeFailuresLeaveTextModeAndReportTheirCode) {
  struct Case {
    detect_routine detect;
    int code;
  } cases[] = {{detect_mode_3, grInvalidMode}, {detect_nothing, grNotDetected}};
  for (const Case& c : cases) {
    // Installing the same name again replaces its detection routine, so the second round ends in
    // grNotDetected and not in grInvalidMode again.
    installuserdriver("Svga256", c.detect);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    // The code also replaces the DETECT request in driver, so a caller can see the failure without
    // graphresult.
    EXPECT_EQ(driver, c.code);
    EXPECT_EQ(graphresult(), c.code);
    EXPECT_EQ(graphresult(), grOk) << "reading the result clears it";
    EXPECT_EQ(pc::vga_mode(), pc::kModeText80x25);
  }
  installuserdriver("Svga256", testing_support::detect_mode_2);
}

TEST_F(BgiStartup, AnotherUserDriverWouldBeAFileThatIsNotThere) {
  // This name has neither a detection routine nor a registered image. initgraph gets its number
  // instead of DETECT and so ends in grFileNotFound, with the name in capitals in the text.
  int other = installuserdriver("Other", nullptr);
  EXPECT_EQ(installuserdriver("OTHER", nullptr), other) << "names are found without regard to case";
  int mode = 0;
  initgraph(&other, &mode, "");
  EXPECT_EQ(graphresult(), grFileNotFound);
  EXPECT_STREQ(grapherrormsg(grFileNotFound), "Device driver file not found (OTHER.BGI)");
}

TEST(BgiErrorTexts, EachCodeHasItsText) {
  EXPECT_STREQ(grapherrormsg(grOk), "No error");
  EXPECT_STREQ(grapherrormsg(grNotDetected), "Graphics hardware not detected");
  EXPECT_STREQ(grapherrormsg(grInvalidMode), "Invalid graphics mode for selected driver");
  EXPECT_STREQ(grapherrormsg(grNoLoadMem), "Not enough memory to load driver");
  EXPECT_STREQ(grapherrormsg(-99), "Graphics error #-99");
}

TEST_F(BgiTest, ClosedGraphicsDrawNothing) {
  closegraph();
  // The screen is zeroed by hand after closegraph, so a nonzero pixel below could only come from
  // bar or putpixel.
  std::memset(pc::vga_framebuffer(), 0, 640 * 480);
  setfillstyle(SOLID_FILL, 9);
  bar(0, 0, 10, 10);
  putpixel(20, 20, 9);
  EXPECT_EQ(px(5, 5), 0);
  EXPECT_EQ(px(20, 20), 0);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");  // TearDown closes again
}

TEST_F(BgiTest, RestoreCrtModeKeepsTheStateForSetGraphMode) {
  // 33 differs from the default 255, so getcolor below tells whether the colour was reset.
  // setgraphmode itself works without another initgraph.
  setcolor(33);
  restorecrtmode();
  EXPECT_EQ(pc::vga_mode(), pc::kModeText80x25);
  setgraphmode(2);
  EXPECT_EQ(pc::vga_mode(), pc::kModeSvga640x480x256);
  EXPECT_EQ(getcolor(), 255) << "a new graphics mode starts from the defaults";
}

}  // namespace
