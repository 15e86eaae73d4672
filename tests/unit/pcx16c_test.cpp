// The picture viewer's readers and its mode 12h screen: the picture types, the 16-colour
// decoder with netpbm's ppmtopcx as the peer that writes the files, runs across rows, pictures
// that end early, the palette through the attribute mapping, and the banks' failure.
#include "video/PCX16C.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/ZUMBEL.h"
#include "platform/devices/vga/vga.h"
#include "platform/dos/alloc.h"
#include "ui_machine.h"
#include "xms/XMSSUPP.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A PCX header: the size, bits per pixel and planes, a 16-colour palette entry i = (16 i, 255 -
// 16 i, 37 i mod 256).
std::string header(int xmin, int ymin, int xmax, int ymax, uint8_t bits, uint8_t planes = 4) {
  std::string h(128, '\0');
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = 1;
  h[3] = static_cast<char>(bits);
  auto word = [&](int at, int v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  word(4, xmin);
  word(6, ymin);
  word(8, xmax);
  word(10, ymax);
  for (int i = 0; i < 16; ++i) {
    h[16 + 3 * i] = static_cast<char>(16 * i);
    h[17 + 3 * i] = static_cast<char>(255 - 16 * i);
    h[18 + 3 * i] = static_cast<char>((37 * i) % 256);
  }
  h[65] = static_cast<char>(planes);
  word(66, 80);
  return h;
}

class Viewer : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  void SetUp() override {
    m = std::make_unique<UiMachine>();
    ZUMBEL_init();
    graphics_on();
  }
  void TearDown() override { m.reset(); }
  std::string file(const std::string& name, const std::string& bytes) {
    write_file(m->cd / name, bytes);
    return name;
  }
  // The pixel value of mode 12h at (x, y), from the four planes.
  static int pixel(int x, int y) {
    int v = 0;
    for (int p = 0; p < 4; ++p) v |= ((pc::vga_plane(p)[y * 80 + x / 8] >> (7 - x % 8)) & 1) << p;
    return v;
  }
};

TEST_F(Viewer, PictureTypesFromTheHeader) {
  struct Case {
    std::string bytes;
    int type;
  } cases[] = {
      {header(0, 0, 639, 479, 1), 1},
      {header(0, 0, 639, 479, 8, 1), 2},
      {header(0, 0, 639, 399, 4), 3},
      {header(0, 0, 639, 399, 8, 1), 4},
      {header(0, 0, 319, 199, 8, 1), 5},
      {header(0, 0, 319, 199, 1), -1},         // 320 x 200 in 16 colours: none of the table
      {header(10, 20, 649, 499, 1), 1},        // the size counts, not where it starts
      {header(1, 0, 0, 479, 1), -1},           // Xmax < Xmin: width 0
      {header(640, 0, 639 + 640, 479, 1), 1},  // 16-bit arithmetic throughout
      {header(0, 0, 639, 479, 0x88, 1), 1},    // bits per pixel compared as a signed byte
      {header(0, 0, 800, 600, 8, 1), -1},
      {std::string("\x0A\x05\x01\x08", 4), -1},  // a header cut short reads as zeros
  };
  int n = 0;
  for (const Case& k : cases) {
    const std::string name = "P" + std::to_string(n++) + ".PCX";
    EXPECT_EQ(Lee_Cabecera(file(name, k.bytes).c_str()), k.type) << name;
  }
  EXPECT_EQ(Lee_Cabecera("NOESTA.PCX"), -2);
}

// A picture of 16 colours in bands 40 pixels wide, shifted by one band every 60 rows, written by
// ppmtopcx; the colour of band b is (16 b, 255 - 16 b, 37 b mod 256).
std::string netpbm_picture(const std::string& dir, int height) {
  std::string ppm = "P6\n640 " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 640; ++x) {
      const int b = (x / 40 + y / 60) % 16;
      ppm += static_cast<char>(16 * b);
      ppm += static_cast<char>(255 - 16 * b);
      ppm += static_cast<char>((37 * b) % 256);
    }
  write_file(dir + "/in.ppm", ppm);
  const std::string out = dir + "/OUT.PCX";
  if (std::system(("ppmtopcx " + dir + "/in.ppm > " + out + " 2>/dev/null").c_str()) != 0)
    return "";
  return read_file(out);
}

