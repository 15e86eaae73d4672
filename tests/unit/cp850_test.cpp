#include "platform/dos/cp850.h"

#include <gtest/gtest.h>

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
  size_t at = 99;
  EXPECT_FALSE(cp850::from_utf8("ab€c", out, &at));
  EXPECT_EQ(at, 2u);
}
