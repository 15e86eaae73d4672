// The icon sheet: every region lands where the system looks for it, with the sheet's
// bottom-right origin, and reads back region by region.
#include "tools/icon_sheet.h"

#include <gtest/gtest.h>

#include "tools/atomic_file.h"
#include "tools/pcx.h"
#include "tools/png_io.h"
#include "tools/tests/tool_fixture.h"

using namespace cdtools;

namespace {

// Every region filled with a pattern of its own, so that a pixel out of place shows.
Sheet patterned() {
  Sheet s;
  for (int k = 0; k < kIcons; ++k)
    for (int i = 0; i < kIconSide * kIconSide; ++i)
      s.icons[k].push_back(static_cast<uint8_t>(240 + (k + i * 7 + i / 47) % 16));
  for (int f = 0; f < kFrames; ++f)
    for (int i = 0; i < kFrameSide * kFrameSide; ++i)
      s.frames[f].push_back(static_cast<uint8_t>(240 + (f * 5 + i * 3) % 16));
  for (int p = 0; p < kPieces; ++p) {
    Region r = piece_region(p);
    for (int i = 0; i < r.w() * r.h(); ++i)
      s.pieces[p].push_back(static_cast<uint8_t>(240 + (p * 3 + i * 11 + i / r.w()) % 16));
  }
  for (int i = 0; i < 16; ++i)
    s.colours[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(252 - i * 4),
                    static_cast<uint8_t>(i * 9)};
  return s;
}

void expect_same(const Sheet& a, const Sheet& b) {
  for (int k = 0; k < kIcons; ++k) EXPECT_EQ(a.icons[k], b.icons[k]) << "icon " << k;
  for (int f = 0; f < kFrames; ++f)
    EXPECT_EQ(a.frames[f], b.frames[f]) << "pointer frame " << f + 1;
  for (int p = 0; p < kPieces; ++p) EXPECT_EQ(a.pieces[p], b.pieces[p]) << piece_name(p);
  EXPECT_EQ(a.colours, b.colours);
}

TEST(CdIconSheet, RegionsAreTheSystemsOwn) {
  EXPECT_EQ(icon_region(0).d2, 318);
  EXPECT_EQ(icon_region(0).a2, 198);
  EXPECT_EQ(icon_region(5).d1, 32);
  EXPECT_EQ(icon_region(17).a1, 56);
  EXPECT_EQ(icon_region(11).d1, 32);
  EXPECT_EQ(icon_region(11).a1, 104);
  Region p4 = frame_region(3);
  EXPECT_EQ(p4.d1, 201);
  EXPECT_EQ(p4.a2, 52);
  EXPECT_EQ(piece_region(2).w(), 20);
  EXPECT_EQ(piece_region(2).h(), 41);
  EXPECT_EQ(piece_region(3).w(), 19);
}

TEST(CdIconSheet, EveryRegionReadsBack) {
  Sheet s = patterned();
  expect_same(decode_sheet(encode_sheet(s)), s);
}

// Checks placement against the definition of d and a alone: sheet column W - d, row H - a.
TEST(CdIconSheet, PixelsSitAtTheirDistancesFromTheBottomRight) {
  Sheet s = patterned();
  Indexed pic = decode_pcx(encode_sheet(s));
  ASSERT_EQ(pic.w, kSheetW);
  ASSERT_EQ(pic.h, kSheetH);
  auto at = [&](int d, int a) {
    return pic.px[static_cast<size_t>(kSheetH - a) * kSheetW + (kSheetW - d)];
  };
  for (int k = 0; k < kIcons; ++k) {
    Region r = icon_region(k);
    // Icons stand upright: their first pixel is the region's top-left corner (largest d and a).
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x)
        ASSERT_EQ(at(r.d2 - x, r.a2 - y), s.icons[k][y * kIconSide + x]) << k;
  }
  for (int f = 0; f < kFrames; ++f) {
    Region r = frame_region(f);
    for (int y = 0; y < kFrameSide; ++y)
      for (int x = 0; x < kFrameSide; ++x)
        ASSERT_EQ(at(r.d2 - x, r.a2 - y), s.frames[f][y * kFrameSide + x]) << f;
  }
  for (int p = 0; p < kPieces; ++p) {
    Region r = piece_region(p);
    // Artwork is drawn at screen (d + X, a + Y): screen pixel (x, y) comes from d1 + x, a1 + y.
    for (int y = 0; y < r.h(); ++y)
      for (int x = 0; x < r.w(); ++x)
        ASSERT_EQ(at(r.d1 + x, r.a1 + y), s.pieces[p][y * r.w() + x]) << piece_name(p);
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pic.palette[240 + i], s.colours[i]);
}

