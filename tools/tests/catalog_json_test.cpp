// Catalogs: JSON to the binary records and back, and the records a build refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/cp850.h"
#include "tools/atomic_file.h"
#include "tools/catalog.h"
#include "tools/tests/tool_fixture.h"

using cdtools::catalog_from_json;
using cdtools::catalog_to_json;
using nlohmann::json;

namespace {

// Input for several tests, which rely on its exact contents: two programs, one with most fields
// filled and one that leaves most out, so that defaults are exercised too. The text here is UTF-8,
// while the binary records hold code page bytes, which is why the tests compare accented text
// through `_cp`.
const char kTwoPrograms[] = R"({
  "Cabecera": {"Nombre_del_Programa": "Catálogo\r\n", "Comentario_Inicial": "Prueba\u001a",
               "VerHi": 1, "VerLow": 2, "Reservado": 200},
  "Programas": [
    {"Nombre": "Ajedrez Español", "Typo": {"T_Dibujo": true, "Ejecutable": true, "Tipo_de_Programa": 9},
     "Comentario": ["Línea uno: ñandú", "", "Línea tres ¿sí?"],
     "N_Img": "AJEDREZ", "Dir_P": "E:\\JUEGOS\\AJEDREZ",
     "Alt_Install": {"Usar_ZIP": true, "Manual_Automatico": true}, "N_Install": "", "N_Exe": "AJEDREZ"},
    {"Nombre": "Otro", "Alt_Install": {"Usar_LHA": true, "Reservado": true}, "Typo": {"DOS_WINDOWS": true, "Install": true}}
  ]
})";

// Copies record `n`, counted from 1, out of the catalog bytes: record 2 starts at 147 + 1259 =
// 1406. Copying avoids reading the struct through a pointer into the string, where its alignment
// is not assured. Nothing checks the range, so the caller must know that the record exists.
CD_FILE record(const std::string& dat, int n) {
  CD_FILE r;
  std::memcpy(&r, dat.data() + kCabeceraSize + (n - 1) * kRecordSize, sizeof r);
  return r;
}

TEST(CdCatalog, BuildPutsEveryFieldAtItsOffset) {
  std::string dat = catalog_from_json(kTwoPrograms);
  // Plain numbers instead of the struct constants, so that a change to the layout shows up here
  // even if the code still agrees with itself.
  ASSERT_EQ(dat.size(), 147u + 2 * 1259u);
  Cabecera h;
  std::memcpy(&h, dat.data(), sizeof h);
  // Records holds the number of programs minus one, so two programs give 1. The braces make a
  // copy, because EXPECT_EQ takes its arguments by reference.
  EXPECT_EQ(int32_t{h.Records}, 1);
  EXPECT_STREQ(h.Nombre_del_Programa, "Catálogo\r\n"_cp);
  EXPECT_EQ(std::string(h.Comentario_Inicial), "Prueba\x1a");
  EXPECT_EQ(dat[140], 1);
  EXPECT_EQ(dat[141], 2);
  // 200 does not fit a signed char and would compare as -56 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(dat[142]), 200);

  // Raw bytes: flags from bit 0 up, comment line k at 28 + 36 k.
  const char* r1 = dat.data() + 147;
  // The two flags give 0x09 and the program type fills the upper four bits: 9 << 4 is 0x90, so the
  // byte is 0x99.
  EXPECT_EQ(static_cast<unsigned char>(r1[0]), 0x01 | 0x08 | (9 << 4));
  EXPECT_STREQ(r1 + 1, "Ajedrez Español"_cp);
  EXPECT_STREQ(r1 + 28, "Línea uno: ñandú"_cp);
  // An empty line keeps its 36-byte place, so the third line still lands at 28 + 72 = 100 and does
  // not move up.
  EXPECT_STREQ(r1 + 28 + 36, "");
  EXPECT_STREQ(r1 + 28 + 72, "Línea tres ¿sí?"_cp);
  EXPECT_STREQ(r1 + 1180, "AJEDREZ");
  // The offsets follow from the sizes: 32 lines of 36 bytes from 28 end at 1180, N_Img takes 9
  // bytes up to 1189, and Dir_P takes 51 up to the install flags at 1240.
  EXPECT_STREQ(r1 + 1189, "E:\\JUEGOS\\AJEDREZ");
  EXPECT_EQ(static_cast<unsigned char>(r1[1240]), 0x04 | 0x40);
  EXPECT_STREQ(r1 + 1250, "AJEDREZ");
  CD_FILE r2 = record(dat, 2);
  EXPECT_EQ(r2.Alt_Install.Usar_LHA, 1);
  EXPECT_EQ(r2.Alt_Install.Reservado, 1);
  EXPECT_EQ(static_cast<unsigned char>(dat[147 + 1259]), 0x02 | 0x04);
  // Unused bytes of every field are zero, so a build is reproducible.
  EXPECT_EQ(std::string(r2.Comentario[31], 36), std::string(36, '\0'));
}

