// Listings of a directory's files (DESCRIPT.ION, FILES.BBS, 00_INDEX.TXT, INDEX.TXT) and the
// comment a description gives, read alone and through a whole scan.
#include "tools/scan_listing.h"

#include <gtest/gtest.h>

#include "tools/scan_text.h"
#include "tools/tests/scan_fixture.h"

namespace {

using namespace scantest;
using cdtools::Listing;
using cdtools::ListingKind;
using Lines = std::vector<std::string>;

// Each case hands parse_listing the raw lines of one listing kind and holds the result against
// want. File names come back in upper case ("mi juego.zip" becomes "MI JUEGO.ZIP"), and a
// continuation line is added to the file above it without its indent or its '|' or '+' mark. A
// blank line ends that: "huerfana tras blanco" goes to no file.
TEST(Listings, EachKindGivesEachFileItsLines) {
  struct Case {
    const char* what;
    ListingKind kind;
    Lines text;
    Listing want;
  } cases[] = {
      {"DESCRIPT.ION, a quoted name with blanks",
       ListingKind::Descript,
       {"tetris.zip Bloques que caen", "\"mi juego.zip\" Otro juego", "sin_descripcion",
        "  indentado no cuenta"},
       {{"TETRIS.ZIP", {"Bloques que caen"}}, {"MI JUEGO.ZIP", {"Otro juego"}}}},
      {"FILES.BBS, continuation lines indented, with '|' or '+'",
       ListingKind::FilesBbs,
       {"; cabecera del area", "DOOM.ZIP   Doom v1.9 - disparos en 3D",
        "           | segunda linea", "           + tercera",
        "-----------------------------------------", "PKZ204G.EXE  Compresor PKZIP 2.04g", "",
        "    huerfana tras blanco"},
       {{"DOOM.ZIP", {"Doom v1.9 - disparos en 3D", "segunda linea", "tercera"}},
        {"PKZ204G.EXE", {"Compresor PKZIP 2.04g"}}}},
      {"00_INDEX.TXT, name, size and date columns",
       ListingKind::Index,
       {"Filename     Size     Date      Description", "============ ======== ========= ====",
        "QBASIC.ZIP   123,456  01-02-95  Entorno de BASIC", "                              y ayuda",
        "CHESS.LZH    98K      1995-03-04 Ajedrez", "NODATE.ZIP   Solo descripcion"},
       {{"QBASIC.ZIP", {"Entorno de BASIC", "y ayuda"}},
        {"CHESS.LZH", {"Ajedrez"}},
        {"NODATE.ZIP", {"Solo descripcion"}}}},
  };
  for (const Case& c : cases) {
    // A header line may come out as a name ("FILENAME"): no file is called so, so it matters
    // not. What each file gets is what counts, and rules and comments are no names.
    Listing got = cdtools::parse_listing(c.kind, c.text);
    // This direction finds lines that were lost or given to the wrong file; names beyond those in
    // want are left to the next loop.
    for (const auto& [name, lines] : c.want) EXPECT_EQ(got[name], lines) << c.what << ": " << name;
    // A rule of dashes or equals signs, or a ';' comment, taken for a file name would fail on its
    // first character. The cast is needed because isalnum is undefined for a negative char.
    for (const auto& [name, lines] : got)
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(name[0]))) << c.what << ": " << name;
  }
}

// With keep_lines the line breaks of the text stay, except that a line starting in lower case
// joins the one before: "Tiene" and "jefes finales." become one. Without it the paragraph is
// filled, so "Linea dos" joins in spite of its capital.
TEST(Listings, TheCommentKeepsLinesAndLeavesOutTheNameAndItsFrame) {
  struct Case {
    const char* what;
    Lines text;
    bool keep_lines;
    Lines want;
  } cases[] = {
      {"a framed title",
       {"+----------------+", "|  TETRIS 2000  |", "+----------------+", "Bloques que caen.",
        "Con sonido."},
       true,
       {"Bloques que caen.", "Con sonido."}},
      {"a DIZ's lines kept, a lower-case line joined",
       {"NAVES", "Juego de naves.", "Tiene", "jefes finales.", "", "Shareware."},
       true,
       {"Juego de naves.", "Tiene jefes finales.", "", "Shareware."}},
      {"the rest of a cut name first",
       {"Tetris Deluxe v2.0 - the falling blocks game", "More."},
       true,
       {"the falling blocks game", "More."}},
      {"a README's paragraph filled",
       {"Manual", "linea uno", "Linea dos"},
       false,
       {"linea uno Linea dos"}},
  };
  // The name is worked out by the same two calls first, since comment_of needs it to know what to
  // leave out. "Tetris Deluxe v2.0 - the falling blocks game" is longer than 26 characters, so the
  // name ends before the dash and the remainder opens the comment.
  for (const Case& c : cases) {
    bool cut = false;
    std::string name = cdtools::fit_name(cdtools::first_name_line(c.text), 26, &cut);
    EXPECT_EQ(cdtools::comment_of(c.text, name, c.keep_lines), c.want) << c.what;
  }
}

