// The terminal of a host child: what its output leaves on the text screen (text, cursor moves,
// erasing, colours as the text mode's 16) and the bytes keys become.
#include "platform/dos/child_terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bios/textscreen.h"

using namespace pc;

namespace {

std::string row(int y) {
  std::string s;
  for (int x = 0; x < kTextCols; ++x) s += static_cast<char>(text_cells()[y * kTextCols + x].ch);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

uint8_t attr(int x, int y) { return text_cells()[y * kTextCols + x].attr; }

void out(ChildTerminal& t, const std::string& s) { t.output(s.data(), s.size()); }

TEST(ChildTerminal, GoesOnFromWhatTheConsoleWrote) {
  text_clear();
  for (char c : std::string("EJECUTANDO\r\n")) text_put(static_cast<uint8_t>(c));
  ChildTerminal t;
  out(t, "hola\r\n");
  EXPECT_EQ(row(0), "EJECUTANDO");
  EXPECT_EQ(row(1), "hola");
  EXPECT_EQ(text_cursor_y(), 2);
}

TEST(ChildTerminal, TextLinesAndCursorMovesLandOnTheTextScreen) {
  text_clear();
  ChildTerminal t;
  out(t, "uno\r\ndos\r\n\x1b[5;10Hcinco\x1b[1;2Hx");
  EXPECT_EQ(row(0), "uxo");
  EXPECT_EQ(row(1), "dos");
  EXPECT_EQ(row(4), "         cinco");
  EXPECT_EQ(text_cursor_x(), 2);
  EXPECT_EQ(text_cursor_y(), 0);
  // Erase the whole screen and home: nothing left.
  out(t, "\x1b[2J\x1b[H");
  for (int y = 0; y < kTextRows; ++y) EXPECT_EQ(row(y), "") << y;
}

TEST(ChildTerminal, ScrollsAfterTheLastRowAndShowsCodePage850) {
  text_clear();
  ChildTerminal t;
  for (int i = 0; i < 30; ++i) out(t, "línea " + std::to_string(i) + "\r\n");
  EXPECT_EQ(row(0), "l\xA1nea 6");  // í is A1h in code page 850
  EXPECT_EQ(row(23), "l\xA1nea 29");
  EXPECT_EQ(text_cursor_y(), 24);
  out(t, "\xe2\x82\xac");  // the euro sign: not in code page 850
  EXPECT_EQ(row(24), "?");
}

TEST(ChildTerminal, ColoursBecomeTheTextModes16) {
  struct Case {
    const char* seq;
    uint8_t attr;
  } cases[] = {
      {"", 0x07},                        // default: light grey on black
      {"\x1b[31m", 0x04},                // red
      {"\x1b[34;43m", 0x61},             // blue on yellow (brown)
      {"\x1b[1;32m", 0x0A},              // bold green: bright green
      {"\x1b[92m", 0x0A},                // bright green
      {"\x1b[7m", 0x70},                 // reverse
      {"\x1b[38;5;196m", 0x04},          // the cube's pure red: red is nearest
      {"\x1b[38;2;0;0;170m", 0x01},      // RGB dark blue
      {"\x1b[48;2;250;250;250m", 0xF7},  // on RGB near-white
  };
  for (const Case& c : cases) {
    text_clear();
    ChildTerminal t;
    out(t, std::string(c.seq) + "X");
    EXPECT_EQ(attr(0, 0), c.attr) << ::testing::PrintToString(std::string(c.seq));
  }
}

TEST(ChildTerminal, KeysAsATerminalSendsThem) {
  ChildTerminal t;
  struct Case {
    uint16_t word;
    std::string bytes;
  } cases[] = {
      {0x1E61, "a"},      {0x1E41, "A"},      {0x1C0D, "\r"},     {0x0E08, "\x7f"},
      {0x011B, "\x1b"},   {0x0F09, "\t"},     {0x310E, "\x0e"},   {0x00A4, "\xc3\xb1"},  // ñ
      {0x4800, "\x1b[A"}, {0x4B00, "\x1b[D"}, {0x3B00, "\x1bOP"}, {0x6800, ""},  // Alt+F1: none
  };
  for (const Case& c : cases) EXPECT_EQ(t.key(c.word), c.bytes) << std::hex << c.word;
}

}  // namespace
