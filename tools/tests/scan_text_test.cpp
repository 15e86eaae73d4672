// What a scan makes of description files and names: the encoding found, escapes and control
// characters gone, the comment's 35 columns and 32 lines, names cut at a word, 8.3 names, and
// DOS or Windows from an executable's first bytes.
#include "tools/scan_text.h"

#include <gtest/gtest.h>

#include "tools/dos_names.h"
#include "tools/exe_header.h"
#include "tools/tests/scan_fixture.h"

using namespace cdtools;

namespace {

TEST(ScanText, TheEncodingIsFoundFromTheBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    Encoding want;
  } cases[] = {
      {"plain", "Hello world\r\n", Encoding::Ascii},
      {"UTF-8 accents", "Canci\xC3\xB3n del a\xC3\xB1o", Encoding::Utf8},
      {"437 box art", "\xC9\xCD\xCD\xCD\xBB\r\n\xBA Hi \xBA\r\n\xC8\xCD\xCD\xCD\xBC",
       Encoding::Cp437},
      {"437 accents (common to both)", "Canci\xA2n del a\xA4o", Encoding::Cp437},
      {"850 capitals beside letters", "CANCI\xE0N ESPA\xA5OLA \xB5RBOL", Encoding::Cp850},
      {"UTF-16", std::string("H\0e\0l\0l\0o\0", 10), Encoding::Unknown},
      {"binary", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F", 10), Encoding::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(detect_encoding(c.bytes), c.want) << c.what;
}

TEST(ScanText, EscapesControlsAndEndOfFileMarkGoAndCharactersBecomeCodePage850) {
  const std::string bytes =
      "\x1B[1;33mJUEGO\x1B[0m de \x01\x02naves\r\n"
      "\tcon\x07 tabs\r"
      "\xC9\xCD\xB5\xBB a\xA4o\r\n"  // 437: a box corner 850 lacks (B5 ╡) is folded
      "\x1A después del fin";
  auto lines = clean_lines(bytes, Encoding::Cp437);
  // CR LF and a lone CR both end a line, and the text after 0x1A adds no fourth one.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "JUEGO de naves");
  // The leading tab becomes eight spaces, while the bell vanishes without leaving a blank.
  EXPECT_EQ(lines[1], "        con tabs");
  EXPECT_EQ(lines[2], "\u2554\u2550\u2563\u2557 a\u00F1o");
  // The literal is split after \x9C because the C of Comillas is a hex digit and would be read as
  // part of the escape.
  auto utf8 = clean_lines(
      "\xE2\x80\x9C"
      "Comillas\xE2\x80\x9D \xE2\x80\x94 y \xE2\x82\xAC \xE4\xB8\xAD",
      Encoding::Utf8);
  ASSERT_EQ(utf8.size(), 1u);
  // One character may become several (the euro sign turns into EUR), and one with no counterpart
  // becomes a question mark.
  EXPECT_EQ(utf8[0], "\"Comillas\" - y EUR ?");
}

TEST(ScanText, TheCommentIsFilledTo35ColumnsAnd32Lines) {
  std::vector<std::string> src;
  // Sixty lines of 40 characters are far more than 32 x 35 = 1120, so both limits are reached.
  for (int i = 0; i < 60; ++i) src.push_back("palabra otra cosa mas larga y luego algo");
  auto lines = wrap_text(src);
  EXPECT_EQ(lines.size(), 32u);
  for (const auto& l : lines) EXPECT_LE(utf8_length(l), 35u) << l;
  // Paragraphs are filled; a laid-out line (indented, or art) keeps its own line, cut.
  auto w = wrap_text(
      {"uno dos", "tres cuatro", "", "", "  - una lista", "====================================="});
  // Six lines become four: the first two are joined and the two blank ones collapse into one.
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], "uno dos tres cuatro");
  EXPECT_EQ(w[1], "");
  EXPECT_EQ(w[2], "  - una lista");
  EXPECT_EQ(w[3], std::string(35, '='));
  // A word longer than a line is cut where it must.
  auto long_word = wrap_text({std::string(40, 'x')});
  // 40 characters split into 35 and 5.
  ASSERT_EQ(long_word.size(), 2u);
  EXPECT_EQ(long_word[1], std::string(5, 'x'));
}

