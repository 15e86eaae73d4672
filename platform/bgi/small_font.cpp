// The glyphs of the stroked small font. Each glyph is written as polylines of "x,y" grid points
// separated by "/"; "#x0,y0 x1,y1" is a filled block. Rows as in small_font.h: capital accents
// 0-1, capitals 2-8, x-height 4-8, descenders 9-10. Most letters are 4 units wide (columns 0-3)
// with one unit of space after them, an advance of 5 like the blank's, so texts padded with
// blanks line up with the letters the blanks stand for; wide letters (m v w x M S T V W X Y)
// take 5 units and an advance of 6, narrow ones less.
//
// The accented letters of code page 850 are composed: their base letter, then an accent placed
// over the middle of the base letter's strokes (one row lower on small letters than on
// capitals).
#include "platform/bgi/small_font.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace bgi {
namespace {

struct Drawn {
  unsigned char code;
  int advance;
  const char* strokes;
};

// clang-format off
constexpr Drawn kDrawn[] = {
    {' ', 5, ""},
    {'!', 3, "1,2 1,6 / 1,8"},
    {'"', 4, "0,2 0,3 / 2,2 2,3"},
    {'#', 6, "1,3 1,7 / 3,3 3,7 / 0,4 4,4 / 0,6 4,6"},
    {'$', 5, "3,3 1,3 0,4 1,5 2,5 3,6 2,7 0,7 / 1,2 1,3 / 2,7 2,8"},
    {'%', 6, "0,7 4,3 / #0,2 1,3 / #3,7 4,8"},
    {'&', 6, "4,8 1,5 1,3 2,2 3,3 0,6 0,7 1,8 2,8 4,6"},
    {'\'', 2, "0,2 0,3"},
    {'(', 3, "1,1 0,2 0,8 1,9"},
    {')', 3, "0,1 1,2 1,8 0,9"},
    {'*', 6, "2,3 2,7 / 0,5 4,5 / 1,4 3,6 / 3,4 1,6"},
    {'+', 6, "2,3 2,7 / 0,5 4,5"},
    {',', 3, "1,8 1,9 0,10"},
    {'-', 5, "0,5 3,5"},
    {'.', 2, "0,8"},
    {'/', 6, "0,8 4,2"},
    {'0', 5, "1,2 2,2 3,3 3,7 2,8 1,8 0,7 0,3 1,2 / 1,6 2,4"},
    {'1', 5, "1,3 2,2 2,8 / 1,8 3,8"},
    {'2', 5, "0,3 1,2 2,2 3,3 3,4 0,7 0,8 3,8"},
    {'3', 5, "0,3 1,2 2,2 3,3 3,4 2,5 1,5 / 2,5 3,6 3,7 2,8 1,8 0,7"},
    {'4', 5, "2,8 2,2 0,4 0,6 3,6"},
    {'5', 5, "3,2 0,2 0,4 2,4 3,5 3,7 2,8 1,8 0,7"},
    {'6', 5, "3,2 1,2 0,3 0,7 1,8 2,8 3,7 3,6 2,5 0,5"},
    {'7', 5, "0,2 3,2 3,4 1,6 1,8"},
    {'8', 5, "1,2 2,2 3,3 3,4 2,5 1,5 0,4 0,3 1,2 / 1,5 0,6 0,7 1,8 2,8 3,7 3,6 2,5"},
    {'9', 5, "0,8 2,8 3,7 3,3 2,2 1,2 0,3 0,4 1,5 3,5"},
    {':', 2, "0,5 / 0,8"},
    {';', 3, "1,5 / 1,8 1,9 0,10"},
    {'<', 5, "3,2 0,5 3,8"},
    {'=', 6, "0,4 4,4 / 0,6 4,6"},
    {'>', 5, "0,2 3,5 0,8"},
    {'?', 5, "0,3 1,2 2,2 3,3 3,4 2,5 2,6 / 2,8"},
    {'@', 7, "4,8 1,8 0,7 0,3 1,2 4,2 5,3 5,6 / 5,6 3,6 2,5 3,4 4,4 4,6"},
    {'A', 5, "0,8 0,3 1,2 2,2 3,3 3,8 / 0,5 3,5"},
    {'B', 5, "0,2 0,8 2,8 3,7 3,6 2,5 0,5 / 0,2 2,2 3,3 3,4 2,5"},
    {'C', 5, "3,3 2,2 1,2 0,3 0,7 1,8 2,8 3,7"},
    {'D', 5, "0,2 0,8 2,8 3,7 3,3 2,2 0,2"},
    {'E', 5, "3,2 0,2 0,8 3,8 / 0,5 2,5"},
    {'F', 5, "3,2 0,2 0,8 / 0,5 2,5"},
    {'G', 5, "3,3 2,2 1,2 0,3 0,7 1,8 2,8 3,7 3,5 2,5"},
    {'H', 5, "0,2 0,8 / 3,2 3,8 / 0,5 3,5"},
    {'I', 4, "0,2 2,2 / 1,2 1,8 / 0,8 2,8"},
    {'J', 5, "1,2 3,2 / 3,2 3,7 2,8 1,8 0,7"},
    {'K', 5, "0,2 0,8 / 3,2 1,4 1,5 3,7 3,8 / 0,5 1,5"},
    {'L', 5, "0,2 0,8 3,8"},
    {'M', 6, "0,8 0,2 2,4 4,2 4,8"},
    {'N', 5, "0,8 0,2 1,3 1,4 2,5 2,6 3,7 / 3,2 3,8"},
    {'O', 5, "1,2 2,2 3,3 3,7 2,8 1,8 0,7 0,3 1,2"},
    {'P', 5, "0,8 0,2 2,2 3,3 3,4 2,5 0,5"},
    {'Q', 5, "1,2 2,2 3,3 3,7 2,8 1,8 0,7 0,3 1,2 / 2,8 3,9"},
    {'R', 5, "0,8 0,2 2,2 3,3 3,4 2,5 0,5 / 1,5 3,7 3,8"},
    {'S', 6, "4,3 3,2 1,2 0,3 0,4 1,5 3,5 4,6 4,7 3,8 1,8 0,7"},
    {'T', 6, "0,2 4,2 / 2,2 2,8"},
    {'U', 5, "0,2 0,7 1,8 2,8 3,7 3,2"},
    {'V', 6, "0,2 0,6 2,8 4,6 4,2"},
    {'W', 6, "0,2 0,8 2,6 4,8 4,2 / 2,4 2,6"},
    {'X', 6, "0,2 0,3 4,7 4,8 / 4,2 4,3 0,7 0,8"},
    {'Y', 6, "0,2 0,3 2,5 2,8 / 4,2 4,3 2,5"},
    {'Z', 5, "0,2 3,2 3,3 2,4 2,5 1,6 0,7 0,8 3,8"},
    {'[', 4, "2,1 0,1 0,9 2,9"},
    {'\\', 6, "0,2 4,8"},
    {']', 4, "0,1 2,1 2,9 0,9"},
    {'^', 6, "0,4 2,2 4,4"},
    {'_', 5, "0,10 3,10"},
    {'`', 3, "0,2 1,3"},
    {'a', 5, "1,4 2,4 3,5 3,8 / 3,6 1,6 0,7 1,8 3,8"},
    {'b', 5, "0,2 0,8 2,8 3,7 3,5 2,4 1,4 0,5"},
    {'c', 5, "3,4 1,4 0,5 0,7 1,8 3,8"},
    {'d', 5, "3,2 3,8 1,8 0,7 0,5 1,4 2,4 3,5"},
    {'e', 5, "0,6 3,6 3,5 2,4 1,4 0,5 0,7 1,8 3,8"},
    {'f', 5, "3,2 2,2 1,3 1,8 / 0,4 2,4"},
    {'g', 5, "3,4 3,9 2,10 0,10 / 3,4 1,4 0,5 0,7 1,8 3,8"},
    {'h', 5, "0,2 0,8 / 0,5 1,4 2,4 3,5 3,8"},
    {'i', 4, "0,4 1,4 1,8 / 0,8 2,8 / 1,2"},
    {'j', 4, "2,4 2,9 1,10 0,10 / 2,2"},
    {'k', 5, "0,2 0,8 / 3,4 1,6 3,8 / 0,6 1,6"},
    {'l', 4, "1,2 1,7 2,8"},
    {'m', 6, "0,4 0,8 / 0,5 1,4 2,5 2,8 / 2,5 3,4 4,5 4,8"},
    {'n', 5, "0,4 0,8 / 0,5 1,4 2,4 3,5 3,8"},
    {'o', 5, "1,4 2,4 3,5 3,7 2,8 1,8 0,7 0,5 1,4"},
    {'p', 5, "0,4 0,10 / 0,4 2,4 3,5 3,7 2,8 0,8"},
    {'q', 5, "3,4 3,10 / 3,4 1,4 0,5 0,7 1,8 3,8"},
    {'r', 5, "0,4 0,8 / 0,6 2,4 3,4"},
    {'s', 5, "3,4 1,4 0,5 1,6 2,6 3,7 2,8 0,8"},
    {'t', 4, "1,2 1,7 2,8 / 0,4 2,4"},
    {'u', 5, "0,4 0,7 1,8 2,8 3,7 / 3,4 3,8"},
    {'v', 6, "0,4 0,6 2,8 4,6 4,4"},
    {'w', 6, "0,4 0,7 1,8 2,7 3,8 4,7 4,4 / 2,6 2,7"},
    {'x', 6, "0,4 4,8 / 4,4 0,8"},
    {'y', 5, "0,4 0,7 1,8 3,8 / 3,4 3,9 2,10 0,10"},
    {'z', 5, "0,4 3,4 3,5 0,8 3,8"},
    {'{', 4, "2,1 1,2 1,4 0,5 1,6 1,8 2,9"},
    {'|', 2, "0,1 0,9"},
    {'}', 4, "0,1 1,2 1,4 2,5 1,6 1,8 0,9"},
    {'~', 6, "0,5 1,4 2,4 3,5 4,4"},

    // Letters and signs of code page 850 that are not an accent over a letter.
    {0x91, 8, "0,4 2,4 3,5 3,7 2,8 1,8 0,7 1,6 3,6 / 3,5 4,4 5,4 6,5 6,6 3,6 / 3,7 4,8 6,8"},  // ae
    {0x92, 8, "0,8 0,4 2,2 6,2 / 3,2 3,8 6,8 / 0,6 3,6 / 3,5 5,5"},                      // AE
    {0x9B, 5, "1,4 2,4 3,5 3,7 2,8 1,8 0,7 0,5 1,4 / 0,8 3,4"},                          // o slash
    {0x9C, 6, "4,3 3,2 2,2 1,3 1,7 0,8 4,8 / 0,5 3,5"},                                  // pound
    {0x9D, 5, "1,2 2,2 3,3 3,7 2,8 1,8 0,7 0,3 1,2 / 0,8 3,2"},                          // O slash
    {0x9E, 4, "0,4 2,6 / 2,4 0,6"},                                                      // times
    {0x9F, 5, "3,2 2,2 1,3 1,9 0,10 / 0,5 2,5"},                                         // florin
    {0xA6, 4, "2,2 1,2 0,3 1,4 2,4 / 2,2 2,4 / 0,6 2,6"},                                      // ordinal a
    {0xA7, 4, "1,2 2,3 1,4 0,3 1,2 / 0,6 2,6"},                                          // ordinal o
    {0xA8, 5, "3,7 2,8 1,8 0,7 0,6 1,5 1,4 / 1,2"},                                  // inverted ?
    {0xA9, 8, "2,2 4,2 6,4 6,6 4,8 2,8 0,6 0,4 2,2 / 2,6 2,4 4,4 4,5 2,5 / 3,5 4,6"},     // registered
    {0xAA, 6, "0,5 4,5 4,7"},                                                            // not
    {0xAB, 7, "0,3 1,2 1,5 / 0,5 2,5 / 2,8 5,4"},                                        // one half
    {0xAC, 7, "0,3 1,2 1,5 / 0,5 2,5 / 2,8 5,4 / 6,10 6,6 4,8 6,8"},                     // one quarter
    {0xAD, 3, "1,6 1,10 / 1,4"},                                                         // inverted !
    {0xAE, 6, "2,3 0,5 2,7 / 4,3 2,5 4,7"},                                              // guillemets
    {0xAF, 6, "0,3 2,5 0,7 / 2,3 4,5 2,7"},
    {0xB8, 8, "2,2 4,2 6,4 6,6 4,8 2,8 0,6 0,4 2,2 / 4,4 2,4 2,6 4,6"},                  // copyright
    {0xBD, 5, "3,4 1,4 0,5 0,7 1,8 3,8 / 2,3 2,9"},                                      // cent
    {0xBE, 6, "0,2 2,4 4,2 / 2,4 2,8 / 0,5 4,5 / 0,7 4,7"},                              // yen
    {0xCF, 6, "1,4 3,4 3,6 1,6 1,4 / 0,3 1,4 / 4,3 3,4 / 0,7 1,6 / 4,7 3,6"},            // currency
    {0xD0, 5, "1,4 2,4 3,5 3,7 2,8 1,8 0,7 0,5 1,4 / 3,5 3,4 1,2 / 1,3 3,2"},            // eth
    {0xD1, 7, "1,2 1,8 4,8 5,7 5,3 4,2 1,2 / 0,5 2,5"},                                  // Eth
    {0xD5, 4, "0,4 1,4 1,8 / 0,8 2,8"},                                                                // dotless i
    {0xDD, 2, "0,1 0,4 / 0,6 0,9"},                                                      // broken bar
    {0xE1, 5, "0,8 0,3 1,2 2,2 3,3 2,4 / 2,4 3,5 3,7 2,8 1,8"},                      // sharp s
    {0xE6, 5, "0,4 0,10 / 0,7 1,8 2,8 3,7 / 3,4 3,8"},                                   // micro
    {0xE7, 5, "0,2 0,10 / 0,4 2,4 3,5 3,7 2,8 0,8"},                                     // thorn
    {0xE8, 5, "0,2 0,8 / 0,3 2,3 3,4 3,5 2,6 0,6"},                                      // Thorn
    {0xEE, 6, "0,1 4,1"},                                                                // macron
    {0xEF, 4, "1,2 2,1"},                                                                // acute
    {0xF0, 5, "0,5 3,5"},                                                                // soft hyphen
    {0xF1, 6, "2,2 2,6 / 0,4 4,4 / 0,8 4,8"},                                            // plus-minus
    {0xF2, 6, "0,9 4,9 / 0,10 4,10"},                                                    // double low line
    {0xF3, 7, "0,2 2,2 1,3 2,4 0,5 / 2,8 5,4 / 6,10 6,6 4,8 6,8"},                       // three quarters
    {0xF4, 6, "2,9 2,2 4,2 4,9 / 2,2 1,2 0,3 0,4 1,5 2,5"},                              // pilcrow
    {0xF5, 5, "3,2 1,2 0,3 3,6 2,7 / 1,4 0,5 3,8 2,9 0,9"},                              // section
    {0xF6, 6, "0,5 4,5 / 2,3 / 2,7"},                                                    // divide
    {0xF7, 4, "1,9 2,10 0,10"},                                                          // cedilla
    {0xF8, 4, "0,3 1,2 2,3 1,4 0,3"},                                                    // degree
    {0xF9, 4, "0,2 / 2,2"},                                                              // diaeresis
    {0xFA, 2, "0,5"},                                                                    // middle dot
    {0xFB, 4, "0,2 1,1 1,5"},                                                            // superscripts
    {0xFC, 4, "0,1 2,1 1,2 2,3 1,4 0,4"},
    {0xFD, 4, "0,1 2,1 2,2 0,4 2,4"},
    {0xFE, 6, "#0,4 4,8"},                                                               // block cursor
    {0xFF, 5, ""},                                                                       // no-break space
};
// clang-format on

enum Accent { kAcute, kGrave, kCircumflex, kDiaeresis, kTilde, kRing, kCedilla };

// Each accent twice: over a letter of odd width, centred on column 2 (shifted to the letter's
// middle column), and over a letter of even width, laid over columns 0-3 (shifted to the
// letter's first column). Each in the small letters' form, then the capitals'.
struct AccentShape {
  const char* small;
  const char* capital;
};
constexpr AccentShape kAccentsOdd[] = {
    {"2,2 3,1", "2,1 3,0"},                          // acute
    {"1,1 2,2", "1,0 2,1"},                          // grave
    {"1,2 2,1 3,2", "1,1 2,0 3,1"},                  // circumflex
    {"1,2 / 3,2", "1,0 / 3,0"},                      // diaeresis
    {"0,2 1,1 2,2 3,2 4,1", "0,1 1,0 2,1 3,1 4,0"},  // tilde
    {"2,0 3,1 2,2 1,1 2,0", "2,0 3,1 2,2 1,1 2,0"},  // ring (the capital's sits on the apex)
    {"2,9 2,10 1,10", "2,9 2,10 1,10"},              // cedilla
};
constexpr AccentShape kAccentsEven[] = {
    {"1,2 2,1", "1,1 2,0"},                              // acute
    {"1,1 2,2", "1,0 2,1"},                              // grave
    {"0,2 1,1 2,1 3,2", "0,1 1,0 2,0 3,1"},              // circumflex
    {"0,2 / 3,2", "0,0 / 3,0"},                          // diaeresis
    {"0,2 1,1 2,2 3,1", "0,1 1,0 2,1 3,0"},              // tilde
    {"1,0 2,0 3,1 2,2 1,2 0,1 1,0", "0,1 1,0 2,0 3,1"},  // ring (the capital's closed by the top)
    {"2,9 2,10 1,10", "2,9 2,10 1,10"},                  // cedilla
};

struct Composed {
  unsigned char code;
  unsigned char base;
  Accent accent;
};
constexpr Composed kComposed[] = {
    {0x80, 'C', kCedilla},     {0x81, 'u', kDiaeresis},  {0x82, 'e', kAcute},
    {0x83, 'a', kCircumflex},  {0x84, 'a', kDiaeresis},  {0x85, 'a', kGrave},
    {0x86, 'a', kRing},        {0x87, 'c', kCedilla},    {0x88, 'e', kCircumflex},
    {0x89, 'e', kDiaeresis},   {0x8A, 'e', kGrave},      {0x8B, 0xD5, kDiaeresis},
    {0x8C, 0xD5, kCircumflex}, {0x8D, 0xD5, kGrave},     {0x8E, 'A', kDiaeresis},
    {0x8F, 'A', kRing},        {0x90, 'E', kAcute},      {0x93, 'o', kCircumflex},
    {0x94, 'o', kDiaeresis},   {0x95, 'o', kGrave},      {0x96, 'u', kCircumflex},
    {0x97, 'u', kGrave},       {0x98, 'y', kDiaeresis},  {0x99, 'O', kDiaeresis},
    {0x9A, 'U', kDiaeresis},   {0xA0, 'a', kAcute},      {0xA1, 0xD5, kAcute},
    {0xA2, 'o', kAcute},       {0xA3, 'u', kAcute},      {0xA4, 'n', kTilde},
    {0xA5, 'N', kTilde},       {0xB5, 'A', kAcute},      {0xB6, 'A', kCircumflex},
    {0xB7, 'A', kGrave},       {0xC6, 'a', kTilde},      {0xC7, 'A', kTilde},
    {0xD2, 'E', kCircumflex},  {0xD3, 'E', kDiaeresis},  {0xD4, 'E', kGrave},
    {0xD6, 'I', kAcute},       {0xD7, 'I', kCircumflex}, {0xD8, 'I', kDiaeresis},
    {0xDE, 'I', kGrave},       {0xE0, 'O', kAcute},      {0xE2, 'O', kCircumflex},
    {0xE3, 'O', kGrave},       {0xE4, 'o', kTilde},      {0xE5, 'O', kTilde},
    {0xE9, 'U', kAcute},       {0xEA, 'U', kCircumflex}, {0xEB, 'U', kGrave},
    {0xEC, 'y', kAcute},       {0xED, 'Y', kAcute},
};

// Parses "x,y x,y / #x,y x,y": polylines and filled blocks, shifted by (dx, dy).
void parse(std::string_view text, int dx, int dy, std::vector<FontStroke>& out) {
  FontStroke cur;
  auto flush = [&] {
    if (!cur.points.empty()) out.push_back(cur);
    cur = FontStroke{};
  };
  size_t i = 0;
  auto number = [&] {
    bool neg = text[i] == '-';
    if (neg) ++i;
    int v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
    return neg ? -v : v;
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (c == '/') {
      flush();
      ++i;
    } else if (c == '#') {
      flush();
      cur.box = true;
      ++i;
    } else {
      int x = number();
      ++i;  // the comma
      int y = number();
      cur.points.push_back({x + dx, y + dy});
    }
  }
  flush();
}

bool is_capital(unsigned char base) { return base >= 'A' && base <= 'Z'; }

// Box drawing: each arm of the cell (left, right, up, down) is absent, single or double.
struct BoxChar {
  unsigned char code;
  int left, right, up, down;
};
constexpr BoxChar kBoxes[] = {
    {0xB3, 0, 0, 1, 1}, {0xB4, 1, 0, 1, 1}, {0xB9, 2, 0, 2, 2}, {0xBA, 0, 0, 2, 2},
    {0xBB, 2, 0, 0, 2}, {0xBC, 2, 0, 2, 0}, {0xBF, 1, 0, 0, 1}, {0xC0, 0, 1, 1, 0},
    {0xC1, 1, 1, 1, 0}, {0xC2, 1, 1, 0, 1}, {0xC3, 0, 1, 1, 1}, {0xC4, 1, 1, 0, 0},
    {0xC5, 1, 1, 1, 1}, {0xC8, 0, 2, 2, 0}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 2, 2, 0},
    {0xCB, 2, 2, 0, 2}, {0xCC, 0, 2, 2, 2}, {0xCD, 2, 2, 0, 0}, {0xCE, 2, 2, 2, 2},
    {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// The cell of box drawing and blocks: columns 0-5 (the full advance), rows 0-10, centre (2, 5).
void box_glyph(const BoxChar& b, FontGlyph& g) {
  g.advance = 6;
  auto line = [&](int x0, int y0, int x1, int y1) {
    g.strokes.push_back({false, {{x0, y0}, {x1, y1}}});
  };
  if (b.left == 1) line(0, 5, 2, 5);
  if (b.left == 2) {
    line(0, 4, b.up == 2 ? 1 : 3, 4);
    line(0, 6, b.down == 2 ? 1 : 3, 6);
  }
  if (b.right == 1) line(2, 5, 5, 5);
  if (b.right == 2) {
    line(b.up == 2 ? 3 : 1, 4, 5, 4);
    line(b.down == 2 ? 3 : 1, 6, 5, 6);
  }
  if (b.up == 1) line(2, 0, 2, 5);
  if (b.up == 2) {
    line(1, 0, 1, b.left == 2 ? 4 : 6);
    line(3, 0, 3, b.right == 2 ? 4 : 6);
  }
  if (b.down == 1) line(2, 5, 2, 10);
  if (b.down == 2) {
    line(1, b.left == 2 ? 6 : 4, 1, 10);
    line(3, b.right == 2 ? 6 : 4, 3, 10);
  }
}

// The glyph of code as its drawing gives it, before any accent.
FontGlyph drawn(unsigned char code) {
  FontGlyph g;
  for (const Drawn& d : kDrawn)
    if (d.code == code) {
      g.advance = d.advance;
      parse(d.strokes, 0, 0, g.strokes);
    }
  return g;
}

// One glyph, built when a text first needs it (a screen uses a few dozen of the 256): its
// drawing; an accented letter's base (always a drawn one) with its accent; a box-drawing
// character's lines; the shades and blocks.
FontGlyph build(unsigned char code) {
  FontGlyph g = drawn(code);
  for (const Composed& c : kComposed) {
    if (c.code != code) continue;
    g = drawn(c.base);
    int lo = 99, hi = -99;
    for (const FontStroke& s : g.strokes)
      for (const FontPoint& p : s.points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
      }
    bool even = (hi - lo) % 2 == 1;
    const AccentShape& a = even ? kAccentsEven[c.accent] : kAccentsOdd[c.accent];
    parse(is_capital(c.base) ? a.capital : a.small, even ? lo : (lo + hi) / 2 - 2, 0, g.strokes);
  }
  for (const BoxChar& b : kBoxes)
    if (b.code == code) box_glyph(b, g);
  // Shades and blocks.
  if (code >= 0xB0 && code <= 0xB2) {
    const int k = code - 0xB0;
    g.advance = 6;
    for (int y = 0; y <= 10; ++y)
      for (int x = 0; x <= 5; ++x) {
        bool on = k == 0   ? (x % 2 == 0 && y % 2 == 0)
                  : k == 1 ? ((x + y) % 2 == 0)
                           : !(x % 2 == 1 && y % 2 == 1);
        if (on) g.strokes.push_back({true, {{x, y}, {x, y}}});
      }
  }
  if (code == 0xDB) g = {6, {{true, {{0, 0}, {5, 10}}}}};
  if (code == 0xDC) g = {6, {{true, {{0, 6}, {5, 10}}}}};
  if (code == 0xDF) g = {6, {{true, {{0, 0}, {5, 5}}}}};
  return g;
}

// No base of an accented letter is itself accented, boxed or shaded: a base is its drawing.
constexpr bool bases_are_drawn() {
  for (const Composed& c : kComposed) {
    for (const Composed& o : kComposed)
      if (o.code == c.base) return false;
    for (const BoxChar& b : kBoxes)
      if (b.code == c.base) return false;
    if ((c.base >= 0xB0 && c.base <= 0xB2) || c.base == 0xDB || c.base == 0xDC || c.base == 0xDF)
      return false;
  }
  return true;
}
static_assert(bases_are_drawn());

}  // namespace

const FontGlyph& small_font_glyph(unsigned char code) {
  static std::array<FontGlyph, 256> font;
  static std::array<bool, 256> built{};
  if (!built[code]) {
    font[code] = build(code);
    built[code] = true;
  }
  return font[code];
}

}  // namespace bgi
