// The background picture loader on PCX files made here, decoded into the emulated frame buffer.
#include "video/CD_PCX.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/devices/vga/vga.h"
#include "platform/dos/cp850.h"
#include "platform/dos/rtl.h"
#include "test_machine.h"
#include "tests/support/write_watch.h"
#include "video/SUPERVGA.h"

using namespace testing_support;

namespace {

constexpr int kPixels = 640 * 480;

struct Header {
  int first = 0x0A, bpp = 8, w = 640, h = 480, xmin = 0, ymin = 0;
};

void put_word(std::string& s, size_t at, int v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Header, pixel data as given, the marker byte and the 768 palette bytes.
std::string pcx(const std::string& data, const std::vector<uint8_t>& palette, int marker = 0x0C,
                Header h = {}) {
  std::string s(128, '\0');
  s[0] = static_cast<char>(h.first);
  s[1] = 5;
  s[2] = 1;
  s[3] = static_cast<char>(h.bpp);
  put_word(s, 4, h.xmin);
  put_word(s, 6, h.ymin);
  put_word(s, 8, h.xmin + h.w - 1);
  put_word(s, 10, h.ymin + h.h - 1);
  s += data;
  s += static_cast<char>(marker);
  s.append(reinterpret_cast<const char*>(palette.data()), palette.size());
  return s;
}

// The usual coding: runs of up to 63 within a row, a byte from C0h up always as a run.
std::string rle(const std::vector<uint8_t>& pixels, int row = 640) {
  std::string out;
  for (size_t start = 0; start < pixels.size(); start += static_cast<size_t>(row)) {
    size_t end = std::min(pixels.size(), start + static_cast<size_t>(row));
    for (size_t i = start; i < end;) {
      size_t n = 1;
      while (i + n < end && n < 63 && pixels[i + n] == pixels[i]) ++n;
      if (n > 1 || pixels[i] >= 0xC0) out += static_cast<char>(0xC0 | n);
      out += static_cast<char>(pixels[i]);
      i += n;
    }
  }
  return out;
}

std::vector<uint8_t> ramp_palette() {
  std::vector<uint8_t> p(768);
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>(i);
  return p;
}

class CdPcx : public ::testing::Test {
 protected:
  TempDir cd;
  Machine machine{cd.path(), "", 16384, true, /*echo=*/true};

  void SetUp() override {
    SUPERVGA_init();
    CD_PCX_init();
    InicializaSVGA();
  }
  void file(const std::string& name, const std::string& bytes) { write_file(cd / name, bytes); }
  static const uint8_t* fb() { return pc::vga_framebuffer(); }
};

TEST_F(CdPcx, DecodesEveryRowThroughTheFiveBanks) {
  std::vector<uint8_t> pixels(kPixels);
  for (int i = 0; i < kPixels; ++i) pixels[i] = static_cast<uint8_t>(i % 640 + 3 * (i / 640));
  file("FONDO.PCX", pcx(rle(pixels), ramp_palette()));
  std::memset(dac + 720, 7, 48);
  std::memset(newdac, 9, 720);
  Inicializa_Dibujo(-2, "fondo.pcx");
  EXPECT_EQ(0, std::memcmp(fb(), pixels.data(), kPixels));
  // Colours 0-239 into dac, 240-255 into newdac; the other halves untouched.
  for (int i = 0; i < 768; ++i) {
    char want = static_cast<char>((i & 0xFF) >> 2);
    if (i < 720) {
      ASSERT_EQ(dac[i], want) << i;
      ASSERT_EQ(newdac[i], 9) << i;
    } else {
      ASSERT_EQ(newdac[i], want) << i;
      ASSERT_EQ(dac[i], 7) << i;
    }
  }
  EXPECT_EQ(pc::vga_bank(), 4);
}

TEST_F(CdPcx, ByteC0IsAPixelAndRunsCrossRows) {
  // Row 0: C0h as a literal, 638 pixels of 1, then a run of 3 sevens that ends two pixels into
  // row 1; row 1 then starts counting afresh, so everything after moves on by two.
  std::string data = "\xC0" + std::string(638, '\x01') + "\xC3\x07" + "\x09";
  data += std::string(kPixels - 640 - 1, '\x02');
  std::vector<uint8_t> pal(768, 0);
  pal[0] = 255;
  pal[1] = 3;
  pal[2] = 128;
  file("CRUZA.PCX", pcx(data, pal, /*marker=*/0x55));
  Inicializa_Dibujo(-2, "CRUZA.PCX");
  EXPECT_EQ(fb()[0], 0xC0);
  EXPECT_EQ(fb()[1], 1);
  EXPECT_EQ(fb()[638], 1);
  EXPECT_EQ(fb()[639], 7);
  EXPECT_EQ(fb()[640], 7);
  EXPECT_EQ(fb()[641], 7);
  EXPECT_EQ(fb()[642], 9);
  EXPECT_EQ(fb()[643], 2);
  EXPECT_EQ(fb()[kPixels - 1], 2);
  // The marker may hold anything; the palette follows it, each byte shifted right by two.
  EXPECT_EQ(dac[0], 63);
  EXPECT_EQ(dac[1], 0);
  EXPECT_EQ(dac[2], 32);
}

TEST_F(CdPcx, BytesPastTheScreenAreDropped) {
  // Eleven runs of 63 a row: 53 pixels too many each time, 332,640 in all, more than the five
  // banks hold.
  std::string data;
  for (int row = 0; row < 480; ++row)
    for (int run = 0; run < 11; ++run) data += "\xFF\x05";
  std::vector<uint8_t> pal(768, 200);
  file("LARGO.PCX", pcx(data, pal, 0x00));
  uint8_t* beyond = pc::vga_framebuffer() + kPixels;
  std::memset(beyond, 0xAA, 5 * 0x10000 - kPixels);
  Inicializa_Dibujo(-2, "LARGO.PCX");
  for (int i = 0; i < kPixels; ++i) ASSERT_EQ(fb()[i], 5) << i;
  for (int i = 0; i < 5 * 0x10000 - kPixels; ++i) ASSERT_EQ(beyond[i], 0xAA) << i;
  EXPECT_EQ(pc::vga_bank(), 4);
  EXPECT_EQ(dac[0], 50);
}

std::string uniform(uint8_t colour) {
  return pcx(rle(std::vector<uint8_t>(kPixels, colour)), std::vector<uint8_t>(768, 0));
}

TEST_F(CdPcx, NumberedPicturesAndTheRandomChoiceOfNine) {
  for (int d = 0; d <= 9; ++d)
    file("zumbel0" + std::to_string(d) + ".PCX", uniform(static_cast<uint8_t>(10 + d)));
  Inicializa_Dibujo(3, "NADA");
  EXPECT_EQ(fb()[12345], 13);
  Inicializa_Dibujo(9, "NADA");
  EXPECT_EQ(fb()[0], 19);

  std::set<int> seen;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    pc::rtl_fix_seed(true, seed);
    Inicializa_Dibujo(-1, "NADA");
    seen.insert(fb()[0] - 10);
  }
  pc::rtl_fix_seed(false, 0);
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "picture 9 only through -9";
}

// The three failures: back to text mode, one message with no line end, exit code 1.
struct Failure {
  const char* label;
  std::string bytes;  // empty: no file
  std::string name;
  const char* message;
};

TEST_F(CdPcx, PicturesThatCannotBeShownEndTheProgram) {
  std::vector<uint8_t> pal(768, 0);
  std::string rows = rle(std::vector<uint8_t>(kPixels, 1));
  const char* missing = "No se encontró el archivo especificado: Imagen Background$";
  const char* not_pcx = "El archivo especificado no es un fichero PCX$";
  const char* wrong = "El fichero especificado no es un dibujo de 640 x 480 en 256 colores$";
  Failure cases[] = {
      {"missing", "", "NOHAY.PCX", missing},
      {"empty name", "", "", missing},
      {"name longer than the buffer, file present", pcx(rows, pal), std::string(80, 'A'), missing},
      {"not 0Ah", pcx(rows, pal, 0x0C, {.first = 0x0B}), "MALO.PCX", not_pcx},
      {"4 bits", pcx(rows, pal, 0x0C, {.bpp = 4}), "CUATRO.PCX", wrong},
      {"640 x 400", pcx(rows, pal, 0x0C, {.h = 400}), "BAJO.PCX", wrong},
      {"639 wide", pcx(rows, pal, 0x0C, {.w = 639}), "ESTRECHO.PCX", wrong},
  };
  for (const Failure& f : cases) {
    if (!f.bytes.empty()) file(f.name, f.bytes);
    EXPECT_EXIT(Inicializa_Dibujo(-2, f.name.c_str()), ::testing::ExitedWithCode(1), f.message)
        << f.label;
  }
}

// Offsets in the header count in 16 bits, like the words they are made of.
TEST_F(CdPcx, SizesWrapAt16Bits) {
  file("VUELTA.PCX", pcx(rle(std::vector<uint8_t>(kPixels, 4)), std::vector<uint8_t>(768, 0), 0x0C,
                         {.xmin = 0xFF00, .ymin = 0xFF80}));
  Inicializa_Dibujo(-2, "VUELTA.PCX");
  EXPECT_EQ(fb()[kPixels - 1], 4);
}

// The rule one byte after another, on a screen that holds `screen` before: what the decoder
// must leave there (a file that ends early leaves the rest as it was).
std::vector<uint8_t> decoded(const std::string& data, std::vector<uint8_t> screen) {
  size_t at = 0, pos = 0;
  for (int row = 0; row < 480; ++row) {
    for (int left = 640; left > 0;) {
      if (at >= data.size()) return screen;
      const auto b = static_cast<uint8_t>(data[at++]);
      int count = 1;
      uint8_t value = b;
      if (b > 0xC0) {
        if (at >= data.size()) return screen;
        count = b & 0x3F;
        value = static_cast<uint8_t>(data[at++]);
      }
      for (int k = 0; k < count; ++k, ++pos)
        if (pos < screen.size()) screen[pos] = value;
      left -= count;
    }
  }
  return screen;
}

// Tokens at random: single pixels up to C0h, and runs of 1 to 63 of any value (values from
// C1h up among them, which look like counts), crossing rows; runs_in_100 sets the mix.
std::string random_data(unsigned seed, int runs_in_100) {
  std::mt19937 rng(seed);
  std::string out;
  long pixels = 0;
  while (pixels < kPixels + 4000) {
    if (static_cast<int>(rng() % 100) < runs_in_100) {
      const int n = 1 + static_cast<int>(rng() % 63);
      out += static_cast<char>(0xC0 | n);
      out += static_cast<char>(rng() % 256);
      pixels += n;
    } else {
      out += static_cast<char>(rng() % 0xC1);
      ++pixels;
    }
  }
  return out;
}

// Every byte of the screen against the rule, for pictures of mostly runs and of mostly single
// pixels, whole and cut short at points around the file's blocks and the decoder's windows.
TEST_F(CdPcx, EveryByteFollowsTheRuleWholeAndCutShort) {
  uint8_t* screen = pc::vga_framebuffer();
  for (const int runs : {90, 35}) {
    const std::string data = random_data(static_cast<unsigned>(runs), runs);
    for (const size_t cut :
         {size_t{0},       size_t{1},    size_t{2},    size_t{3},     size_t{4},
          size_t{63},      size_t{64},   size_t{129},  size_t{130},   size_t{131},
          size_t{3967},    size_t{3968}, size_t{3969}, size_t{4093},  size_t{4094},
          size_t{4095},    size_t{4096}, size_t{8064}, size_t{54321}, data.size() / 2 + 1,
          data.size() - 1, data.size()}) {
      SCOPED_TRACE("runs " + std::to_string(runs) + "%, cut at " + std::to_string(cut));
      std::vector<uint8_t> before(5 * 0x10000);
      for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 7 + 3);
      std::memcpy(screen, before.data(), before.size());
      const std::string part = data.substr(0, cut);
      // Whole: the marker and palette follow; cut: the file ends inside the pixels.
      std::string bytes = pcx(part, std::vector<uint8_t>(768, 4));
      if (cut < data.size()) bytes.resize(128 + cut);
      file("AZAR.PCX", bytes);
      Inicializa_Dibujo(-2, "AZAR.PCX");
      std::vector<uint8_t> want(before.begin(), before.begin() + kPixels);
      want = decoded(part, want);
      ASSERT_EQ(0, std::memcmp(screen, want.data(), kPixels));
      ASSERT_EQ(0, std::memcmp(screen + kPixels, before.data() + kPixels, before.size() - kPixels))
          << "past the screen";
    }
  }
}

