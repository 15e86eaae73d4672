// A program's screenshot as found on a collection (PCX, PNG, GIF or BMP, of any size) turned into
// the picture the viewer shows: 640 x 480, 16 colours when it has no more, else 256. GIF and
// BMP are read through netpbm's giftopnm and bmptopnm, run as child programs.
#pragma once

#include <string>

#include "tools/png_io.h"

namespace cdtools {

constexpr int kMaxSourceSide = 4096;  // larger pictures are refused, not decoded

// The picture's pixels; throws Error saying why it cannot be read.
Image load_picture(const std::string& path);
// Scaled by a whole factor (or shrunk) to fit 640 x 480 and centred on black.
Image fit_screen(const Image& img);
// The PCX file for the viewer.
std::string screen_pcx(const Image& fitted);

// PNM (P4, P5, P6) as netpbm writes it.
Image decode_pnm(const std::string& bytes);

}  // namespace cdtools
