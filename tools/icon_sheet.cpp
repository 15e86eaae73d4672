// The icon sheet's layout (the regions of icons, pointer frames and button pieces), its
// encoding as a PCX and decoding back, and its pieces read from and saved to PNG sources.
#include "tools/icon_sheet.h"

#include <fstream>
#include <sstream>

#include "tools/atomic_file.h"
#include "tools/pcx.h"

namespace cdtools {

// d counts columns from the sheet's right edge and a counts rows from its bottom, both from 1, so
// icon 0 is at the top left. k must be 0..17: icon 7 takes column 1 and row 1, starting at d =
// 224, a = 104. Both ends of a region are inclusive, hence the - 1.
Region icon_region(int k) {
  static constexpr int kColD[6] = {272, 224, 176, 128, 80, 32};
  static constexpr int kRowA[3] = {152, 104, 56};
  int d = kColD[k % 6], a = kRowA[k / 6];
  return {d, d + kIconSide - 1, a, a + kIconSide - 1};
}

// Four frames in a two by two block, f being 0..3. Frame 0 is at the block's bottom right as the
// sheet is viewed, and frame 3, at d = 201, a = 33, is at its top left.
Region frame_region(int f) {
  int d = f % 2 == 0 ? 180 : 201;
  int a = f < 2 ? 12 : 33;
  return {d, d + kFrameSide - 1, a, a + kFrameSide - 1};
}

Region piece_region(int p) {
  // Each entry is d1, d2, a1, a2 with both ends included: the first piece spans 38 columns and 19
  // rows. The order must match piece_name.
  static constexpr Region kPiece[kPieces] = {
      {279, 316, 11, 29}, {276, 313, 35, 52}, {251, 270, 14, 54}, {227, 245, 12, 49}};
  return kPiece[p];
}

// These also name the PNG files of the pieces, so changing one changes which file is read and
// written.
const char* piece_name(int p) {
  static const char* const kName[kPieces] = {"adelante", "atras", "abajo", "arriba"};
  return kName[p];
}

namespace {

bool inside(const Region& r, int d, int a) {
  return d >= r.d1 && d <= r.d2 && a >= r.a1 && a <= r.a2;
}

// Sheet column and row (from the top-left) of an upright region's pixel (x, y).
size_t upright_at(const Region& r, int x, int y) {
  // An upright picture's top left pixel sits at d2, a2, the region's highest values, because d and
  // a grow leftwards and upwards. Moving right in the picture therefore lowers d.
  return static_cast<size_t>(kSheetH - r.a2 + y) * kSheetW + (kSheetW - r.d2 + x);
}

}  // namespace

// Lays the pieces out on one indexed picture. Icons and pointer frames go in upright, button
// pieces turned by half a circle; decode_sheet undoes both.
std::string encode_sheet(const Sheet& s) {
  Indexed pic;
  pic.w = kSheetW;
  pic.h = kSheetH;
  // Pixels outside every region are read and dropped; a mid grey keeps the sheet legible.
  pic.px.assign(static_cast<size_t>(kSheetW) * kSheetH, 249);
  pic.palette.assign(256, Rgb{});
  for (int i = 0; i < 16; ++i) pic.palette[kFirstUiColour + i] = s.colours[i];
  // The copy loops index these vectors without checking, so a wrong size has to be refused before
  // each copy.
  auto check = [](const std::vector<uint8_t>& v, size_t n, const std::string& what) {
    if (v.size() != n)
      throw Error(what + ": " + std::to_string(v.size()) + " pixels, expected " +
                  std::to_string(n));
  };
  for (int k = 0; k < kIcons; ++k) {
    check(s.icons[k], kIconSide * kIconSide, "icon " + std::to_string(k));
    Region r = icon_region(k);
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x)
        pic.px[upright_at(r, x, y)] = s.icons[k][y * kIconSide + x];
  }
  for (int f = 0; f < kFrames; ++f) {
    check(s.frames[f], kFrameSide * kFrameSide, "pointer frame " + std::to_string(f + 1));
    Region r = frame_region(f);
    for (int y = 0; y < kFrameSide; ++y)
      for (int x = 0; x < kFrameSide; ++x)
        pic.px[upright_at(r, x, y)] = s.frames[f][y * kFrameSide + x];
  }
  for (int p = 0; p < kPieces; ++p) {
    Region r = piece_region(p);
    check(s.pieces[p], static_cast<size_t>(r.w() * r.h()), std::string("artwork ") + piece_name(p));
    // Screen pixel (x, y) of the piece comes from d = d1 + x, a = a1 + y.
    for (int y = 0; y < r.h(); ++y)
      for (int x = 0; x < r.w(); ++x)
        pic.px[static_cast<size_t>(kSheetH - (r.a1 + y)) * kSheetW + (kSheetW - (r.d1 + x))] =
            s.pieces[p][y * r.w() + x];
  }
  return encode_pcx256(pic);
}

