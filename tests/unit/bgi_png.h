// Writes part of the screen as an RGB PNG, each pixel blown up to k x k, through the DAC: the
// graphics tests' way to let a person look at what the kernel drew.
#pragma once

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/devices/vga/vga.h"

namespace testing_support {

inline bool write_screen_png(const std::string& path, int x0, int y0, int w, int h, int k) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w * k), static_cast<png_uint_32>(h * k), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const uint8_t* dac = pc::vga_dac();
  const uint8_t* fb = pc::vga_framebuffer();
  std::vector<uint8_t> row(static_cast<size_t>(w) * k * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t c = fb[(y0 + y) * pc::kScreenW + x0 + x];
      for (int i = 0; i < k; ++i)
        for (int ch = 0; ch < 3; ++ch)
          row[(static_cast<size_t>(x) * k + i) * 3 + ch] =
              static_cast<uint8_t>(dac[c * 3 + ch] * 255 / 63);
    }
    for (int i = 0; i < k; ++i) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace testing_support