TEST(CdCatalog, BuildDumpBuildIsByteIdentical) {
  std::string first = catalog_from_json(kTwoPrograms);
  std::string text = catalog_to_json(first);
  // The binaries are compared and not the JSON, since the dump spells out fields that the source
  // left to their defaults.
  EXPECT_EQ(catalog_from_json(text), first);
  json doc = json::parse(text);
  // The dump names every bit and always shows the 32 comment lines, in UTF-8.
  const json& p = doc["Programas"][0];
  EXPECT_EQ(p["Nombre"], "Ajedrez Español");
  EXPECT_EQ(p["Comentario"].size(), 32u);
  EXPECT_EQ(p["Comentario"][2], "Línea tres ¿sí?");
  EXPECT_EQ(p["Typo"]["Tipo_de_Programa"], 9);
  EXPECT_EQ(p["Typo"]["Install"], false);
  EXPECT_EQ(p["Alt_Install"]["Manual_Automatico"], true);
  EXPECT_EQ(doc["Cabecera"]["Nombre_del_Programa"], "Catálogo\r\n");
  // A count that agrees with the records is left out of the dump, so a program added to the JSON
  // by hand does not meet a stale number.
  EXPECT_FALSE(doc["Cabecera"].contains("Records"));
}

// A count given in the JSON wins over the computed one. The dump must write it when it differs
// from the records present; otherwise the rebuild would put 1 where the file had 9.
TEST(CdCatalog, RecordsCountThatDisagreesSurvivesTheRoundTrip) {
  json doc = json::parse(kTwoPrograms);
  doc["Cabecera"]["Records"] = 9;
  std::string dat = catalog_from_json(doc.dump());
  Cabecera h;
  std::memcpy(&h, dat.data(), sizeof h);
  EXPECT_EQ(int32_t{h.Records}, 9);
  json back = json::parse(catalog_to_json(dat));
  EXPECT_EQ(back["Cabecera"]["Records"], 9);
  EXPECT_EQ(catalog_from_json(back.dump()), dat);
}

// Both the header and the count come from defaults here, and the rebuild has to reach the same -1
// from the empty list alone.
TEST(CdCatalog, HeaderOnlyFileDumpsWithNoRecords) {
  std::string dat = catalog_from_json(R"({"Programas": []})");
  ASSERT_EQ(dat.size(), 147u);
  json doc = json::parse(catalog_to_json(dat));
  EXPECT_TRUE(doc["Programas"].empty());
  EXPECT_FALSE(doc["Cabecera"].contains("Records"));  // -1, the count minus one
  EXPECT_EQ(catalog_from_json(doc.dump()), dat);
}

// Leftover bytes after the last whole record are told through `note` and the dump goes on, but 100
// bytes cannot hold the 147-byte header, and that is an error.
TEST(CdCatalog, DumpReportsBytesThatMakeNoRecord) {
  std::string dat = catalog_from_json(kTwoPrograms) + "xyz";
  std::string note;
  json doc = json::parse(catalog_to_json(dat, &note));
  EXPECT_EQ(doc["Programas"].size(), 2u);
  EXPECT_NE(note.find("3 bytes"), std::string::npos);
  EXPECT_THROW(catalog_to_json(std::string(100, 'x')), cdtools::Error);
}

TEST(CdCatalog, DumpReadsUnterminatedFieldsWithinTheirSize) {
  std::string dat = catalog_from_json(kTwoPrograms);
  // Fills bytes 1 to 27 of the record, terminator included. The comment lines start right behind
  // at 28, so a reader that looked for a zero would run on into "Línea uno". The 27 letters are
  // one more than a build accepts.
  std::memset(&dat[147 + 1], 'A', 27);  // Nombre with no terminator
  json doc = json::parse(catalog_to_json(dat));
  EXPECT_EQ(doc["Programas"][0]["Nombre"], std::string(27, 'A'));
}

