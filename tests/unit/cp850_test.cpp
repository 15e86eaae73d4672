// Code page 850: the compile-time literals, UTF-8 both ways for every byte, characters it lacks,
// and DOS's upper-casing.
#include "platform/dos/cp850.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Checks the conversion between UTF-8 and code page 850, and the case folding built on it. The
// first and last tests spell out expected bytes as numbers, which catches a table error that the
// round trip would miss if both directions shared it.
TEST(Cp850, LiteralsBecomeCodePageBytes) {
  EXPECT_STREQ("Configuración"_cp, "Configuraci\xA2n");
  EXPECT_STREQ("¡¡¡"_cp, "\xAD\xAD\xAD");
  EXPECT_STREQ("┌─┐│└┘"_cp, "\xDA\xC4\xBF\xB3\xC0\xD9");
  EXPECT_STREQ("ñÑáéíóúü■"_cp, "\xA4\xA5\xA0\x82\xA1\xA2\xA3\x81\xFE");
}

TEST(Cp850, RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(cp850::from_utf8(cp850::to_utf8(all), back));
  EXPECT_EQ(back, all);
}

TEST(Cp850, RefusesCharactersItLacks) {
  std::string out;
  // Preset to a value the call has to overwrite: "ab" takes positions 0 and 1, so the euro sign is
  // reported at 2.
  size_t at = 99;
  EXPECT_FALSE(cp850::from_utf8("ab€c", out, &at));
  EXPECT_EQ(at, 2u);
}

TEST(Cp850, UpperCasesAsDosDoes) {
  // Every byte that changes, lower-case to upper-case; all others stay as they are.
  std::map<int, int> changes = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
      {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
      {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
      {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
  };
  // Plain letters sit 0x20 above their capitals: 'a' 0x61 becomes 'A' 0x41.
  for (int b = 'a'; b <= 'z'; ++b) changes[b] = b - 0x20;
  for (int b = 0; b < 256; ++b) {
    auto it = changes.find(b);
    int want = it == changes.end() ? b : it->second;
    EXPECT_EQ(cp850::to_upper(static_cast<uint8_t>(b)), want) << std::hex << b;
  }
  // ÿ, ß and ı have no entry in the table above, so they pass through unchanged; ı must not turn
  // into I.
  EXPECT_EQ(cp850::to_upper("Año ñandú ÿ ß ı"_cp), std::string("AÑO ÑANDÚ ÿ ß ı"_cp));
}
