// Code page 850 at run time: its bytes turned into UTF-8 and back, and upper-cased by a table
// made at compile time.
#include "platform/dos/cp850.h"

namespace cp850 {
namespace {

// The Unicode upper case of the letters code page 850 holds (Basic Latin, Latin-1, ı and ƒ).
constexpr char32_t unicode_upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ but ÷
  if (c == 0xFF) return 0x178;                               // ÿ -> Ÿ
  if (c == 0xB5) return 0x39C;                               // µ -> Greek Mu
  if (c == 0x131) return U'I';                               // ı
  if (c == 0x192) return 0x191;                              // ƒ
  return c;
}

struct UpperTable {
  uint8_t b[256];
};

constexpr UpperTable make_upper_table() {
  UpperTable t{};
  for (int i = 0; i < 256; ++i) {
    t.b[i] = static_cast<uint8_t>(i);
    int u = from_unicode(unicode_upper(to_unicode(static_cast<unsigned char>(i))));
    // An upper-half letter folds only within the upper half (see the header: ı stays).
    if (u >= 0 && (i < 0x80) == (u < 0x80)) t.b[i] = static_cast<uint8_t>(u);
  }
  return t;
}

constexpr UpperTable kUpper = make_upper_table();

}  // namespace

uint8_t to_upper(uint8_t b) { return kUpper.b[b]; }

std::string to_upper(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(kUpper.b[static_cast<uint8_t>(c)]);
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) append_utf8(out, to_unicode(static_cast<unsigned char>(c)));
  return out;
}

bool from_utf8(std::string_view utf8, std::string& out, std::size_t* bad_at) {
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t at = i;
    int b = from_unicode(next_utf8(utf8, i));
    if (b < 0) {
      if (bad_at) *bad_at = at;
      return false;
    }
    out += static_cast<char>(b);
  }
  return true;
}

}  // namespace cp850
