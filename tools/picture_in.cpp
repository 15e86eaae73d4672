// A collection's screenshot brought in: read as PCX or PNG, or through netpbm for GIF and BMP,
// fitted to 640 x 480 and reduced to 16 or 256 colours, and written as the viewer's PCX.
#include "tools/picture_in.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "tools/atomic_file.h"
#include "tools/child_process.h"
#include "tools/pcx.h"
#include "tools/quantize.h"

namespace cdtools {
namespace {

// Brings a picture file of several kinds to one screen-sized PCX. load_picture chooses a reader by
// the file's extension, and each path ends in the same RGBA Image: from_indexed for PCX,
// decode_pnm for what the netpbm tools print. The result is meant to go through fit_screen, which
// scales it and removes transparency, and then screen_pcx, which counts the colours to choose the
// format. Source sides are limited to kMaxSourceSide in load_picture and decode_pnm.
std::string upper_ext(const std::string& path) {
  std::string e = std::filesystem::path(path).extension().string();
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e;
}

Image from_indexed(const Indexed& pic) {
  Image img;
  img.w = pic.w;
  img.h = pic.h;
  img.rgba.resize(static_cast<size_t>(pic.w) * pic.h * 4);
  for (size_t i = 0; i < pic.px.size(); ++i) {
    // An index past the palette's end becomes black instead of reading outside it.
    Rgb c = pic.px[i] < pic.palette.size() ? pic.palette[pic.px[i]] : Rgb{};
    img.rgba[4 * i] = c.r;
    img.rgba[4 * i + 1] = c.g;
    img.rgba[4 * i + 2] = c.b;
    img.rgba[4 * i + 3] = 255;
  }
  return img;
}

// Takes the offsets of the first and last coordinate, both inclusive, so 0 and 319 give 320. The
// caller must have checked that the header is complete.
int pcx_side(const std::string& f, size_t lo, size_t hi) {
  auto v = [&](size_t at) {
    return static_cast<uint8_t>(f[at]) | (static_cast<uint8_t>(f[at + 1]) << 8);
  };
  return v(hi) - v(lo) + 1;
}

}  // namespace

Image decode_pnm(const std::string& b) {
  size_t pos = 0;
  // Skips blanks and # comments, then returns the next word and leaves pos on the blank that ends
  // it. At the end of the data it returns an empty string, which atol turns into 0 and the size
  // check refuses.
  auto token = [&]() -> std::string {
    while (pos < b.size()) {
      if (b[pos] == '#') {
        while (pos < b.size() && b[pos] != '\n') ++pos;
      } else if (std::isspace(static_cast<unsigned char>(b[pos]))) {
        ++pos;
      } else {
        break;
      }
    }
    size_t start = pos;
    while (pos < b.size() && !std::isspace(static_cast<unsigned char>(b[pos]))) ++pos;
    return b.substr(start, pos - start);
  };
  std::string magic = token();
  if (magic != "P4" && magic != "P5" && magic != "P6") throw Error("not a PNM picture");
  long w = std::atol(token().c_str()), h = std::atol(token().c_str());
  // P4 has no maximum value in its header; asking for one would eat into the pixels.
  long maxval = magic == "P4" ? 1 : std::atol(token().c_str());
  if (w < 1 || h < 1 || w > kMaxSourceSide || h > kMaxSourceSide || maxval < 1 || maxval > 65535)
    throw Error("picture of " + std::to_string(w) + " x " + std::to_string(h) + " refused");
  // Only one may be skipped, as the first pixel byte can itself have the value of a blank.
  ++pos;  // the one blank after the header
  Image img;
  img.w = static_cast<int>(w);
  img.h = static_cast<int>(h);
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  const size_t sample = maxval > 255 ? 2 : 1;
  const size_t channels = magic == "P6" ? 3 : 1;
  // P4 packs eight pixels to a byte and starts each row on a new one: 10 pixels take 2 bytes.
  const size_t row =
      magic == "P4" ? static_cast<size_t>((w + 7) / 8) : static_cast<size_t>(w) * channels * sample;
  // This one test covers the reads in the loop below.
  if (b.size() < pos + row * static_cast<size_t>(h)) throw Error("PNM picture ends early");
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      uint8_t rgb[3];
      const unsigned char* r =
          reinterpret_cast<const unsigned char*>(b.data()) + pos + row * static_cast<size_t>(y);
      if (magic == "P4") {
        // In P4 a set bit is black.
        rgb[0] = rgb[1] = rgb[2] = (r[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
      } else {
        for (size_t c = 0; c < 3; ++c) {
          // Grey has one sample per pixel, read three times. Two-byte samples come high byte
          // first, and values are scaled to 0..255: 7 of 15 gives 119.
          size_t at = (static_cast<size_t>(x) * channels + (channels == 3 ? c : 0)) * sample;
          long v = sample == 2 ? (r[at] << 8 | r[at + 1]) : r[at];
          rgb[c] = static_cast<uint8_t>(v * 255 / maxval);
        }
      }
      uint8_t* p = &img.rgba[4 * (static_cast<size_t>(y) * w + x)];
      p[0] = rgb[0];
      p[1] = rgb[1];
      p[2] = rgb[2];
    }
  return img;
}

Image load_picture(const std::string& path) {
  const std::string ext = upper_ext(path);
  if (ext == ".PNG") {
    Image img = read_png(path);
    // Tighter than the limit read_png applies itself.
    if (img.w > kMaxSourceSide || img.h > kMaxSourceSide) throw Error("picture too large");
    return img;
  }
  if (ext == ".PCX") {
    std::string f = read_file(path);
    if (f.size() < kPcxHeader) throw Error("not a PCX file");
    // The size is checked before decode_pcx allocates buffers from it.
    int w = pcx_side(f, 4, 8), h = pcx_side(f, 6, 10);
    if (w < 1 || h < 1 || w > kMaxSourceSide || h > kMaxSourceSide)
      throw Error("PCX of " + std::to_string(w) + " x " + std::to_string(h) + " refused");
    return from_indexed(decode_pcx(f));
  }
  if (ext == ".GIF" || ext == ".BMP") {
    const std::string tool = ext == ".GIF" ? "giftopnm" : "bmptopnm";
    if (find_on_path(tool).empty()) throw Error(tool + " (netpbm) is not installed");
    ChildLimits limits;
    limits.seconds = 30;
    // Room for the largest P6 accepted, three samples of two bytes per pixel, plus its header.
    limits.max_output = static_cast<size_t>(kMaxSourceSide) * kMaxSourceSide * 6 + 1024;
    ChildResult r = run_child({tool, path}, limits);
    if (!r.ok()) {
      // Without a reason from run_child, the first line of the tool's error output serves.
      std::string msg = r.why.empty() ? r.err.substr(0, r.err.find('\n')) : r.why;
      throw Error(tool + ": " + msg);
    }
    return decode_pnm(r.out);
  }
  throw Error("not a picture");
}

// Both sides of img must be at least 1, as they are divided by.
Image fit_screen(const Image& img) {
  constexpr int kWidth = 640, kHeight = 480;
  Image out;
  out.w = kWidth;
  out.h = kHeight;
  out.rgba.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  // Old screenshots are 320 x 200 or 640 x 350: whole factors keep their pixels square and sharp.
  int k = std::min(kWidth / img.w, kHeight / img.h);
  // At 320 x 200 k is 2, giving 640 x 400 with 40 black rows above and below. k is 0 as soon as
  // one side exceeds the screen.
  int dw, dh;
  if (k >= 1) {
    dw = img.w * k;
    dh = img.h * k;
  } else {
    double s = std::min(static_cast<double>(kWidth) / img.w, static_cast<double>(kHeight) / img.h);
    // A very flat picture would vanish: 4096 x 4 shrinks to 640 x 0.625, which is kept at one row.
    dw = std::max(1, static_cast<int>(img.w * s));
    dh = std::max(1, static_cast<int>(img.h * s));
  }
  int ox = (kWidth - dw) / 2, oy = (kHeight - dh) / 2;
  for (int y = 0; y < dh; ++y) {
    // Takes the nearest source row at or above, without blending, so no new colours arise. At
    // factor 2, rows 0 and 1 both come from source row 0.
    int sy = static_cast<int>(static_cast<long>(y) * img.h / dh);
    for (int x = 0; x < dw; ++x) {
      int sx = static_cast<int>(static_cast<long>(x) * img.w / dw);
      const uint8_t* s = &img.rgba[4 * (static_cast<size_t>(sy) * img.w + sx)];
      uint8_t* d = &out.rgba[4 * (static_cast<size_t>(oy + y) * kWidth + ox + x)];
      // A transparent pixel shows black, as the viewer has no background of its own.
      unsigned a = s[3];
      d[0] = static_cast<uint8_t>(s[0] * a / 255);
      d[1] = static_cast<uint8_t>(s[1] * a / 255);
      d[2] = static_cast<uint8_t>(s[2] * a / 255);
    }
  }
  return out;
}

std::string screen_pcx(const Image& fitted) {
  std::set<uint32_t> colours;
  // Counting stops at the 17th colour, which already settles the choice. The black border counts
  // as a colour too.
  for (size_t i = 0; i < fitted.rgba.size() && colours.size() <= 16; i += 4)
    colours.insert(static_cast<uint32_t>(fitted.rgba[i]) << 16 | fitted.rgba[i + 1] << 8 |
                   fitted.rgba[i + 2]);
  if (colours.size() <= 16) return encode_pcx16(to_indexed(fitted, 16));
  return encode_pcx256(to_indexed(fitted, 256));
}

}  // namespace cdtools
