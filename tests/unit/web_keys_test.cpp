// The page's keys as the PC sees them: DOM codes and keys with their modifiers, as the window
// maps its own.
#include "platform/host/web/web_keys.h"

#include <gtest/gtest.h>

namespace {

using host::WebKey;

TEST(WebKeys, NamedKeysFKeysAltAndCtrlAsTheWindowHasThem) {
  // One case a line, each with its comment.
  // clang-format off
  struct Case {
    WebKey k;
    uint16_t word;
  } cases[] = {
      {{"Enter", "Enter"}, 0x1C0D},
      {{"NumpadEnter", "Enter"}, 0x1C0D},
      {{"Escape", "Escape"}, 0x011B},
      {{"ArrowDown", "ArrowDown"}, 0x5000},
      {{"F1", "F1"}, 0x3B00},
      {{"F10", "F10", true}, 0x7100},                 // Alt+F10: row 10
      {{"F3", "F3", false, false, true}, 0x5600},     // Shift+F3
      {{"KeyV", "v", true}, 0x2F00},                  // Alt+V, the viewer
      {{"KeyQ", "a", true}, 0x1E00},                  // AZERTY: the layout's letter counts
      {{"Digit1", "1", true}, 0x7800},                // Alt+1 stays the category's key
      {{"Minus", "-", true}, 0x8200},
      {{"Digit1", "1", false, true}, 0x6800},         // Ctrl+1: Alt+F1, row 1
      {{"Digit0", "0", false, true}, 0x7100},         // Ctrl+0: Alt+F10
      {{"KeyN", "n", false, true}, 0x310E},           // Ctrl+N
      {{"Tab", "Tab", false, false, true}, 0x0F00},   // back tab
      {{"Numpad8", "8", false, false, false, false}, 0x4800},  // keypad without Num Lock: Up
  };
  // clang-format on
  for (const Case& c : cases) {
    auto word = host::web_key_word(c.k);
    ASSERT_TRUE(word.has_value()) << c.k.code;
    EXPECT_EQ(*word, c.word) << c.k.code << " " << c.k.key;
  }
}

TEST(WebKeys, CharactersAreTypedNotMapped) {
  // clang-format off
  struct Case {
    WebKey k;
    bool types;
  } cases[] = {
      {{"KeyA", "a"}, true},
      {{"KeyA", "A", false, false, true}, true},
      {{"Semicolon", "ñ"}, true},         // two bytes of UTF-8, one character
      {{"Space", " "}, true},
      {{"Numpad8", "8"}, true},           // with Num Lock, a digit
      {{"KeyA", "a", false, true}, false},  // Ctrl+A is a key, not text
      {{"KeyA", "a", true}, false},
      {{"Enter", "Enter"}, false},
      {{"Quote", "Dead"}, false},         // a dead key waits for the next
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(host::web_key_types(c.k), c.types) << c.k.code << " " << c.k.key;
    if (c.types) {
      EXPECT_FALSE(host::web_key_word(c.k).has_value()) << c.k.code;
    }
  }
}

}  // namespace
