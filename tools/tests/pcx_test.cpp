// PCX pictures: what the encoder writes, read back by our decoder, by the system's own rules
// and by real peers (netpbm's pcxtoppm, ImageMagick), and the colour limits of the converter.
#include "tools/pcx.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/atomic_file.h"
#include "tools/png_io.h"
#include "tools/quantize.h"
#include "tools/tests/tool_fixture.h"

using namespace cdtools;

namespace {

// Makes small test pictures from a formula, encodes them as PCX with 256 or 16 colours, and
// compares what comes back with the indices and palette that went in. The same encoded bytes go
// through three kinds of reader: the library's decoder, a short run decoder written here, and
// outside programs whose PPM output is compared colour by colour. The later tests cover the step
// before encoding, where a PNG is reduced to a limited palette, and then the command-line tool
// with its output files and exit statuses.
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) |
                               (static_cast<uint8_t>(s[at + 1]) << 8));
}

// A picture with long runs (longer than 63), runs reaching the row end, and bytes from C0h up.
Indexed sample(int w, int h, int colours) {
  Indexed p;
  p.w = w;
  p.h = h;
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The seed is fixed and unsigned arithmetic wraps, so every run of the tests sees the same
      // picture. The state advances on every pixel, even where the value below is not taken from
      // it.
      s = s * 1103515245u + 12345u;
      // At width 640 the second case covers columns 632 to 639, eight pixels of the highest
      // colour; with 256 colours that is FFh, a byte that cannot stand alone in the run coding.
      int v = y % 3 == 0  ? (y / 3) % colours  // a whole row of one colour
              : x > w - 9 ? colours - 1        // a run up to the row end
                          : static_cast<int>((s >> 16) % static_cast<uint32_t>(colours));
      p.px.push_back(static_cast<uint8_t>(v));
    }
  // Red and blue wrap past 255, but green differs for every index up to 255, so no two entries are
  // equal and a wrong index always shows as a wrong colour.
  for (int i = 0; i < colours; ++i)
    p.palette.push_back(
        {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 13)});
  return p;
}

// The system's background decoder: a byte above C0h is a run of (byte AND 3Fh) copies of the
// next byte, any other byte (C0h included) one pixel; runs may go on into the next row.
std::vector<uint8_t> system_decode(const std::string& f, size_t count) {
  std::vector<uint8_t> out;
  size_t pos = kPcxHeader;
  // The last run may overshoot count, and the resize below cuts the excess. Data that ends too
  // early makes at() throw instead of reading past the end.
  while (out.size() < count) {
    uint8_t b = static_cast<uint8_t>(f.at(pos++));
    int n = 1;
    // C5h 07h gives five pixels of 7. FFh as a pixel has to be written C1h FFh, or it would be
    // taken for a run of 63.
    if (b > 0xC0) {
      n = b & 0x3F;
      b = static_cast<uint8_t>(f.at(pos++));
    }
    out.insert(out.end(), static_cast<size_t>(n), b);
  }
  out.resize(count);
  return out;
}

TEST(CdPcx, Header256IsWhatTheLoadersCheck) {
  std::string f = encode_pcx256(sample(640, 480, 256));
  EXPECT_EQ(f[0], 0x0A);
  EXPECT_EQ(f[2], 1);
  EXPECT_EQ(f[3], 8);
  EXPECT_EQ(le16(f, 8) - le16(f, 4) + 1, 640);
  EXPECT_EQ(le16(f, 10) - le16(f, 6) + 1, 480);
  EXPECT_EQ(f[65], 1);
  EXPECT_EQ(le16(f, 66), 640);
  // The file ends with a marker byte and 256 colours of three bytes, 769 bytes in all.
  EXPECT_EQ(f[f.size() - 769], 0x0C);
  EXPECT_EQ(static_cast<uint8_t>(f[f.size() - 768 + 3 * 5 + 1]), 250);  // green of colour 5
}

TEST(CdPcx, Header16HoldsThePaletteAndFourPlanes) {
  std::string f = encode_pcx16(sample(640, 400, 16));
  EXPECT_EQ(f[3], 1);
  EXPECT_EQ(f[65], 4);
  // One bit a pixel: 640 / 8 = 80 bytes for a row of one plane.
  EXPECT_EQ(le16(f, 66), 80);
  EXPECT_EQ(le16(f, 10) + 1, 400);
  // The palette starts at byte 16 of the header, three bytes a colour. The casts matter where char
  // is signed: blue 195 would otherwise compare as -61.
  EXPECT_EQ(static_cast<uint8_t>(f[16 + 3 * 15]), 15 * 7);
  EXPECT_EQ(static_cast<uint8_t>(f[16 + 3 * 15 + 2]), 15 * 13);
}