// One bad record each: what is changed, and what the refusal must name.
struct Bad {
  // Only a label for the failure output.
  const char* what;
  std::string record;  // JSON of the second record
  // Looked up anywhere in the message, so a case can pin just the part it cares about.
  std::string names;   // text the message must hold
};

// A JSON string of `n` letters, quotes included. An 'x' is one byte in either encoding, so
// characters and bytes agree.
std::string line_of(int n) { return "\"" + std::string(static_cast<size_t>(n), 'x') + "\""; }

// A JSON array of `count` equal strings: lines(3, 1) gives ["x","x","x"].
std::string lines(int count, int length) {
  std::string s = "[";
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + line_of(length);
  return s + "]";
}

TEST(CdCatalog, BuildRefusesBadRecordsNamingRecordAndField) {
  // Each text limit is one below the field's size, leaving room for the terminator: 35 characters
  // in a 36-byte comment line. Lines and characters are counted from 1, so the euro sign in
  // "Precio 5 €" is character 10. A misspelt key such as "N_exe" must be refused, or the real
  // field would silently stay empty.
  const Bad table[] = {
      {"name of 27", R"({"Nombre": )" + line_of(27) + "}", "record 2 (\"xxx"},
      {"name of 27", R"({"Nombre": )" + line_of(27) + "}",
       "field Nombre: 27 characters, at most 26"},
      {"comment line of 36", R"({"Nombre": "B", "Comentario": )" + lines(3, 36) + "}",
       "field Comentario line 1: 36 characters, at most 35"},
      {"33 comment lines", R"({"Nombre": "B", "Comentario": )" + lines(33, 1) + "}",
       "field Comentario: 33 lines, at most 32"},
      {"Dir_P of 51", R"({"Nombre": "B", "Dir_P": )" + line_of(51) + "}",
       "field Dir_P: 51 characters, at most 50"},
      {"N_Img of 9", R"({"Nombre": "B", "N_Img": "ABCDEFGHI"})",
       "field N_Img: 9 characters, at most 8"},
      {"N_Exe of 9", R"({"Nombre": "B", "N_Exe": "ABCDEFGHI"})",
       "field N_Exe: 9 characters, at most 8"},
      {"N_Install of 9", R"({"Nombre": "B", "N_Install": "ABCDEFGHI"})",
       "field N_Install: 9 characters, at most 8"},
      {"euro sign", R"({"Nombre": "Precio 5 €"})", "field Nombre: character U+20AC (character 10)"},
      {"emoji in comment", R"({"Nombre": "B", "Comentario": ["ok", "🎲"]})",
       "field Comentario line 2: character U+1F3B2"},
      {"zero character", R"({"Nombre": "B", "N_Exe": "A\u0000B"})",
       "field N_Exe: holds a zero character"},
      {"unknown field", R"({"Nombre": "B", "N_exe": "A"})", "unknown field \"N_exe\""},
      {"unknown bit", R"({"Nombre": "B", "Typo": {"Ejecutble": true}})",
       "unknown field \"Ejecutble\""},
      {"bit not boolean", R"({"Nombre": "B", "Alt_Install": {"Usar_ARJ": 1}})",
       "field Alt_Install.Usar_ARJ: must be true or false"},
      {"type too big", R"({"Nombre": "B", "Typo": {"Tipo_de_Programa": 16}})",
       "field Typo.Tipo_de_Programa: 16 is outside 0..15"},
      {"name missing", R"({"N_Exe": "A"})", "record 2: field Nombre is missing"},
      {"text not a string", R"({"Nombre": 5})", "field Nombre: must be a text"},
  };
  for (const Bad& b : table) {
    // A valid record goes first, so a message saying "record 2" shows that the number is the bad
    // record's own.
    std::string doc = R"({"Programas": [{"Nombre": "Bueno"}, )" + b.record + "]}";
    try {
      catalog_from_json(doc);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << b.what << ": accepted";
    } catch (const cdtools::Error& e) {
      EXPECT_NE(std::string(e.what()).find(b.names), std::string::npos)
          << b.what << ": " << e.what();
    }
  }
}

