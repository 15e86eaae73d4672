// The screen layouts: what each id draws, and where.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui_machine.h"
#include "video/SUPERVGA.h"

using namespace testing_support;

namespace {

struct Rect {
  int l, t, r, b;
  // All four edges are inclusive: l = 390, r = 505 covers 116 columns.
  bool has(int x, int y) const { return x >= l && x <= r && y >= t && y <= b; }
};

class Layouts : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  // Each test gets its own machine in graphics mode with the screen painted in colour 7, the value
  // the probes below expect wherever a layout leaves the background showing.
  void SetUp() override {
    m = std::make_unique<UiMachine>();
    graphics_on();
    fondo(7);
  }
  // Copies the framebuffer, one byte per pixel and row by row, so later drawing does not alter a
  // picture already taken; pixel (x, y) is at y * 640 + x.
  static std::vector<uint8_t> screen() {
    return {pc::vga_framebuffer(), pc::vga_framebuffer() + 640 * 480};
  }
  // Pixels that differ from `before`, as a bounding box; false when none.
  static bool changed(const std::vector<uint8_t>& before, Rect& box) {
    // The box starts inside out, so the first differing pixel replaces all four edges: a lone one
    // at (10, 20) gives {10, 20, 10, 20}. With no difference r stays -1, which the return value
    // tests.
    box = {640, 480, -1, -1};
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (px(x, y) != before[y * 640 + x]) {
          box.l = std::min(box.l, x);
          box.t = std::min(box.t, y);
          box.r = std::max(box.r, x);
          box.b = std::max(box.b, y);
        }
    return box.r >= 0;
  }
  static int count(Rect r, uint8_t c) {
    int n = 0;
    for (int y = r.t; y <= r.b; ++y)
      for (int x = r.l; x <= r.r; ++x) n += px(x, y) == c;
    return n;
  }
};

TEST_F(Layouts, IdsWithoutALayoutDrawNothing) {
  const auto before = screen();
  // An id without a layout still returns 1, so the return value cannot tell it from a drawn one;
  // the screen comparison does. The screen is not repainted between ids, so a stray mark fails the
  // id that made it and those after it.
  for (int id : {3, 6, 7, 8, 9, 12, 15, 19, 22, 50, 107, 109, 110, 111, 117, 200, 255}) {
    EXPECT_EQ(Fichero_cd_img(static_cast<uint8_t>(id)), 1) << id;
    EXPECT_EQ(screen(), before) << id;
  }
}

TEST_F(Layouts, MainScreenFrames) {
  EXPECT_EQ(Fichero_cd_img(1), 1);
  struct Case {
    int x, y;
    uint8_t want;
    const char* what;
  } cases[] = {
      {100, 225, 56, "list panel outer frame: top lit"},
      {6, 300, 63, "list panel outer frame: left shaded"},
      {205, 300, 56, "list panel outer frame: right lit"},
      {9, 300, 56, "list panel inner frame: left, colours swapped"},
      {100, 228, 63, "list panel inner frame: top"},
      {100, 300, 7, "list panel inside: the background shows"},
      {390, 300, 63, "comment panel outer frame"},
      {500, 137, 7, "between the comment frames"},
      {393, 300, 56, "black panel's bevel"},
      {500, 300, 240, "the black comment panel"},
      {395, 140, 240, "its face from one pixel inside the bevel"},
  };
  for (const auto& k : cases) EXPECT_EQ(px(k.x, k.y), k.want) << k.what;
}

TEST_F(Layouts, MainScreenLabelsStandInsideTheirButtons) {
  // In this file the tests that call Imprime_Secuencia run id 0 first and stop if it does not
  // return 1.
  ASSERT_EQ(Fichero_cd_img(0), 1);
  Fichero_cd_img(1);
  Imprime_Secuencia(1);
  Fichero_cd_img(2);
  // The five rectangles do not overlap, so a text pixel counts for one button at most. The last is
  // the upright one whose text is also measured.
  const Rect buttons[] = {{390, 420, 505, 446},
                          {510, 420, 630, 446},
                          {390, 449, 505, 475},
                          {510, 449, 630, 475},
                          {360, 210, 385, 305}};
  int inside[5] = {};
  Rect ver{640, 480, -1, -1};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (px(x, y) != 0) continue;  // the dark text colour
      bool found = false;
      for (int i = 0; i < 5; ++i)
        if (buttons[i].has(x, y)) {
          ++inside[i];
          found = true;
          if (i == 4)
            ver = {std::min(ver.l, x), std::min(ver.t, y), std::max(ver.r, x), std::max(ver.b, y)};
        }
      // The fatal form ends the test at the first stray pixel instead of reporting thousands of
      // them.
      ASSERT_TRUE(found) << "text pixel outside every labelled button at " << x << "," << y;
    }
  // This count is what catches a missing label. Without text in button 4, ver keeps its starting
  // values and the shape test below would still hold, as -481 > -1923.
  for (int i = 0; i < 5; ++i) EXPECT_GT(inside[i], 20) << "label of button " << i;
  // "Ver Imagen" reads upwards: much taller than wide.
  EXPECT_GT(ver.b - ver.t, 3 * (ver.r - ver.l));
}