TEST_F(Viewer, SixteenColourPicturesFromNetpbmFillTheirRowsThroughTheAttributeMapping) {
  for (int height : {480, 400}) {
    TempDir work;
    const std::string pcx = netpbm_picture(work.path(), height);
    if (pcx.empty()) GTEST_SKIP() << "no ppmtopcx (netpbm)";
    ASSERT_EQ(pcx[3], 1) << "one bit per pixel";
    ASSERT_EQ(pcx[65], 4) << "four planes";
    const std::string name = file("P" + std::to_string(height) + ".PCX", pcx);
    ASSERT_EQ(Lee_Cabecera(name.c_str()), height == 480 ? 1 : 3);
    asigna_modo_video(0x12);
    ASSERT_EQ(lee_dibujo(name.c_str()), 0);
    // Each pixel's value names, in the file's palette, the colour drawn there.
    const uint8_t* dac = pc::vga_dac();
    std::vector<int> rows;
    for (int y = 0; y < height; y += 7) rows.push_back(y);
    rows.push_back(height - 1);  // the last row too
    for (int y : rows)
      for (int x = 0; x < 640; x += 13) {
        const int band = (x / 40 + y / 60) % 16;
        const int v = pixel(x, y);
        const uint8_t* pal = reinterpret_cast<const uint8_t*>(pcx.data()) + 16 + 3 * v;
        ASSERT_EQ(pal[0], 16 * band) << x << "," << y << " value " << v;
        ASSERT_EQ(pal[1], 255 - 16 * band);
        // ... and the DAC register that shows it holds that colour in six bits.
        const int reg = colores[v];
        ASSERT_EQ(pc::vga_attribute_register(v), reg);
        ASSERT_EQ(dac[3 * reg], pal[0] >> 2);
        ASSERT_EQ(dac[3 * reg + 1], pal[1] >> 2);
        ASSERT_EQ(dac[3 * reg + 2], pal[2] >> 2);
      }
    for (int y = height; y < 480; ++y)
      for (int x = 0; x < 640; x += 8) ASSERT_EQ(pixel(x, y), 0) << "below the picture: black";
  }
  EXPECT_EQ(colores[6], 20);
  EXPECT_EQ(colores[8], 56);
}

// Rows of a picture 640 wide: 320 bytes each, the four planes' 80 one after another.
TEST_F(Viewer, ARunGoesOnIntoTheNextRow) {
  std::string data(300, '\x11');
  data += "\xFF\xAA";                // 63 bytes of AAh: 20 end row 0, 43 begin row 1
  data += std::string(277, '\x22');  // the rest of row 1
  asigna_modo_video(0x12);
  ASSERT_EQ(lee_dibujo(file("RUN.PCX", header(0, 0, 639, 1, 1) + data).c_str()), 0);
  const uint8_t* p0 = pc::vga_plane(0);
  const uint8_t* p3 = pc::vga_plane(3);
  EXPECT_EQ(p0[0], 0x11);
  EXPECT_EQ(p3[59], 0x11);
  EXPECT_EQ(p3[60], 0xAA);
  EXPECT_EQ(p3[79], 0xAA);
  EXPECT_EQ(p0[80 + 0], 0xAA);
  EXPECT_EQ(p0[80 + 42], 0xAA);
  EXPECT_EQ(p0[80 + 43], 0x22);
  EXPECT_EQ(p3[80 + 79], 0x22);
}

TEST_F(Viewer, APictureThatEndsEarlyShowsWhatItHasAndRunsStopAtItsEnd) {
  asigna_modo_video(0x12);
  // Half a row, then a run that stops with the file.
  std::string data(160, '\x33');
  data += '\xC5';
  ASSERT_EQ(lee_dibujo(file("CUT.PCX", header(0, 0, 639, 479, 1) + data).c_str()), 0);
  EXPECT_EQ(pc::vga_plane(0)[0], 0x33);
  EXPECT_EQ(pc::vga_plane(2)[0], 0x00) << "past the data: black";
  EXPECT_EQ(pc::vga_plane(0)[80 * 479], 0x00);
  // A run whose count passes the last row is cut there (the buffer is never overrun).
  std::string full;
  for (int i = 0; i < 480 * 320 / 63 + 2; ++i) full += "\xFF\x44";
  ASSERT_EQ(lee_dibujo(file("LONG.PCX", header(0, 0, 639, 479, 1) + full).c_str()), 0);
  EXPECT_EQ(pc::vga_plane(3)[80 * 479 + 79], 0x44);
  // A C0h byte is one byte of data, not a run of none.
  ASSERT_EQ(lee_dibujo(file("C0.PCX", header(0, 0, 639, 479, 1) + "\xC0\x01").c_str()), 0);
  EXPECT_EQ(pc::vga_plane(0)[0], 0xC0);
  EXPECT_EQ(pc::vga_plane(0)[1], 0x01);
  EXPECT_EQ(lee_dibujo("NOESTA.PCX"), -2);
}

TEST_F(Viewer, NoMemoryForThePictureLeavesTheScreenBlack) {
  asigna_modo_video(0x12);
  pc::alloc_fail_after(0);
  EXPECT_EQ(lee_dibujo(file("P.PCX", header(0, 0, 639, 479, 1) + std::string(100, '\x11')).c_str()),
            -1);
  pc::alloc_fail_after(0, 0);
  EXPECT_EQ(pc::vga_plane(0)[0], 0);
}

using ViewerDeathTest = Viewer;

TEST_F(ViewerDeathTest, AnExtendedMemoryErrorWhileParkingEndsWithTheBanksTexts) {
  EXPECT_EXIT(
      {
        m.reset();
        m = std::make_unique<UiMachine>(true, "", 256);
        ZUMBEL_init();
        graphics_on();
        m->backend->echo = true;
        // Four banks fit in 256 KB; the fifth is refused.
        for (XmsSupp* b : {&Xms_Image_Bank1, &Xms_Image_Bank2, &Xms_Image_Bank3, &Xms_Image_Bank4,
                           &Xms_Image_Bank5}) {
          InitXms(b);
          AllocXms(64, b);
        }
        Carga_PCX(const_cast<char*>("P.PCX"));
      },
      ::testing::ExitedWithCode(1),
      "Bank1 .*\nBank2 .*\nBank3 .*\nBank4 .*\nBank5 .*\nCambiando Bancos, Hemos salido con los "
      "codigos: 0, 0, 0, 0$");
}

}  // namespace