Sheet decode_sheet(const std::string& f) {
  // The size test also covers the header fields read just below.
  if (f.size() < kPcxHeader || f[0] != 0x0A) throw Error("not a PCX file");
  // Little-endian. The casts to unsigned keep a byte of 80h or more from being sign-extended.
  auto get16 = [&](size_t at) {
    return static_cast<uint8_t>(f[at]) | (static_cast<uint8_t>(f[at + 1]) << 8);
  };
  // The header holds the first and last coordinates, both inclusive: 0 to 319 is a width of 320.
  int width = get16(8) - get16(4) + 1;
  int height = get16(10) - get16(6) + 1;
  Sheet s;
  // Next free pixel of each icon and frame. The scan meets an upright region in its own row order,
  // so a running count is enough as an index.
  std::array<size_t, kIcons> icon_n{};
  std::array<size_t, kFrames> frame_n{};
  // Sized in advance because the scan stores by index. Parts of a region that lie outside a
  // smaller sheet stay 0.
  for (auto& v : s.icons) v.assign(kIconSide * kIconSide, 0);
  for (auto& v : s.frames) v.assign(kFrameSide * kFrameSide, 0);
  for (int p = 0; p < kPieces; ++p)
    s.pieces[p].assign(static_cast<size_t>(piece_region(p).w() * piece_region(p).h()), 0);

  size_t pos = kPcxHeader;
  auto next = [&]() -> uint8_t {
    if (pos >= f.size()) throw Error("sheet ends inside its pixels");
    return static_cast<uint8_t>(f[pos++]);
  };
  // Walks the pixels in stored order, from the top left, with a and d counting down to 1. The
  // picture itself is not kept: each pixel goes straight to the region that holds it, or is
  // dropped.
  for (int a = height; a >= 1; --a) {
    int d = width;
    while (d >= 1) {
      uint8_t b = next();
      int count = 1;
      // Above C0h the low six bits are a run length and the next byte is the colour: C5 F9 is five
      // pixels of 249. C0h itself is taken as a single pixel.
      if (b > 0xC0) {
        count = b & 0x3F;
        b = next();
      }
      // A run ends with its row; any count left over is discarded and the next row starts from a
      // new byte.
      for (; count > 0 && d >= 1; --count, --d) {
        for (int k = 0; k < kIcons; ++k)
          if (inside(icon_region(k), d, a)) s.icons[k][icon_n[k]++] = b;
        for (int fr = 0; fr < kFrames; ++fr)
          if (inside(frame_region(fr), d, a)) s.frames[fr][frame_n[fr]++] = b;
        for (int p = 0; p < kPieces; ++p) {
          Region r = piece_region(p);
          // Pieces are stored half turned, so the scan meets them backwards and the index is
          // worked out from d1 and a1 instead of being counted.
          if (inside(r, d, a))
            s.pieces[p][static_cast<size_t>((a - r.a1) * r.w() + (d - r.d1))] = b;
        }
      }
    }
  }
  // The palette is looked for right after the last pixel read, not counted back from the end of
  // the file.
  if (pos >= f.size()) throw Error("sheet without its palette");
  ++pos;  // the marker byte
  // 256 entries of three bytes; only the sixteen interface colours are kept.
  if (f.size() - pos < 768) throw Error("sheet palette cut short");
  for (int i = 0; i < 16; ++i) {
    size_t at = pos + 3 * (kFirstUiColour + i);
    s.colours[i] = {static_cast<uint8_t>(f[at]), static_cast<uint8_t>(f[at + 1]),
                    static_cast<uint8_t>(f[at + 2])};
  }
  return s;
}