TEST(CdPcx, BothKindsDecodeToTheirPixels) {
  for (int colours : {256, 16}) {
    // 100 is not a multiple of 8, so with 16 colours each row ends inside a byte and the spare
    // bits must not come back as pixels.
    Indexed p = sample(100, 37, colours);
    Indexed back = decode_pcx(colours == 256 ? encode_pcx256(p) : encode_pcx16(p));
    EXPECT_EQ(back.w, 100);
    EXPECT_EQ(back.h, 37);
    EXPECT_EQ(back.px, p.px) << colours;
    for (int i = 0; i < colours; ++i) EXPECT_EQ(back.palette[i], p.palette[i]);
  }
}

TEST(CdPcx, TheSystemsDecodersReadTheSamePixels) {
  Indexed p = sample(640, 480, 256);
  std::string f = encode_pcx256(p);
  EXPECT_EQ(system_decode(f, p.px.size()), p.px);

  // 16 colours: each row is 320 bytes, the four planes of 80 bytes one after the other.
  Indexed q = sample(640, 480, 16);
  std::vector<uint8_t> planes = system_decode(encode_pcx16(q), 480 * 320);
  for (int y : {0, 1, 2, 479})
    for (int x : {0, 7, 8, 300, 632, 639}) {
      // The leftmost pixel is the top bit of its byte, and plane pl supplies bit pl of the colour.
      // Column 300 is byte 37, mask 08h; colour 5 has that bit set in planes 0 and 2.
      int v = 0;
      for (int pl = 0; pl < 4; ++pl)
        if (planes[y * 320 + pl * 80 + x / 8] & (0x80 >> (x % 8))) v |= 1 << pl;
      EXPECT_EQ(v, q.px[y * 640 + x]) << x << "," << y;
    }
}

// Reads a binary PPM (P6) as written by the peers.
bool read_ppm(const std::string& bytes, int& w, int& h, std::vector<uint8_t>& rgb) {
  std::istringstream in(bytes);
  std::string magic;
  int maxval;
  in >> magic >> w >> h >> maxval;
  // Takes the single whitespace byte after the maximum value; left in place, it would shift every
  // sample by one.
  in.get();
  if (magic != "P6" || maxval != 255) return false;
  rgb.resize(static_cast<size_t>(w) * h * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<long>(rgb.size()));
  return in.gcount() == static_cast<long>(rgb.size());
}

// command_fmt starts with the program's name and holds two %s, the input path and then the output
// path. The skip and the ASSERT checks return from this function only, so callers should do
// nothing after it.
void check_peer(const std::string& name, const std::string& command_fmt) {
  std::string prog = command_fmt.substr(0, command_fmt.find(' '));
  if (!cdtest::have_program(prog)) GTEST_SKIP() << prog << " is not installed";
  cdtest::Scratch tmp;
  for (int colours : {256, 16}) {
    for (auto [w, h] : {std::pair{640, 480}, {640, 400}, {100, 37}}) {
      Indexed p = sample(w, h, colours);
      cdtest::write(tmp / "x.pcx", colours == 256 ? encode_pcx256(p) : encode_pcx16(p));
      char cmd[512];
      std::snprintf(cmd, sizeof cmd, command_fmt.c_str(), (tmp / "x.pcx").c_str(),
                    (tmp / "x.ppm").c_str());
      auto r = cdtest::run(cmd, tmp);
      ASSERT_EQ(r.status, 0) << name << ": " << r.err;
      int pw = 0, ph = 0;
      std::vector<uint8_t> rgb;
      ASSERT_TRUE(read_ppm(cdtest::slurp(tmp / "x.ppm"), pw, ph, rgb))
          << name << ": " << colours << " colours, " << w << "x" << h << ": "
          << cdtest::slurp(tmp / "x.ppm").substr(0, 20);
      // The size has to match before the loop, which indexes rgb by the pixel count of p.
      ASSERT_EQ(pw, w);
      ASSERT_EQ(ph, h);
      // Mismatches are counted so that a bad picture gives one failure, not up to 307200.
      int wrong = 0;
      for (size_t i = 0; i < p.px.size(); ++i) {
        Rgb c = p.palette[p.px[i]];
        wrong += rgb[3 * i] != c.r || rgb[3 * i + 1] != c.g || rgb[3 * i + 2] != c.b;
      }
      EXPECT_EQ(wrong, 0) << name << ": " << colours << " colours, " << w << "x" << h;
    }
  }
}

