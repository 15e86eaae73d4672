// Drawing buttons: the rest look of rectangular and circular buttons, the pressed look with its
// moved face, and the marks.
#include <gtest/gtest.h>

#include "platform/dos/alloc.h"
#include "ui_machine.h"
#include "video/SUPERVGA.h"

using namespace testing_support;

namespace {

// Each test starts on a fresh UiMachine in graphics mode with the whole screen filled with colour
// 7, so reading 7 back at a point means nothing was painted there.
class Drawing : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  void SetUp() override {
    m = std::make_unique<UiMachine>();
    graphics_on();
    fondo(7);
  }
  // Make_Boton takes rows before columns: top 100, left 100, bottom 140, right 160. Swapping the
  // pairs would turn the 60 by 40 button on its side. Then come the face, lit and shaded colours
  // (253, 255, 254), the bevel width ab and the style pb.
  static Make_Boton rect(uint8_t ab, uint8_t pb) {
    return Make_Boton{100, 100, 140, 160, 253, 255, 254, ab, pb, 0, 0};  // (100,100)-(160,140)
  }
};

TEST_F(Drawing, RectangularBevelsByWidthAndStyle) {
  // Sample points: the middle of each edge, stepping inwards.
  struct Case {
    uint8_t ab, pb;
    int x, y;
    uint8_t want;
    const char* what;
  } cases[] = {
      {2, 1, 100, 120, 240, "outline over the left strip"},
      {2, 1, 101, 120, 255, "left strip lit"},
      {2, 1, 102, 120, 255, "left strip, its inner pixel"},
      {2, 1, 103, 120, 253, "face"},
      {2, 1, 159, 120, 254, "right strip shaded"},
      {2, 1, 130, 101, 255, "top strip lit"},
      {2, 1, 130, 139, 254, "bottom strip shaded"},
      {2, 1, 160, 140, 240, "outline corner"},
      {2, 2, 101, 120, 254, "style 2: left strip shaded"},
      {2, 2, 159, 120, 255, "style 2: right strip lit"},
      {2, 2, 130, 101, 255, "style 2: top strip lit"},
      {2, 2, 130, 139, 254, "style 2: bottom strip shaded"},
      {1, 1, 100, 120, 255, "width 1: no outline, strip to the edge"},
      {1, 1, 101, 120, 255, "width 1: strip"},
      {1, 1, 102, 120, 253, "width 1: face"},
      {1, 1, 160, 120, 254, "width 1: right edge shaded"},
      {0, 1, 100, 120, 255, "width 0: a line in the lit colour"},
      {0, 1, 160, 120, 254, "width 0: a line in the shaded colour"},
      {0, 1, 101, 120, 253, "width 0: face inset by 1"},
      {0, 1, 159, 139, 253, "width 0: face to one pixel from the edge"},
  };
  // The background is refilled before each case, so a pixel left by an earlier button cannot
  // satisfy a later one. With ab 2 the outline takes column 100, the strip 101 and 102, and the
  // face starts at 103; with ab 1 there is no outline, the strip takes 100 and 101, and the face
  // starts at 102.
  for (const auto& k : cases) {
    fondo(7);
    Imprime_Boton(1, rect(k.ab, k.pb));
    EXPECT_EQ(px(k.x, k.y), k.want) << k.what;
  }
  fondo(7);
  Imprime_Boton(1, rect(0, 1));
  EXPECT_EQ(px(99, 120), 7) << "nothing outside the rectangle";
  EXPECT_EQ(px(161, 120), 7);
}

TEST_F(Drawing, FaceLeftAloneWithoutFill) {
  // A first argument of 0 draws the bevel but skips the face, so the middle keeps the background
  // while the left strip is lit.
  Imprime_Boton(0, rect(2, 1));
  EXPECT_EQ(px(130, 120), 7);
  EXPECT_EQ(px(101, 120), 255);
}