namespace {

std::array<Rgb, 16> read_colours(const std::string& path) {
  std::istringstream in(read_file(path));
  std::array<Rgb, 16> c{};
  std::string line;
  int n = 0, lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    int r, g, b;
    // A line that does not start with a number is skipped, which covers blank lines and those
    // emptied by the cut at '#'. `lineno` still counts them, so messages match the file.
    if (!(ls >> r)) continue;
    if (!(ls >> g >> b) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
      throw Error(path + ":" + std::to_string(lineno) + ": expected three numbers 0..255");
    // Checked before the store, which would otherwise write past the sixteenth entry.
    if (n == 16) throw Error(path + ": more than 16 colours");
    c[n++] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
  }
  if (n != 16) throw Error(path + ": " + std::to_string(n) + " colours, expected 16");
  return c;
}

// Turns a PNG into palette indices. Each pixel becomes either kTransparent or one of the sixteen
// interface colours, so artwork in other shades is drawn to the nearest.
std::vector<uint8_t> load_piece(const std::string& path, int w, int h,
                                const std::array<Rgb, 16>& colours) {
  Image img = read_png(path);
  if (img.w != w || img.h != h)
    throw Error(path + ": " + std::to_string(img.w) + "x" + std::to_string(img.h) + ", expected " +
                std::to_string(w) + "x" + std::to_string(h));
  std::vector<uint8_t> out(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t idx = kTransparent;
      // Alpha is cut at one half: 127 is transparent, 128 is treated as fully opaque.
      if (img.alpha(x, y) >= 128) {
        Rgb c = img.at(x, y);
        // -1 marks that no colour has been tried yet, since 0 is a real distance, an exact match.
        long best = -1;
        for (int i = 0; i < 16; ++i) {
          long dr = long{c.r} - colours[i].r, dg = long{c.g} - colours[i].g,
               db = long{c.b} - colours[i].b;
          // Squared distance, enough for comparing. From (250, 10, 0) to (255, 0, 0) it is 25 +
          // 100 + 0 = 125.
          long dist = dr * dr + dg * dg + db * db;
          // Strictly less, so between equal distances the earlier colour in the list wins.
          if (best < 0 || dist < best) {
            best = dist;
            idx = static_cast<uint8_t>(kFirstUiColour + i);
          }
        }
      }
      out[static_cast<size_t>(y * w + x)] = idx;
    }
  return out;
}

void save_piece(const std::string& path, const std::vector<uint8_t>& px, int w, int h,
                const std::array<Rgb, 16>& colours, bool transparent) {
  std::vector<uint8_t> rgba;
  for (uint8_t v : px) {
    // Indices below kFirstUiColour have no entry among the sixteen colours and are written with
    // the default Rgb.
    Rgb c = v >= kFirstUiColour ? colours[v - kFirstUiColour] : Rgb{};
    // `transparent` is set only for the pointer frames; in icons and button pieces each pixel is
    // saved opaque.
    bool clear = transparent && v == kTransparent;
    rgba.insert(rgba.end(), {c.r, c.g, c.b, static_cast<uint8_t>(clear ? 0 : 255)});
  }
  write_png_rgba(path, w, h, rgba);
}

// Pads to two digits, so 7 gives "07" and 12 gives "12". Loading and saving both build the icon
// names with it.
std::string two(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

}  // namespace

Sheet load_sheet_sources(const std::string& dir) {
  Sheet s;
  // Has to come first: load_piece matches pixels against these colours.
  s.colours = read_colours(dir + "/colores.txt");
  for (int k = 0; k < kIcons; ++k)
    s.icons[k] = load_piece(dir + "/icono" + two(k) + ".png", kIconSide, kIconSide, s.colours);
  // Files for frames count from 1, while those for icons count from 0.
  for (int f = 0; f < kFrames; ++f)
    s.frames[f] = load_piece(dir + "/raton" + std::to_string(f + 1) + ".png", kFrameSide,
                             kFrameSide, s.colours);
  for (int p = 0; p < kPieces; ++p) {
    Region r = piece_region(p);
    s.pieces[p] = load_piece(dir + "/" + piece_name(p) + ".png", r.w(), r.h(), s.colours);
  }
  return s;
}

void save_sheet_sources(const Sheet& s, const std::string& dir) {
  // The heading starts with '#', so read_colours skips it when the file is loaded again.
  std::string text = "# interface colours 240..255: red green blue\n";
  // Channels are bytes, but to_string writes them as decimal numbers, the form read_colours
  // expects.
  for (const Rgb& c : s.colours)
    text += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + "\n";
  write_file_atomic(dir + "/colores.txt", text);
  for (int k = 0; k < kIcons; ++k)
    save_piece(dir + "/icono" + two(k) + ".png", s.icons[k], kIconSide, kIconSide, s.colours,
               false);
  for (int f = 0; f < kFrames; ++f)
    save_piece(dir + "/raton" + std::to_string(f + 1) + ".png", s.frames[f], kFrameSide, kFrameSide,
               s.colours, true);
  for (int p = 0; p < kPieces; ++p) {
    Region r = piece_region(p);
    save_piece(dir + "/" + piece_name(p) + ".png", s.pieces[p], r.w(), r.h(), s.colours, false);
  }
}

}  // namespace cdtools
