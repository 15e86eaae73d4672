// A PNG file read into RGBA pixels, and RGBA pixels written as a PNG file, through libpng.
#include "tools/png_io.h"

#include <png.h>

#include "tools/atomic_file.h"

namespace cdtools {

Image read_png(const std::string& path) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) throw Error(path + ": " + img.message);
  // Far past any picture a CD holds (the screen is 640 x 480): a header may declare sizes that
  // the data never fills, and nothing that large is allocated for it.
  constexpr png_uint_32 kMaxSide = 8192;
  if (img.width > kMaxSide || img.height > kMaxSide) {
    png_image_free(&img);
    throw Error(path + ": " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                " pixels, at most " + std::to_string(kMaxSide) + " on a side");
  }
  Image out;
  out.w = static_cast<int>(img.width);
  out.h = static_cast<int>(img.height);
  size_t pixels = static_cast<size_t>(out.w) * out.h;
  if (img.format & PNG_FORMAT_FLAG_COLORMAP) {
    // A palette picture: read its indices as they are.
    img.format = PNG_FORMAT_RGBA_COLORMAP;
    out.indexed = true;
    out.index.resize(pixels);
    std::vector<uint8_t> cmap(PNG_IMAGE_COLORMAP_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.index.data(), 0, cmap.data()))
      throw Error(path + ": " + img.message);
    size_t n = img.colormap_entries;
    // A pixel may name an entry past the palette the file gives, which has no colour.
    for (size_t i = 0; i < pixels; ++i)
      if (out.index[i] >= n)
        throw Error(path + ": palette index " + std::to_string(out.index[i]) + " past the " +
                    std::to_string(n) + " colours of the palette");
    for (size_t i = 0; i < n; ++i)
      out.palette.push_back({cmap[4 * i], cmap[4 * i + 1], cmap[4 * i + 2]});
    out.rgba.resize(4 * pixels);
    for (size_t i = 0; i < pixels; ++i)
      for (int c = 0; c < 4; ++c) out.rgba[4 * i + c] = cmap[4 * out.index[i] + c];
  } else {
    img.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr))
      throw Error(path + ": " + img.message);
  }
  return out;
}

void write_png_rgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr))
    throw Error(path + ": " + img.message);
}

void write_png_indexed(const std::string& path, int w, int h, const std::vector<uint8_t>& index,
                       const std::vector<Rgb>& palette) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGB_COLORMAP;
  img.colormap_entries = static_cast<png_uint_32>(palette.size());
  std::vector<uint8_t> cmap;
  for (const Rgb& c : palette) cmap.insert(cmap.end(), {c.r, c.g, c.b});
  if (!png_image_write_to_file(&img, path.c_str(), 0, index.data(), 0, cmap.data()))
    throw Error(path + ": " + img.message);
}

}  // namespace cdtools