TEST_F(Drawing, CircularRingHalvesByStyle) {
  // Centre (300, 300), radius 20, ring 2 deep; lit from 120 to 300 degrees with style > 0, from
  // 60 to 240 otherwise.
  struct Case {
    uint8_t pb;
    uint8_t top, bottom, left, right;
  } cases[] = {{1, 254, 255, 255, 254}, {0, 255, 254, 255, 254}};
  // The samples sit at 90, 270, 180 and 0 degrees. 180 lies in both lit arcs and 0 in neither, so
  // left and right stay the same; 90 is lit only in the arc from 60 to 240 and 270 only in the one
  // from 120 to 300, so top and bottom swap with the style.
  for (const auto& k : cases) {
    fondo(7);
    // For a circle the first two fields are the centre, the -1 stands where a rectangle has its
    // bottom row, and 20 is the radius.
    Imprime_Boton(1, Make_Boton{300, 300, -1, 20, 253, 255, 254, 2, k.pb, 0, 0});
    EXPECT_EQ(px(300, 281), k.top) << int(k.pb);
    EXPECT_EQ(px(300, 319), k.bottom) << int(k.pb);
    EXPECT_EQ(px(281, 300), k.left) << int(k.pb);
    EXPECT_EQ(px(319, 300), k.right) << int(k.pb);
    EXPECT_EQ(px(280, 300), 240) << "outline";
    EXPECT_EQ(px(300, 300), 253) << "face";
    EXPECT_EQ(px(310, 300), 253);
    EXPECT_EQ(px(278, 300), 7);
  }
  fondo(7);
  Imprime_Boton(1, Make_Boton{300, 300, -1, 20, 253, 255, 254, 1, 1, 0, 0});
  EXPECT_EQ(px(280, 300), 255) << "width 1: no outline";
}

TEST_F(Drawing, PressedFaceMovesAndComesBack) {
  struct Case {
    uint8_t pb;
    int moved_x, moved_y;
  } cases[] = {{1, 106, 106}, {2, 101, 106}};  // Ab 3: face at 104,104 at rest
  for (const auto& k : cases) {
    fondo(7);
    Make_Boton b{100, 100, 140, 160, 253, 255, 254, 3, k.pb, 0, 0};
    Imprime_Boton(1, b);
    // Colour 17 appears nowhere else on the button, so finding it again shows that the saved face
    // itself was moved, not redrawn. From 104,104 style 1 carries it by +2,+2 and style 2 by
    // -3,+2.
    putpixel(104, 104, 17);  // the face's top-left pixel
    True_Push = 1;
    Push = 1;
    Imprime_Boton_i(b);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(px(k.moved_x, k.moved_y), 17) << int(k.pb);
    // The lit strip beside the face's old place, now in the shaded colour.
    EXPECT_EQ(px(k.pb == 2 ? 158 : 101, 120), 254) << int(k.pb);
    // Deprime_Image needs the face that Imprime_Boton_i saved in arrow; it puts it back at its old
    // place and leaves arrow null.
    Deprime_Image(b);
    EXPECT_EQ(arrow, nullptr);
    EXPECT_EQ(px(104, 104), 17);
    // Push is a global, so it is cleared here before the next case draws its button at rest.
    Push = 0;
  }
}

TEST_F(Drawing, PressedWithoutSavedFaceSwapsTheBevel) {
  struct Case {
    uint8_t true_push;
    int fail;
  } cases[] = {{0, 0}, {1, 1}};  // pressed look off; no memory for the face
  for (const auto& k : cases) {
    fondo(7);
    Make_Boton b = rect(2, 1);
    Imprime_Boton(1, b);
    True_Push = k.true_push;
    Push = 1;
    // Failure is armed after the button is drawn and ended right after the pressed look, so it
    // touches only the memory for the face.
    if (k.fail) pc::alloc_fail_after(0);
    Imprime_Boton_i(b);
    pc::alloc_fail_after(0, 0);
    EXPECT_EQ(arrow, nullptr);
    // When the face cannot be saved, Imprime_Boton_i clears Push itself; with True_Push at 0 it
    // leaves Push at 1.
    EXPECT_EQ(Push, k.true_push ? 0 : 1);
    EXPECT_EQ(px(101, 120), 254) << "left strip shaded";
    EXPECT_EQ(px(159, 120), 255) << "right strip lit";
    EXPECT_EQ(px(130, 120), 253) << "face stays";
    EXPECT_EQ(px(100, 120), 240);
  }
}