TEST_F(Layouts, MessageBoxes) {
  const Rect box{200, 212, 440, 267};
  std::vector<std::vector<uint8_t>> shown;
  for (int id : {108, 112, 113, 114, 115, 116}) {
    // Repainting before each id keeps the previous box out of the bounding box measured here.
    fondo(7);
    const auto before = screen();
    EXPECT_EQ(Fichero_cd_img(static_cast<uint8_t>(id)), 1);
    Rect c;
    ASSERT_TRUE(changed(before, c));
    EXPECT_TRUE(box.has(c.l, c.t) && box.has(c.r, c.b)) << id;
    EXPECT_EQ(px(200, 240), 240) << "outline";
    EXPECT_EQ(px(202, 240), 255) << "outer bevel lit";
    EXPECT_EQ(px(203, 240), 251) << "outer face";
    EXPECT_EQ(px(206, 240), 254) << "inner bevel, lit with the darker colour";
    EXPECT_EQ(px(208, 259), 253) << "inner face";
    EXPECT_GT(count({210, 222, 432, 236}, 240), 20) << "first line " << id;
    EXPECT_GT(count({210, 242, 432, 259}, 240), 20) << "second line " << id;
    shown.push_back(screen());
  }
  // Each box is compared with its predecessor in the id list, so two neighbours with the same
  // texts would fail.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
  // Drawn over another box, a box looks as if drawn alone.
  fondo(7);
  Fichero_cd_img(114);
  Fichero_cd_img(113);
  // Index 2 is id 113, the third in the list above.
  EXPECT_EQ(screen(), shown[2]);
}

TEST_F(Layouts, DialogsStayInsideTheirAreas) {
  ASSERT_EQ(Fichero_cd_img(0), 1);
  struct Case {
    const char* what;
    std::function<void()> draw;
    Rect area;
  } cases[] = {
      {"options dialog",
       [] {
         setfillstyle(SOLID_FILL, 240);
         // A black panel is laid down first, as on the main screen, and it counts as changed. The
         // area leaves two pixels around it on each side, so the dialog may spill no further than
         // that.
         bar(395, 140, 625, 410);
         Fichero_cd_img(4);
         Imprime_Secuencia(2);
         Fichero_cd_img(5);
       },
       {393, 138, 627, 412}},
      {"run dialog",
       [] {
         Fichero_cd_img(10);
         Imprime_Secuencia(3);
         Fichero_cd_img(11);
       },
       {118, 160, 521, 335}},
      {"install dialog",
       [] {
         Fichero_cd_img(20);
         Imprime_Secuencia(4);
         Fichero_cd_img(21);
       },
       {200, 212, 440, 295}},
  };
  for (const auto& k : cases) {
    fondo(7);
    const auto before = screen();
    k.draw();
    Rect c;
    ASSERT_TRUE(changed(before, c)) << k.what;
    EXPECT_TRUE(k.area.has(c.l, c.t) && k.area.has(c.r, c.b))
        << k.what << ": drawn over " << c.l << "," << c.t << "-" << c.r << "," << c.b;
  }
}

TEST_F(Layouts, RunDialogTitleAndCancelBar) {
  ASSERT_EQ(Fichero_cd_img(0), 1);
  Fichero_cd_img(10);
  Imprime_Secuencia(3);
  Fichero_cd_img(11);
  EXPECT_GT(count({124, 166, 515, 184}, 252), 30) << "the title on the black bar";
  // The bar's rectangle holds 392 x 19 = 7448 pixels, so the limit leaves ample room for the
  // title's letters over the black.
  EXPECT_GT(count({124, 166, 515, 184}, 240), 1000) << "the black bar";
  EXPECT_GT(count({503, 193, 513, 327}, 240), 60) << "the upright cancel label on the bar's face";
  EXPECT_GT(count({123, 195, 495, 330}, 251), 10) << "the words picked out";
}

// No text sequence is printed here, so the prompt must come from layout 20 itself. Its rectangle
// ends at row 238, clear of the input field probed at row 248, which has the same colour 240.
TEST_F(Layouts, InstallDialogPieces) {
  Fichero_cd_img(20);
  EXPECT_EQ(px(300, 248), 240) << "the black input field";
  EXPECT_EQ(px(203, 280), 251) << "the accept button's frame";
  EXPECT_EQ(px(363, 280), 251) << "the cancel button's frame";
  EXPECT_GT(count({210, 222, 430, 238}, 240), 20) << "the prompt";
}

}  // namespace
