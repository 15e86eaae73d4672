// Code page 850, the PC's character set for every text the system shows, stores or prints.
//
// Texts are written in the source as they read, in UTF-8, and turned into code page 850 bytes
// at compile time by the _cp literal:  cprintf("Cargando fichero de Configuración.   "_cp);
// A character that code page 850 lacks is a compile error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp850 {

// Unicode code points of bytes 80h..FFh.
inline constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// The byte for a code point, or -1 when code page 850 has none.
constexpr int from_unicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

constexpr char32_t to_unicode(unsigned char b) { return b < 0x80 ? b : kHigh[b - 0x80]; }

// Decodes one UTF-8 sequence at s[i] (advancing i); returns U+FFFD on a malformed one.
constexpr char32_t next_utf8(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    auto d = static_cast<unsigned char>(s[i]);
    if ((d & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (d & 0x3F);
    ++i;
  }
  return cp;
}

// DOS's upper-casing for code page 850, for file names and case-blind comparison: a-z, and
// each lower-case letter of 80h..FFh whose upper-case form lies there too (\xA0 á -> \xB5 Á).
// The rest stay: ÿ, ƒ and µ have no upper-case form in the code page, ß has none of one letter,
// and ı's is the plain I, which would give I a second spelling.
uint8_t to_upper(uint8_t b);
std::string to_upper(std::string_view bytes);

// Runtime conversions for console output, catalogs made from readable sources and script text.
std::string to_utf8(std::string_view cp850_bytes);
// Converts UTF-8 text; returns false (and the offset of the first bad character in *bad_at)
// when a character has no code page 850 byte.
bool from_utf8(std::string_view utf8, std::string& out, std::size_t* bad_at = nullptr);
void append_utf8(std::string& out, char32_t cp);

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <std::size_t N>
struct Bytes {
  char data[N]{};
  std::size_t size = 0;
};

template <Utf8Literal L>
consteval auto convert() {
  constexpr std::size_t n = sizeof(L.text);
  Bytes<n> out{};
  std::string_view s(L.text, n - 1);
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = next_utf8(s, i);
    int b = from_unicode(cp);
    if (b < 0) throw "character not in code page 850";
    out.data[out.size++] = static_cast<char>(b);
  }
  out.data[out.size] = 0;
  return out;
}

template <Utf8Literal L>
inline constexpr auto kConverted = convert<L>();

}  // namespace cp850

// "Configuración"_cp : the code page 850 bytes of the text, zero-terminated, in static storage.
template <cp850::Utf8Literal L>
constexpr const char* operator""_cp() {
  return cp850::kConverted<L>.data;
}