// The listings overlap in pairs to fix their precedence: A stands in DESCRIPT.ION and FILES.BBS, B
// in FILES.BBS and 00_INDEX.TXT, C in 00_INDEX.TXT and INDEX.TXT. The earlier of each pair must
// win; D has INDEX.TXT alone.
TEST(Listings, AScanDescribesFilesFromTheirListingsInOrder) {
  cdtest::Scratch tmp;
  const fs::path src = tmp.dir / "src";
  if (!cdtest::have_program("zip")) GTEST_SKIP() << "no zip";
  // Lone archives that hold no description: their listings describe them.
  for (const char* n : {"A", "B", "C", "D"}) {
    put(tmp.dir / "st" / n / (std::string(n) + ".EXE"), exe("MZ"));
    ASSERT_TRUE(archive(tmp.dir / "st" / n, src / "GAMES" / (std::string(n) + ".ZIP")));
  }
  // Code page 437: 0xA4 is n with a tilde.
  put(src / "GAMES/DESCRIPT.ION", "a.zip Juego A del DESCRIPT\r\n");
  // The literal is split after \xA4 because a hex escape takes in all the hex digits that follow,
  // and the next letter, 'a', is one.
  put(src / "GAMES/FILES.BBS",
      "A.ZIP  Juego A del FILES.BBS\r\nB.ZIP  Juego B de Espa\xA4"
      "a\r\n       | la segunda linea\r\n");
  put(src / "GAMES/00_INDEX.TXT",
      "B.ZIP 100 01-01-95 Juego B del indice\r\n"
      "C.ZIP 100 01-01-95 Juego C del indice\r\n");
  put(src / "GAMES/INDEX.TXT", "C.ZIP Juego C del otro indice\r\nD.ZIP Juego D del otro\r\n");
  // A directory program described by its parent's listing, and one whose own DIZ wins.
  put(src / "UTILS/HERRAM/HERRAM.EXE", exe("MZ"));
  put(src / "UTILS/PROPIO/PROPIO.EXE", exe("MZ"));
  put(src / "UTILS/PROPIO/FILE_ID.DIZ", "Propio del DIZ\r\n");
  // A listing may name a subdirectory, here without an extension. HERRAM has no description of its
  // own and takes this one; PROPIO keeps its FILE_ID.DIZ.
  put(src / "UTILS/FILES.BBS", "HERRAM   Herramienta del listado\r\nPROPIO   Del listado\r\n");
  // Directory names name the category.
  put(src / "JUEGOS/X/X.EXE", exe("MZ"));
  // X and Y have no description anywhere, so their records are named after their directories and
  // the category can come from the parent directory's name alone.
  put(src / "EDUCATN/Y/Y.EXE", exe("MZ"));
  Scan s = scan(tmp, src, tmp / "out");
  ASSERT_EQ(s.run.status, 0) << s.run.err;
  struct Want {
    const char* name;
    int category;
  } wants[] = {{"Juego A del DESCRIPT", 1},    {"Juego B de España", 1},
               {"Juego C del indice", 1},      {"Juego D del otro", 1},
               {"Herramienta del listado", 3}, {"Propio del DIZ", 3}};
  for (const Want& w : wants) {
    auto e = s.entry(w.name);
    ASSERT_FALSE(e.is_null()) << w.name << "\n" << s.run.err;
    EXPECT_EQ(e["Typo"]["Tipo_de_Programa"], w.category) << w.name;
  }
  // The indented line under B.ZIP in FILES.BBS ends up as the comment, while the first line became
  // the name.
  EXPECT_EQ(s.entry("Juego B de España")["Comentario"], nlohmann::json({"la segunda linea"}));
  EXPECT_EQ(s.entry("X")["Typo"]["Tipo_de_Programa"], 1);
  EXPECT_EQ(s.entry("Y")["Typo"]["Tipo_de_Programa"], 2);
}

}  // namespace