TEST(CdPcxPeer, NetpbmDecodesIdentically) { check_peer("pcxtoppm", "pcxtoppm %s > %s"); }
TEST(CdPcxPeer, ImageMagickDecodesIdentically) {
  // Eight bits a sample keeps the maximum value at 255, the only one read_ppm accepts.
  check_peer("convert", "convert %s -depth 8 ppm:%s");
}

TEST(CdQuantize, PalettePictureKeepsItsIndices) {
  cdtest::Scratch tmp;
  Indexed p = sample(64, 20, 256);
  write_png_indexed(tmp / "p.png", p.w, p.h, p.px, p.palette);
  Image img = read_png(tmp / "p.png");
  ASSERT_TRUE(img.indexed);
  EXPECT_EQ(img.index, p.px);
  Indexed q = to_indexed(img, 256);
  EXPECT_EQ(q.px, p.px);
  EXPECT_EQ(q.palette, p.palette);
}

TEST(CdQuantize, FewColoursAreKeptExactlyBelowTheLimit) {
  // A palette picture that uses colours 250..255: with room for 240 colours it is renumbered,
  // every pixel keeping its colour.
  Indexed p = sample(64, 20, 256);
  // Value 255 becomes 250 + 3 = 253. Every index is now beyond the limit of 240, so the pixels are
  // compared through the two palettes, not by index.
  for (auto& v : p.px) v = static_cast<uint8_t>(250 + v % 6);
  cdtest::Scratch tmp;
  write_png_indexed(tmp / "p.png", p.w, p.h, p.px, p.palette);
  Image img = read_png(tmp / "p.png");
  Indexed q = to_indexed(img, 240);
  EXPECT_LE(q.palette.size(), 240u);
  for (size_t i = 0; i < p.px.size(); ++i) {
    ASSERT_LT(q.px[i], 240);
    EXPECT_EQ(q.palette[q.px[i]], p.palette[p.px[i]]);
  }
}

TEST(CdQuantize, ManyColoursAreReducedToTheLimit) {
  Image img;
  img.w = 256;
  img.h = 64;
  // placeholder
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y * 4),
                                       static_cast<uint8_t>(x ^ y), 255});
  for (int limit : {240, 16}) {
    Indexed q = to_indexed(img, limit);
    EXPECT_LE(static_cast<int>(q.palette.size()), limit);
    long err = 0;
    for (size_t i = 0; i < q.px.size(); ++i) {
      ASSERT_LT(q.px[i], limit);
      Rgb c = q.palette[q.px[i]];
      err += std::abs(c.r - img.rgba[4 * i]) + std::abs(c.g - img.rgba[4 * i + 1]) +
             std::abs(c.b - img.rgba[4 * i + 2]);
    }
    // Mean error per channel stays small: median cut follows the colours actually used.
    EXPECT_LT(static_cast<double>(err) / (3.0 * static_cast<double>(q.px.size())),
              limit == 240 ? 8 : 32)
        << limit;
  }
}

TEST(CdPcxTool, BackgroundIsKeptOffTheInterfaceColours) {
  cdtest::Scratch tmp;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      rgba.insert(rgba.end(),
                  {static_cast<uint8_t>(x * 255 / 319), static_cast<uint8_t>(y * 255 / 199),
                   static_cast<uint8_t>((x + y) % 256), 255});
  write_png_rgba(tmp / "bg.png", 320, 200, rgba);
  std::string tool = ZUMBEL_CD_TOOL;
  auto r = cdtest::run(
      tool + " pcx " + (tmp / "bg.png") + " -o " + (tmp / "bg.pcx") + " --max-index 239", tmp);
  ASSERT_EQ(r.status, 0) << r.err;
  Indexed bg = decode_pcx(cdtest::slurp(tmp / "bg.pcx"));
  std::set<int> used(bg.px.begin(), bg.px.end());
  EXPECT_LE(*used.rbegin(), 239);
  EXPECT_GT(used.size(), 200u);

  r = cdtest::run(tool + " pcx " + (tmp / "bg.png") + " -o " + (tmp / "bg16.pcx") + " --colors 16",
                  tmp);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string f16 = cdtest::slurp(tmp / "bg16.pcx");
  EXPECT_EQ(f16[3], 1);
  EXPECT_EQ(f16[65], 4);

  EXPECT_EQ(cdtest::run(tool + " pcx " + (tmp / "bg.png") + " -o " + (tmp / "x.pcx") +
                            " --colors 16 --max-index 16",
                        tmp)
                .status,
            1);
  EXPECT_EQ(
      cdtest::run(tool + " pcx " + (tmp / "missing.png") + " -o " + (tmp / "x.pcx"), tmp).status,
      1);
  EXPECT_FALSE(std::filesystem::exists(tmp / "x.pcx"));
}

}  // namespace
