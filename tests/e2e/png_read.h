// Reads an indexed PNG screenshot: the palette index of every pixel and the palette.
#pragma once

#include <png.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

// Lets tests compare screens by palette index instead of colour. read_screenshot fills index with
// one byte per pixel, row after row without padding, and at() relies on that layout without
// checking bounds: at width 640, pixel (600, 450) is byte 450 * 640 + 600 = 288600.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint8_t> index;
  std::vector<std::array<uint8_t, 3>> palette;
  uint8_t at(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
};

inline bool read_screenshot(const std::string& path, Screenshot& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given above, libpng reports a failure in the calls below by jumping
  // back here, so a damaged file returns false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // Only 8-bit palette images have rows of exactly width bytes, the size reserved below.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp pal = nullptr;
  int n = 0;
  png_get_PLTE(png, info, &pal, &n);
  out.palette.clear();
  for (int i = 0; i < n; ++i) out.palette.push_back({pal[i].red, pal[i].green, pal[i].blue});
  out.index.assign(static_cast<size_t>(out.width) * out.height, 0);
  // libpng decodes straight into index through these pointers, so index must not be resized before
  // the read ends.
  std::vector<png_bytep> rows(static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y)
    rows[static_cast<size_t>(y)] = out.index.data() + static_cast<size_t>(y) * out.width;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

}  // namespace e2e
