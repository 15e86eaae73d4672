// The icon sheet ZUMBEL2.IMG: one 256-colour PCX holding the 18 category and list icons, the
// four frames of the animated pointer, the four pieces of button artwork and, in palette
// entries 240..255, the interface colours.
//
// Regions are given as the system finds them: d is the column counted from the sheet's right
// edge (rightmost d = 1), a the row counted from the bottom (bottom a = 1). Icons and pointer
// frames are read in file order, so they stand upright on the sheet; the artwork is drawn at
// screen (d + X, a + Y) and so is stored turned through 180 degrees.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/png_io.h"

namespace cdtools {

constexpr int kSheetW = 320;
constexpr int kSheetH = 200;
constexpr int kIcons = 18;
constexpr int kIconSide = 47;
constexpr int kFrames = 4;
constexpr int kFrameSide = 20;
constexpr int kPieces = 4;
constexpr uint8_t kFirstUiColour = 240;
constexpr uint8_t kTransparent = 253;  // pointer frames: shows what lies under the pointer

struct Region {
  int d1, d2, a1, a2;  // inclusive ranges
  int w() const { return d2 - d1 + 1; }
  int h() const { return a2 - a1 + 1; }
};

Region icon_region(int k);
Region frame_region(int f);
// Pieces: 0 forward, 1 back, 2 down, 3 up.
Region piece_region(int p);
const char* piece_name(int p);  // "adelante", "atras", "abajo", "arriba"

// Everything a sheet holds, as palette indices in the orientation seen on screen.
struct Sheet {
  std::array<std::vector<uint8_t>, kIcons> icons;    // 47 x 47, row after row
  std::array<std::vector<uint8_t>, kFrames> frames;  // 20 x 20
  std::array<std::vector<uint8_t>, kPieces> pieces;  // piece_region(p).w() x h()
  std::array<Rgb, 16> colours;                       // palette entries 240..255
};

std::string encode_sheet(const Sheet& s);
// Reads a sheet region by region the way the system does (row a = H down to 1, column d = W
// down to 1, a run cut at its row's end), whatever the sheet's size.
Sheet decode_sheet(const std::string& file);

// The sheet's sources in a directory: colores.txt (16 lines "R G B" for entries 240..255),
// icono00.png .. icono17.png, raton1.png .. raton4.png, and adelante/atras/abajo/arriba.png.
// Each pixel takes the nearest interface colour; a transparent pixel becomes colour 253.
Sheet load_sheet_sources(const std::string& dir);
void save_sheet_sources(const Sheet& s, const std::string& dir);

}  // namespace cdtools
