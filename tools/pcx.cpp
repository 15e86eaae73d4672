// PCX in and out: the header, each line's run-length coding, 256-colour and 16-colour pictures
// encoded, and a picture of either kind decoded.
#include "tools/pcx.h"

#include <cstdint>

#include "tools/atomic_file.h"

namespace cdtools {
namespace {

// Turns indexed pictures into PCX bytes and back. Both encoders check the size, write the common
// header and pass padded lines to encode_line, one per row for 256 colours and four bit planes per
// row for 16. decode_pcx goes the other way: it validates the header, expands the runs into one
// buffer of padded lines, and only then picks out pixels and palette. Header numbers are two
// bytes, low byte first, in both directions.
void put16(std::string& s, size_t at, int v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
int get16(const std::string& s, size_t at) {
  // The casts keep a byte from 80h up from being sign-extended where char is signed.
  return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8);
}

std::string header(const Indexed& pic, int bits, int planes, int bytes_per_line) {
  std::string h(kPcxHeader, '\0');
  h[0] = 0x0A;  // manufacturer
  h[1] = 5;     // version
  h[2] = 1;     // run-length coded
  h[3] = static_cast<char>(bits);
  put16(h, 4, 0);
  put16(h, 6, 0);
  // The header holds the last column and row, not the size: a width of 640 is stored as 639, bytes
  // 7Fh 02h.
  put16(h, 8, pic.w - 1);
  put16(h, 10, pic.h - 1);
  put16(h, 12, 72);
  put16(h, 14, 72);
  // A 256-colour picture gets its first 16 colours here too; its full palette follows the pixels.
  for (size_t i = 0; i < 16 && i < pic.palette.size(); ++i) {
    h[16 + 3 * i] = static_cast<char>(pic.palette[i].r);
    h[17 + 3 * i] = static_cast<char>(pic.palette[i].g);
    h[18 + 3 * i] = static_cast<char>(pic.palette[i].b);
  }
  h[65] = static_cast<char>(planes);
  put16(h, 66, bytes_per_line);
  put16(h, 68, 1);  // colour palette
  return h;
}

// One line of one plane. A byte from C0h up is always written as a run, so every decoder reads
// it alike; runs stop at the line's end.
void encode_line(std::string& out, const uint8_t* p, int n) {
  // The two top bits mark a run and the low six hold its length, hence the limit of 63. Three
  // bytes 05h become C3h 05h, a lone 05h stays as it is, and a lone C5h becomes C1h C5h, since
  // bare it would read as a run length.
  int i = 0;
  while (i < n) {
    int run = 1;
    while (i + run < n && run < 63 && p[i + run] == p[i]) ++run;
    if (run > 1 || p[i] >= 0xC0) out += static_cast<char>(0xC0 | run);
    out += static_cast<char>(p[i]);
    i += run;
  }
}

void check_size(const Indexed& pic) {
  // The upper bound keeps the last column and row within their 16-bit fields.
  if (pic.w < 1 || pic.h < 1 || pic.w > 65535 || pic.h > 65535)
    throw Error("picture size " + std::to_string(pic.w) + "x" + std::to_string(pic.h) +
                " cannot be a PCX");
}

}  // namespace

std::string encode_pcx256(const Indexed& pic) {
  check_size(pic);
  // Lines have an even number of bytes: 319 pixels take 320, and the spare byte stays zero.
  int bpl = (pic.w + 1) & ~1;
  std::string out = header(pic, 8, 1, bpl);
  std::vector<uint8_t> line(static_cast<size_t>(bpl), 0);
  for (int y = 0; y < pic.h; ++y) {
    for (int x = 0; x < pic.w; ++x) line[x] = pic.px[static_cast<size_t>(y) * pic.w + x];
    encode_line(out, line.data(), bpl);
  }
  out += '\x0C';
  for (size_t i = 0; i < 256; ++i) {
    Rgb c = i < pic.palette.size() ? pic.palette[i] : Rgb{};
    out += static_cast<char>(c.r);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.b);
  }
  return out;
}