TEST(CdCatalog, BuildAcceptsFieldsFilledToTheirLimits) {
  // "ÁBCDEFGH" takes nine bytes in UTF-8 but must pass the limit of 8, which only works if
  // characters are counted and not source bytes.
  std::string doc = R"({"Programas": [{"Nombre": )" + line_of(26) + R"(, "Comentario": )" +
                    lines(32, 35) + R"(, "Dir_P": )" + line_of(50) +
                    R"(, "N_Img": "ÁBCDEFGH", "N_Exe": "12345678", "N_Install": "ABCDEFGH"}]})";
  std::string dat = catalog_from_json(doc);
  CD_FILE r = record(dat, 1);
  EXPECT_EQ(std::strlen(r.Nombre), 26u);
  // The last of the 32 lines: a length of exactly 35 shows that its terminator was kept.
  EXPECT_EQ(std::strlen(r.Comentario[31]), 35u);
  EXPECT_EQ(std::strlen(r.Dir_P), 50u);
  EXPECT_STREQ(r.N_Img, "ÁBCDEFGH"_cp);  // one character, one byte
}

TEST(CdCatalog, BuildRefusesBadHeaderAndDocument) {
  EXPECT_THROW(catalog_from_json(R"({"Cabecera": {"Nombre_del_Programa": )" + line_of(70) + "}}"),
               cdtools::Error);
  // 256 is the first value that no longer fits the one byte VerHi has.
  EXPECT_THROW(catalog_from_json(R"({"Cabecera": {"VerHi": 256}})"), cdtools::Error);
  // Without this refusal a misspelt top-level key would build an empty catalog.
  EXPECT_THROW(catalog_from_json(R"({"Programs": []})"), cdtools::Error);
  // Bad syntax has to arrive as cdtools::Error too, not as the JSON library's own exception.
  EXPECT_THROW(catalog_from_json("{ not json"), cdtools::Error);
  EXPECT_THROW(catalog_from_json("[]"), cdtools::Error);
}

TEST(CdCatalogTool, RefusedBuildWritesNothingAndKeepsTheOldFile) {
  cdtest::Scratch tmp;
  // The first program is good and the second has a nine-character N_Exe, so the refusal comes
  // after a record that would have been fine.
  cdtest::write(tmp / "bad.json",
                R"({"Programas": [{"Nombre": "Uno"}, {"Nombre": "N", "N_Exe": "DEMASIADO"}]})");
  auto r = cdtest::run(std::string(ZUMBEL_CD_TOOL) + " catalog build " + (tmp / "bad.json") +
                           " -o " + (tmp / "new.dat"),
                       tmp);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("record 2 (\"N\"), field N_Exe"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bad.json"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(tmp / "new.dat"));

  // Same refusal over an output that already exists: the old bytes must stay as they were.
  cdtest::write(tmp / "old.dat", "old contents");
  r = cdtest::run(std::string(ZUMBEL_CD_TOOL) + " catalog build " + (tmp / "bad.json") + " -o " +
                      (tmp / "old.dat"),
                  tmp);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(cdtest::slurp(tmp / "old.dat"), "old contents");
  // No temporary file is left behind either.
  int files = 0;
  // Counts whatever does not end in .txt; the two expected are bad.json and old.dat.
  for (auto& e : std::filesystem::directory_iterator(tmp.dir))
    files += e.path().extension() != ".txt";
  EXPECT_EQ(files, 2);
}

TEST(CdCatalogTool, DumpAndBuildThroughTheCommandLine) {
  cdtest::Scratch tmp;
  cdtest::write(tmp / "a.json", kTwoPrograms);
  std::string tool = ZUMBEL_CD_TOOL;
  ASSERT_EQ(cdtest::run(tool + " catalog build " + (tmp / "a.json") + " -o " + (tmp / "a.dat"), tmp)
                .status,
            0);
  auto d = cdtest::run(tool + " catalog dump " + (tmp / "a.dat"), tmp);
  ASSERT_EQ(d.status, 0) << d.err;
  // The captured output is used as the next input unchanged, so `catalog dump` must print nothing
  // but the JSON there.
  cdtest::write(tmp / "b.json", d.out);
  ASSERT_EQ(cdtest::run(tool + " catalog build " + (tmp / "b.json") + " -o " + (tmp / "b.dat"), tmp)
                .status,
            0);
  EXPECT_EQ(cdtest::slurp(tmp / "a.dat"), cdtest::slurp(tmp / "b.dat"));
  // An unknown subcommand gives 2, apart from the 1 of a refused catalog.
  EXPECT_EQ(cdtest::run(tool + " catalog frobnicate", tmp).status, 2);
}

}  // namespace