// Where each run of the rule lands on the screen (a single pixel is a run of one).
struct Placed {
  long at;
  int count;
  uint8_t value;
};
std::vector<Placed> runs_of(const std::string& data) {
  std::vector<Placed> out;
  size_t at = 0;
  long pos = 0;
  for (int row = 0; row < 480; ++row) {
    for (int left = 640; left > 0 && at < data.size();) {
      const auto b = static_cast<uint8_t>(data[at++]);
      Placed r{pos, 1, b};
      if (b > 0xC0) {
        r.count = b & 0x3F;
        r.value = static_cast<uint8_t>(data[at++]);
      }
      out.push_back(r);
      pos += r.count;
      left -= r.count;
    }
  }
  return out;
}

// Each store to a byte of the screen stores that byte's own value: no store reaches past its
// run, not even for a while before the next runs store over it. Watched: the first byte of a
// run after runs of each length (1, 2-3, 4-15, 16-32, 33-63) of another value, a byte inside a
// long run, the screen's last byte and the first past it.
TEST_F(CdPcx, NoStoreReachesPastItsRun) {
  const std::string data = random_data(7, 60);
  file("AZAR.PCX", pcx(data, std::vector<uint8_t>(768, 4)));
  const std::vector<Placed> runs = runs_of(data);
  std::vector<long> watched;
  for (const auto& [low, high] : {std::pair{1, 1}, {2, 3}, {4, 15}, {16, 32}, {33, 63}}) {
    for (size_t i = 1; i + 1 < runs.size(); ++i)
      if (runs[i].at > 100000 && runs[i].count >= low && runs[i].count <= high &&
          runs[i + 1].value != runs[i].value) {
        watched.push_back(runs[i + 1].at);
        if (low == 33) watched.push_back(runs[i].at + 20);
        break;
      }
  }
  watched.push_back(kPixels - 1);
  watched.push_back(kPixels);
  ASSERT_EQ(watched.size(), 8U);
  const std::vector<uint8_t> want = decoded(data, std::vector<uint8_t>(kPixels + 1, 0));
  uint8_t* screen = pc::vga_framebuffer();
  for (const long at : watched) {
    SCOPED_TRACE("byte " + std::to_string(at));
    std::memset(screen, 0, 5 * 0x10000);
    WriteWatch watch(screen + at);
    if (!watch.available()) GTEST_SKIP() << "no hardware breakpoints here";
    watch.start();
    Inicializa_Dibujo(-2, "AZAR.PCX");
    watch.stop();
    if (at < kPixels) {
      ASSERT_FALSE(watch.seen().empty());
      for (const uint8_t v : watch.seen()) ASSERT_EQ(v, want[at]);
    } else {
      EXPECT_TRUE(watch.seen().empty()) << "a store past the screen";
    }
  }
}

}  // namespace