TEST_F(Drawing, MarksAndTheirRemoval) {
  ASSERT_EQ(Fichero_cd_img(0), 1);
  Imprime_Secuencia(1);
  Imprime_Secuencia(2);
  // Main screen button 1: (508, 8)-(562, 62), bevel 3, style 1.
  putpixel(530, 30, 9);  // something on its face
  // A colour of 0 or more paints the bevel strips with it. With bevel 3 the left strip is 509 to
  // 511, inside the outline at 508.
  Imprime_Bordes(1, 1, 251);
  for (auto [x, y] : {std::pair{509, 30}, {511, 30}, {560, 30}, {530, 9}, {530, 60}})
    EXPECT_EQ(px(x, y), 251) << x << "," << y;
  EXPECT_EQ(px(508, 30), 240);
  EXPECT_EQ(px(530, 30), 9) << "face untouched";
  // A negative colour brings back the lit and shaded strips without repainting the face, which is
  // why the 9 put there must survive.
  Imprime_Bordes(1, 1, -1);
  EXPECT_EQ(px(509, 30), 255);
  EXPECT_EQ(px(560, 30), 254);
  EXPECT_EQ(px(530, 30), 9);

  // Options check box 4 of sequence 2: (396, 149)-(411, 165), bevel 1, style 2, no outline.
  Imprime_Bordes(2, 4, 248);
  EXPECT_EQ(px(396, 157), 248);
  EXPECT_EQ(px(397, 157), 248);
  EXPECT_EQ(px(411, 157), 248);
  EXPECT_EQ(px(403, 157), 253);
  // Negative values other than -1 remove the mark too. In style 2 the left strip returns to shaded
  // and the right one to lit.
  Imprime_Bordes(2, 4, -5);
  EXPECT_EQ(px(396, 157), 254);
  EXPECT_EQ(px(411, 157), 255);
}

TEST_F(Drawing, MarksOfButtonsOutsideTheSequenceDrawNothing) {
  ASSERT_EQ(Fichero_cd_img(0), 1);
  // Comparing the whole 640 by 480 screen catches a stray mark wherever it might land.
  const std::vector<uint8_t> before(pc::vga_framebuffer(), pc::vga_framebuffer() + 640 * 480);
  Imprime_Bordes(1, 0, 251);
  Imprime_Bordes(1, 25, 251);
  Imprime_Bordes(3, 3, 251);
  Imprime_Bordes(5, 1, 251);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::vga_framebuffer()));
}

TEST_F(Drawing, CircularMark) {
  // The mark of a circular button: Ab circles in the colour, then the outline.
  Make_Boton* set = static_cast<Make_Boton*>(farmalloc(sizeof(Make_Boton)));
  int16_t* counts = static_cast<int16_t*>(farmalloc(sizeof(int16_t)));
  set[0] = Make_Boton{300, 300, -1, 20, 253, 255, 254, 3, 1, 0, 0};
  counts[0] = 1;
  // The test puts its own one-button set in place of the loaded one: the globals must agree with
  // each other before Imprime_Secuencia, with Secuencias at 0 for a single sequence.
  Botones = set;
  n_Botones_Secuencia = counts;
  Secuencias = 0;
  memoria_asignada = 1;
  Imprime_Secuencia(1);
  Imprime_Bordes(1, 1, 251);
  EXPECT_EQ(px(281, 300), 251);
  EXPECT_EQ(px(300, 318), 251);
  EXPECT_EQ(px(280, 300), 240);
  EXPECT_EQ(px(300, 300), 253);
  Imprime_Bordes(1, 1, -1);
  EXPECT_EQ(px(281, 300), 255);
  EXPECT_EQ(px(319, 300), 254);
}

}  // namespace