std::string encode_pcx16(const Indexed& pic) {
  check_size(pic);
  // Eight pixels to a byte, rounded up to an even count: 640 pixels give 80 bytes, 641 give 81 and
  // so 82.
  int bpl = ((pic.w + 7) / 8 + 1) & ~1;
  std::string out = header(pic, 1, 4, bpl);
  std::vector<uint8_t> plane(static_cast<size_t>(bpl));
  for (int y = 0; y < pic.h; ++y) {
    for (int p = 0; p < 4; ++p) {
      // Bits are only ever set below, so those of the previous plane must be cleared first.
      std::fill(plane.begin(), plane.end(), 0);
      for (int x = 0; x < pic.w; ++x)
        if (pic.px[static_cast<size_t>(y) * pic.w + x] & (1 << p))
          plane[x / 8] = static_cast<uint8_t>(plane[x / 8] | (0x80 >> (x % 8)));
      encode_line(out, plane.data(), bpl);
    }
  }
  return out;
}

Indexed decode_pcx(const std::string& f) {
  if (f.size() < kPcxHeader || f[0] != 0x0A) throw Error("not a PCX file");
  int bits = static_cast<uint8_t>(f[3]);
  int planes = static_cast<uint8_t>(f[65]);
  int bpl = get16(f, 66);
  Indexed pic;
  // Both corners are inclusive, and the upper left one need not be at 0.
  pic.w = get16(f, 8) - get16(f, 4) + 1;
  pic.h = get16(f, 10) - get16(f, 6) + 1;
  if (pic.w < 1 || pic.h < 1) throw Error("PCX with no pixels");
  bool c256 = bits == 8 && planes == 1;
  bool c16 = bits == 1 && planes == 4;
  if (!c256 && !c16)
    throw Error("PCX of " + std::to_string(bits) + " bits and " + std::to_string(planes) +
                " planes");
  // Guarantees that the pixel loop below stays inside each row; bytes beyond the width are
  // padding.
  if (bpl * 8 < pic.w * bits) throw Error("PCX lines shorter than the picture");

  size_t line = static_cast<size_t>(bpl) * planes;
  std::vector<uint8_t> data(line * pic.h);
  size_t pos = kPcxHeader, n = 0;
  // The header fixes how many bytes are wanted. Runs may cross line ends here, unlike in
  // encode_line, and whatever a last run has in excess is dropped. A run of length 0 adds nothing
  // but still uses up its two bytes.
  while (n < data.size()) {
    if (pos >= f.size()) throw Error("PCX ends inside its pixels");
    uint8_t b = static_cast<uint8_t>(f[pos++]);
    int count = 1;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      if (pos >= f.size()) throw Error("PCX ends inside its pixels");
      b = static_cast<uint8_t>(f[pos++]);
    }
    for (int k = 0; k < count && n < data.size(); ++k) data[n++] = b;
  }
  pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
  for (int y = 0; y < pic.h; ++y) {
    const uint8_t* row = &data[y * line];
    for (int x = 0; x < pic.w; ++x) {
      uint8_t v = 0;
      if (c256) {
        v = row[x];
      } else {
        // Plane p supplies bit p of the index, and the leftmost pixel is the top bit of its byte.
        // A pixel set in planes 0 and 2 only has index 5.
        for (int p = 0; p < 4; ++p)
          if (row[p * bpl + x / 8] & (0x80 >> (x % 8))) v = static_cast<uint8_t>(v | (1 << p));
      }
      pic.px[static_cast<size_t>(y) * pic.w + x] = v;
    }
  }
  if (c256) {
    // The palette is found from the end of the file: the marker and 256 times 3 bytes, 769 in all.
    if (f.size() < 769 || f[f.size() - 769] != 0x0C)
      throw Error("PCX without its 256-colour palette");
    size_t at = f.size() - 768;
    for (int i = 0; i < 256; ++i)
      pic.palette.push_back({static_cast<uint8_t>(f[at + 3 * i]),
                             static_cast<uint8_t>(f[at + 3 * i + 1]),
                             static_cast<uint8_t>(f[at + 3 * i + 2])});
  } else {
    for (int i = 0; i < 16; ++i)
      pic.palette.push_back({static_cast<uint8_t>(f[16 + 3 * i]),
                             static_cast<uint8_t>(f[17 + 3 * i]),
                             static_cast<uint8_t>(f[18 + 3 * i])});
  }
  return pic;
}

}  // namespace cdtools
