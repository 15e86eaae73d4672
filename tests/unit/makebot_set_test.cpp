// The button set as layout 0 builds it, its release, and the pointer's bookkeeping.
#include <gtest/gtest.h>

#include "platform/dos/alloc.h"
#include "ui_machine.h"

using namespace testing_support;

namespace {

// Checks the button array and count table that Fichero_cd_img(0) builds and Libera_Memoria frees,
// then the pointer's sizes, frame cycle and cursor masks. Tests that touch program state make a
// UiMachine first, since the buttons, the pointer mode and the masks are globals. P_Sec turns a
// sequence number into an offset in the one flat array of buttons, and memoria_asignada tells
// whether a set is held. Forced allocation failures outlast the call they are aimed at, so tests
// that set them also lift them.
TEST(ButtonSet, FirstIndexOfEachSequence) {
  UiMachine m;
  ASSERT_EQ(Fichero_cd_img(0), 1);
  // The highest sequence index, not the count: four sequences of 24, 10, 2 and 2 buttons start at
  // 0, 24, 34 and 36, and P_Sec(4) is the total, 38.
  EXPECT_EQ(Secuencias, 3);
  EXPECT_EQ(P_Sec(0), 0);
  EXPECT_EQ(P_Sec(1), 24);
  EXPECT_EQ(P_Sec(2), 34);
  EXPECT_EQ(P_Sec(3), 36);
  EXPECT_EQ(P_Sec(4), 38);
}

TEST(ButtonSet, RecordsHoldTheTablesInSequenceOrder) {
  UiMachine m;
  ASSERT_EQ(Fichero_cd_img(0), 1);
  struct Case {
    int sec, boton;
    int16_t left, up, right, down;
    uint8_t cdf, cb1, cb2, ab, pb, sc;
  } cases[] = {
      {1, 1, 508, 8, 562, 62, 253, 255, 254, 3, 1, 32},
      {1, 8, 13, 281, 198, 301, 253, 255, 254, 2, 1, 106},
      {1, 19, 510, 449, 630, 475, 253, 255, 254, 2, 2, 31},
      {1, 24, 360, 210, 385, 305, 253, 255, 254, 2, 1, 47},
      {2, 1, 547, 390, 623, 410, 253, 255, 254, 2, 2, 46},
      {2, 9, 396, 254, 411, 270, 253, 255, 254, 1, 2, 49},
      {2, 10, 396, 275, 623, 310, 253, 255, 254, 3, 2, 50},
      {3, 1, 123, 165, 516, 185, 240, 255, 254, 2, 1, 18},
      {3, 2, 500, 190, 516, 330, 253, 255, 254, 2, 1, 46},
      {4, 1, 204, 274, 276, 291, 253, 254, 255, 2, 1, 30},
      {4, 2, 364, 274, 436, 291, 253, 254, 255, 2, 1, 46},
  };
  for (const auto& k : cases) {
    // Sequences and buttons count from 1 in the table but from 0 in the array: sequence 3, button
    // 2 is P_Sec(2) + 2 - 1 = 35.
    const Make_Boton& b = Botones[P_Sec(k.sec - 1) + k.boton - 1];
    SCOPED_TRACE(testing::Message() << "sequence " << k.sec << " button " << k.boton);
    EXPECT_EQ(b.Left, k.left);
    EXPECT_EQ(b.Up, k.up);
    EXPECT_EQ(b.Right, k.right);
    EXPECT_EQ(b.Down, k.down);
    EXPECT_EQ(b.Cdf, k.cdf);
    EXPECT_EQ(b.Cb1, k.cb1);
    EXPECT_EQ(b.Cb2, k.cb2);
    EXPECT_EQ(b.Ab, k.ab);
    EXPECT_EQ(b.Pb, k.pb);
    EXPECT_EQ(b.Sc, k.sc);
  }
  for (int i = 0; i < 38; ++i) EXPECT_EQ(Botones[i].Isc, 0) << i;
}

TEST(ButtonSet, ReleaseIsSafeToRepeatAndARebuildStartsAfresh) {
  UiMachine m;
  Libera_Memoria();  // no set yet
  EXPECT_EQ(memoria_asignada, 0);
  ASSERT_EQ(Fichero_cd_img(0), 1);
  // A mark that only a real rebuild removes; the table's value for this button is 32.
  Botones[0].Sc = 99;
  ASSERT_EQ(Fichero_cd_img(0), 1);  // the old set is freed, a new one built
  EXPECT_EQ(Botones[0].Sc, 32);
  EXPECT_EQ(memoria_asignada, 1);
  Libera_Memoria();
  EXPECT_EQ(memoria_asignada, 0);
  EXPECT_EQ(Botones, nullptr);
  EXPECT_EQ(n_Botones_Secuencia, nullptr);
  Libera_Memoria();
  EXPECT_EQ(memoria_asignada, 0);
}

TEST(ButtonSet, OutOfMemory) {
  {
    UiMachine m;
    pc::alloc_fail_after(0);  // the count table
    EXPECT_EQ(Fichero_cd_img(0), 5);
    // Only a refused count table gives this text and the return to text mode; a refused button
    // array returns the same 5 with nothing on the console.
    EXPECT_EQ(m.backend->console, "\nNo Hay suficiente Memoria, ni para un Boton\n\n");
    EXPECT_EQ(pc::vga_mode(), pc::kModeText80x25);
    EXPECT_EQ(memoria_asignada, 0);
  }
  {
    UiMachine m;
    pc::alloc_fail_after(1);  // the button array, after the count table
    EXPECT_EQ(Fichero_cd_img(0), 5);
    EXPECT_EQ(m.backend->console, "");
    EXPECT_EQ(memoria_asignada, 1);  // the count table is held until released
    ASSERT_NE(n_Botones_Secuencia, nullptr);
    EXPECT_EQ(Botones, nullptr);
    Libera_Memoria();
    EXPECT_EQ(memoria_asignada, 0);
    EXPECT_EQ(n_Botones_Secuencia, nullptr);
  }
  pc::alloc_fail_after(0, 0);
}

TEST(Pointer, ImageSizes) {
  // Width times height, both ends included, plus 4 bytes: 23 * 23 + 4 = 533. Corners given in
  // reverse order must give the same size.
  EXPECT_EQ(QX_imagesize(0, 0, 22, 22), 533u);
  EXPECT_EQ(QX_imagesize(22, 22, 0, 0), 533u);
  EXPECT_EQ(QX_imagesize(5, 7, 5, 7), 5u);
  EXPECT_EQ(QX_imagesize(200, 212, 440, 267), 241u * 56u + 4u);
}

TEST(Pointer, FrameCycleOfThirteenDrawings) {
  uint8_t vez = 0;
  std::vector<int> frames;
  // Two whole cycles of 13 and one call more, so the wrap back to drawing 1 is seen twice.
  for (int i = 0; i < 27; ++i) frames.push_back(Avanza_Vez_Raton(vez));
  const std::vector<int> expected = {1, 1, 2, 2, 3, 3, 4, 4, 4, 3, 3, 2, 2, 1,
                                     1, 2, 2, 3, 3, 4, 4, 4, 3, 3, 2, 2, 1};
  EXPECT_EQ(frames, expected);
  vez = 1;  // the wait sets 1 before its first drawing
  EXPECT_EQ(Avanza_Vez_Raton(vez), 1);
  EXPECT_EQ(vez, 2);
}

// Any of the animated pointer's five blocks refused: the arrow cursor of mode 1 instead, which
// the callers take as the failure.
TEST(Pointer, WithoutMemoryForTheAnimatedPointerTheArrowIsUsed) {
  for (int refused = 0; refused < 5; ++refused) {
    UiMachine m;
    graphics_on();
    // Set again on each pass, because a refused block leaves the mode at 1.
    PunteroRaton = 100;
    pc::alloc_fail_after(refused);
    inicializa_raton_grafico(0, 0, 618, 460);
    pc::alloc_fail_after(0, 0);
    EXPECT_NE(raton, 0) << refused;
    EXPECT_EQ(PunteroRaton, 1) << refused;
    EXPECT_EQ(dir_raton[16 + 1], 0x7E00) << refused << ": the arrow's cursor mask";
  }
  UiMachine m;
  graphics_on();
  PunteroRaton = 100;
  inicializa_raton_grafico(0, 0, 618, 460);
  EXPECT_EQ(PunteroRaton, 100) << "with memory the animated pointer stays";
}

TEST(Pointer, ArrowCursorOnlyInModeOne) {
  UiMachine m;
  PunteroRaton = 0;
  Carga_Puntero();
  // The arrow's word for this row is 0x00FF, so 0 shows that mode 0 did not load it.
  EXPECT_EQ(dir_raton[1], 0);
  PunteroRaton = 1;
  Carga_Puntero();
  const uint16_t screen[7] = {0x007F, 0x00FF, 0x01FF, 0x01FF, 0x00FF, 0x007F, 0x18FF};
  const uint16_t cursor[7] = {0x0000, 0x7E00, 0x7C00, 0x7C00, 0x7E00, 0x6700, 0x0200};
  for (int r = 0; r < 7; ++r) {
    // Sixteen screen mask words come first, then sixteen cursor mask words. The screen is ANDed
    // with the first and XORed with the second: in row 1, 0x00FF clears columns 0 to 7 and 0x7E00
    // turns 1 to 6 white, leaving 0 and 7 black.
    EXPECT_EQ(dir_raton[r], screen[r]) << r;
    EXPECT_EQ(dir_raton[16 + r], cursor[r]) << r;
  }
  // The monogram: white only where the screen is replaced, within columns 1 to 15.
  for (int r = 7; r < 16; ++r) {
    // A bit set in both masks would invert the screen there instead of painting it.
    EXPECT_EQ(dir_raton[r] & dir_raton[16 + r], 0) << r;
    EXPECT_NE(dir_raton[r], 0xFFFF) << r;
    EXPECT_EQ(dir_raton[r] & 0x8000, 0x8000) << "column 0 left alone, row " << r;
  }
  // Cursor words of all zeros would pass the loop above, so one row must hold some white.
  EXPECT_NE(dir_raton[16 + 10], 0);
}

}  // namespace