TEST(CdIconSheet, ALargerSheetReadsTheSameRegions) {
  // A sheet wider and taller than the regions: the extra pixels, left and top, are dropped.
  Sheet s = patterned();
  Indexed small = decode_pcx(encode_sheet(s));
  Indexed big;
  big.w = kSheetW + 30;
  big.h = kSheetH + 11;
  big.palette = small.palette;
  big.px.assign(static_cast<size_t>(big.w) * big.h, 7);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x)
      big.px[static_cast<size_t>(y + 11) * big.w + x + 30] =
          small.px[static_cast<size_t>(y) * kSheetW + x];
  expect_same(decode_sheet(encode_pcx256(big)), s);
}

TEST(CdIconSheet, SourcesRoundTripThroughTheirFiles) {
  cdtest::Scratch tmp;
  Sheet s = patterned();
  s.frames[2][0] = kTransparent;
  save_sheet_sources(s, tmp.dir.string());
  // Pointer frames keep colour 253 as transparency.
  Image frame = read_png(tmp / "raton3.png");
  EXPECT_EQ(frame.alpha(0, 0), 0);
  expect_same(load_sheet_sources(tmp.dir.string()), s);
}

TEST(CdIconSheet, SourcesTakeTheNearestInterfaceColour) {
  cdtest::Scratch tmp;
  Sheet s = patterned();
  save_sheet_sources(s, tmp.dir.string());
  std::vector<uint8_t> rgba(47 * 47 * 4, 0);  // all transparent
  rgba[0] = static_cast<uint8_t>(s.colours[3].r + 2);
  rgba[1] = static_cast<uint8_t>(s.colours[3].g - 1);
  rgba[2] = s.colours[3].b;
  rgba[3] = 255;
  write_png_rgba(tmp / "icono04.png", 47, 47, rgba);
  Sheet back = load_sheet_sources(tmp.dir.string());
  EXPECT_EQ(back.icons[4][0], 243);
  EXPECT_EQ(back.icons[4][1], kTransparent);
  write_png_rgba(tmp / "icono04.png", 46, 47, std::vector<uint8_t>(46 * 47 * 4, 255));
  EXPECT_THROW(load_sheet_sources(tmp.dir.string()), Error);
}

TEST(CdIconSheetTool, BuildExtractBuildIsByteIdentical) {
  cdtest::Scratch tmp;
  std::filesystem::create_directories(tmp.dir / "a");
  std::filesystem::create_directories(tmp.dir / "b");
  save_sheet_sources(patterned(), tmp / "a");
  std::string tool = ZUMBEL_CD_TOOL;
  ASSERT_EQ(cdtest::run(tool + " icons " + (tmp / "a") + " -o " + (tmp / "one.img"), tmp).status,
            0);
  ASSERT_EQ(
      cdtest::run(tool + " icons --extract " + (tmp / "one.img") + " " + (tmp / "b"), tmp).status,
      0);
  ASSERT_EQ(cdtest::run(tool + " icons " + (tmp / "b") + " -o " + (tmp / "two.img"), tmp).status,
            0);
  EXPECT_EQ(cdtest::slurp(tmp / "one.img"), cdtest::slurp(tmp / "two.img"));
  std::filesystem::remove(tmp.dir / "b" / "arriba.png");
  auto r = cdtest::run(tool + " icons " + (tmp / "b") + " -o " + (tmp / "three.img"), tmp);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("arriba.png"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(tmp.dir / "three.img"));
}

}  // namespace