TEST(ScanText, NamesAreCutAtAWordOrBeforeTheirTagline) {
  struct Case {
    const char* in;
    const char* out;
    bool cut;
  } cases[] = {
      {"Tetris", "Tetris", false},
      {"  Exactly twenty-six chars  ", "Exactly twenty-six chars", false},
      {"The Incredible Machine Deluxe Edition", "The Incredible Machine", true},
      {"Tetris v2 - the falling blocks game", "Tetris v2", true},
      {"Supercalifragilisticexpialidocious", "Supercalifragilisticexpial", true},
      {"Canción del año número uno de España", "Canción del año número uno", true},
  };
  for (const Case& c : cases) {
    bool cut = false;
    // The limit counts characters, not bytes: "Canción del año número uno" is exactly 26
    // characters but 29 bytes. Trimming outer blanks does not count as a cut.
    EXPECT_EQ(fit_name(c.in, 26, &cut), c.out) << c.in;
    EXPECT_EQ(cut, c.cut) << c.in;
  }
  EXPECT_EQ(first_name_line({"", "README", "*** \u2554 Gran Juego \u2557 ***", "x"}), "Gran Juego");
}

TEST(DosNames, LongAndClashingNamesGetUnique83Names) {
  // One object takes all the names, so the order of the calls matters: a result depends on the
  // names added before it.
  DosNames d;
  // Starts true so that the first check proves add() writes false and does not merely leave the
  // flag alone.
  bool changed = true;
  EXPECT_EQ(d.add("game.exe", &changed), "GAME.EXE");
  EXPECT_FALSE(changed);
  EXPECT_EQ(d.add("GAME.EXE", &changed), "GAME~1.EXE") << "a clash without regard to case";
  EXPECT_TRUE(changed);
  // Blanks are dropped, six letters are kept before the ~1, and the extension is cut to three.
  EXPECT_EQ(d.add("Long File Name.text"), "LONGFI~1.TEX");
  EXPECT_EQ(d.add("longfilename.text"), "LONGFI~2.TEX");
  EXPECT_EQ(d.add("longfilename.txt"), "LONGFI~1.TXT") << "another extension, another name";
  EXPECT_EQ(d.add("a+b=c.doc"), "A_B_C.DOC");
  // The last dot starts the extension; "archive.tar" is the part that gets shortened.
  EXPECT_EQ(d.add("archive.tar.gz"), "ARCHIV~1.GZ");
  EXPECT_EQ(d.add("..."), "_");
  EXPECT_EQ(d.add("Canción.txt"), "CANCION.TXT");
  for (const char* n : {"GAME.EXE", "LONGFI~1.TEX", "A_B_C.DOC", "_"})
    EXPECT_TRUE(is_dos_name(n)) << n;
  // In turn: lower case, a base over eight characters, an extension over three, a blank, and a dot
  // with nothing after it.
  for (const char* n : {"game.exe", "TOOLONGNAME.EXE", "A.EXEC", "A B.EXE", "A."})
    EXPECT_FALSE(is_dos_name(n)) << n;
}

TEST(ExeHeader, DosOrWindowsFromTheHeader) {
  // The header outranks the extension: PE in a .COM is still Windows. Without MZ the extension
  // decides, so .COM and .BAT are Dos but .EXE is NotExe. The patched offset reads as 65535, past
  // the 0x40 bytes given.
  struct Case {
    const char* what;
    std::string head;
    const char* ext;
    ExeKind want;
  } cases[] = {
      {"MZ alone", scantest::exe("MZ"), ".EXE", ExeKind::Dos},
      {"NE behind MZ", scantest::exe("NE"), ".EXE", ExeKind::Windows},
      {"PE behind MZ", scantest::exe("PE"), ".EXE", ExeKind::Windows},
      {"a COM file", "\xB4\x09\xBA", ".COM", ExeKind::Dos},
      {"a COM file that is an EXE", scantest::exe("PE"), ".COM", ExeKind::Windows},
      {"e_lfanew past the end", scantest::exe("MZ", 0x40).replace(0x3C, 4, "\xFF\xFF\x00\x00", 4),
       ".EXE", ExeKind::Dos},
      {"no MZ", "#!/bin/sh\n", ".EXE", ExeKind::NotExe},
      {"a batch file", "@echo off", ".BAT", ExeKind::Dos},
  };
  for (const Case& c : cases) EXPECT_EQ(exe_kind(c.head, c.ext), c.want) << c.what;
}

}  // namespace
