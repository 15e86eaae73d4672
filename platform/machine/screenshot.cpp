// A screenshot taken: the picture's palette indices and the DAC's colours written as a PNG.
#include "platform/machine/screenshot.h"

#include <png.h>

#include <cstdio>

#include "platform/host/door.h"

namespace pc {

bool screenshot_write(const std::string& path, std::string* error) {
  Snapshot snap;
  door::picture(snap);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failure in any png call below
  // lands in this branch too; the null tests come first because png_jmpbuf needs a valid png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    if (error) *error = "PNG encoder failed for " + path;
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(snap.width),
               static_cast<png_uint_32>(snap.height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color pal[256];
  // Only the first snap.colours entries are filled, and the same count goes to png_set_PLTE, so
  // the unset rest is not read.
  for (int i = 0; i < snap.colours; ++i)
    pal[i] = {snap.palette[i][0], snap.palette[i][1], snap.palette[i][2]};
  png_set_PLTE(png, info, pal, snap.colours);
  png_write_info(png, info);
  // Rows lie end to end, one byte a pixel: at width 320, row 2 starts at byte 640.
  for (int y = 0; y < snap.height; ++y)
    png_write_row(png, snap.index.data() + static_cast<size_t>(y) * snap.width);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing flushes stdio's buffer, so a full disk may show only here.
  return std::fclose(f) == 0;
}

}  // namespace pc
