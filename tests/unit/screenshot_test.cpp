// Screenshots read back with libpng: indexed pictures of each video mode with the DAC as palette,
// and a background faded in through the program's own loader and fade.
#include "platform/machine/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bios/dos.h"
#include "platform/devices/vga/vga.h"
#include "platform/dos/conio.h"
#include "test_machine.h"
#include "video/CD_PCX.h"
#include "video/SUPERVGA.h"

using namespace testing_support;

namespace {

// Drives the emulated video hardware into a known state, writes a screenshot to a PNG and checks
// the pixel indices and palette that libpng reads back. The tests set that state through the VGA
// calls, BIOS interrupts and ports, console output, or the program's picture loader and fade. Each
// then calls shot() on the fixture, which writes the current screen to disk and decodes it with
// read_png into a Png. Expected colours are DAC values of 0 to 63 scaled to 0 to 255.
struct Png {
  // The -1 matches no libpng colour type, whereas 0 would mean greyscale, so an unfilled Png fails
  // the palette check in shot().
  int width = 0, height = 0, bit_depth = 0, color_type = -1;
  std::vector<png_color> palette;
  std::vector<uint8_t> index;
  uint8_t at(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
};

bool read_png(const std::string& path, Png& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so a damaged file frees the read structures,
  // closes the file and returns false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.bit_depth = png_get_bit_depth(png, info);
  out.color_type = png_get_color_type(png, info);
  png_colorp pal = nullptr;
  int n = 0;
  // The palette is copied because pal points into memory that png_destroy_read_struct frees.
  if (png_get_PLTE(png, info, &pal, &n)) out.palette.assign(pal, pal + n);
  // One byte per pixel with no row padding, the layout at() indexes; rows of an 8-bit indexed
  // picture fit it exactly.
  out.index.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    png_read_row(png, out.index.data() + static_cast<size_t>(y) * out.width, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

class Screenshot : public ::testing::Test {
 protected:
  // Declared before machine, which takes its path: the directory exists first and is destroyed
  // last.
  TempDir cd;
  Machine machine{cd.path(), ""};

  // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. A file
  // that cannot be opened therefore still gives a Png, with its size at 0.
  Png shot() {
    std::string path = cd / "shot.png";
    std::string why;
    EXPECT_TRUE(pc::screenshot_write(path, &why)) << why;
    Png png;
    EXPECT_TRUE(read_png(path, png));
    EXPECT_EQ(png.bit_depth, 8);
    EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_PALETTE);
    return png;
  }
};

TEST_F(Screenshot, SixBitColoursBecomeEightBits) {
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  const uint8_t rgb[] = {0, 1, 31, 32, 62, 63};
  pc::vga_set_dac(200, 2, rgb);
  pc::vga_framebuffer()[0] = 200;
  // The last pixel, offset 307199, shows that the whole frame is written.
  pc::vga_framebuffer()[639 + 479 * 640] = 201;
  Png png = shot();
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  ASSERT_EQ(png.palette.size(), 256u);
  EXPECT_EQ(png.at(0, 0), 200);
  EXPECT_EQ(png.at(639, 479), 201);
  // (c * 255 + 31) / 63
  EXPECT_EQ(png.palette[200].red, 0);
  EXPECT_EQ(png.palette[200].green, 4);
  EXPECT_EQ(png.palette[200].blue, 125);
  EXPECT_EQ(png.palette[201].red, 130);
  EXPECT_EQ(png.palette[201].green, 251);
  EXPECT_EQ(png.palette[201].blue, 255);
}

TEST_F(Screenshot, Mode12hGivesEachPixelsDacRegister) {
  REGS r{};
  r.x.ax = 0x0012;
  int86(0x10, &r, &r);
  // The 16-bit write puts index 2, the map mask, in the low byte and the plane mask in the high
  // byte. Pixel 0 gets bits in planes 1 and 2, so 2 + 4 = 6, which the default palette maps to DAC
  // register 20; pixel 1 gets plane 2 alone, so 4.
  outport(0x3C4, 0x0202);  // plane 1
  static_cast<uint8_t*>(MK_FP(0xA000, 80 * 10))[0] = 0x80;
  outport(0x3C4, 0x0402);  // plane 2
  static_cast<uint8_t*>(MK_FP(0xA000, 80 * 10))[0] = 0xC0;
  Png png = shot();
  ASSERT_EQ(png.height, 480);
  EXPECT_EQ(png.at(0, 10), 20) << "pixel value 6";
  EXPECT_EQ(png.at(1, 10), 4);
  EXPECT_EQ(png.at(2, 10), 0);
  EXPECT_EQ(png.palette[20].red, 170);
  EXPECT_EQ(png.palette[20].green, 85);
}

TEST_F(Screenshot, TextModeIs640x400InTheSixteenTextColours) {
  clrscr();
  cprintf("  -->  Ok!\n\r");
  Png png = shot();
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 400);
  ASSERT_EQ(png.palette.size(), 16u);
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 80 * 8; ++x) {
      ASSERT_TRUE(png.at(x, y) == 0 || png.at(x, y) == 7);
      lit += png.at(x, y) == 7;
    }
  // A loose minimum, so the test does not depend on exact glyph shapes.
  EXPECT_GT(lit, 100);
  for (int y = 16; y < 400; ++y) ASSERT_EQ(png.at(100, y), 0);
}

TEST_F(Screenshot, BackgroundFadedInShowsThePicturesColours) {
  // A picture of four bands of colours 0..3, with colours of its own.
  std::string file(128, '\0');
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  // Little-endian right and bottom edges: 0x027F is 639 and 0x01DF is 479, giving 640 by 480.
  file[8] = static_cast<char>(0x7F);
  file[9] = 0x02;
  file[10] = static_cast<char>(0xDF);
  file[11] = 0x01;
  for (int y = 0; y < 480; ++y) {
    char colour = static_cast<char>(y / 120);
    // The top two bits mark a run and the low six hold its length, at most 63, so a row takes 10 *
    // 63 + 10 = 640 pixels.
    for (int k = 0; k < 10; ++k) file += std::string("\xFF") + colour;  // 10 runs of 63
    file += std::string("\xCA") + colour;                               // and one of 10
  }
  file += '\x0C';
  for (int i = 0; i < 768; ++i)
    file += static_cast<char>(i < 12 ? 40 * (i / 3) + 40 * (i % 3 + 1) : 0);
  write_file(cd / "FONDO.PCX", file);

  SUPERVGA_init();
  CD_PCX_init();
  InicializaSVGA();
  REGS r{};
  SREGS s{};
  farptr_t table = far_address(dac);
  // BIOS call that loads CX DAC registers, starting at BX, from the table at ES:DX. It comes
  // before the drawing, so the first screenshot can find colour 3 still black.
  r.x.ax = 0x1012;
  r.x.bx = 0;
  r.x.cx = 256;
  s.es = static_cast<uint16_t>(table >> 16);
  r.x.dx = static_cast<uint16_t>(table);
  int86x(0x10, &r, &r, &s);
  Inicializa_Dibujo(-2, "FONDO.PCX");
  Png dark = shot();
  EXPECT_EQ(dark.palette[3].red, 0) << "drawn while the palette is black";
  ENCIENDE_PANTALLA(dac);
  Png png = shot();
  EXPECT_EQ(png.at(10, 10), 0);
  EXPECT_EQ(png.at(10, 130), 1);
  EXPECT_EQ(png.at(600, 479), 3);
  // Colour 3's file entry is 160, 200, 240: shifted to 40, 50, 60, shown as 162, 202, 243.
  EXPECT_EQ(png.palette[3].red, 162);
  EXPECT_EQ(png.palette[3].green, 202);
  EXPECT_EQ(png.palette[3].blue, 243);
}

}  // namespace
