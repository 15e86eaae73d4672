// DOS file names over the host: code page 850 case folding, names cut to 8.3, names DOS refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/cp850.h"
#include "platform/dos/dir.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

class DosNames : public ::testing::Test {
 protected:
  TempDir cd, c;
  void SetUp() override {
    // Host names are UTF-8; each file holds its own tag, so a test sees which one opened.
    write_file(cd / "FONDOÁ.PCX", "fondo");
    write_file(cd / "éxito.txt", "exito");
    write_file(cd / "Ñandú/AÑO.TXT", "año");
    write_file(cd / "ZUMBEL03.PCX", "z03");
    write_file(cd / "12345678.123", "num");
    write_file(cd / "DIRECTOR/LEEME.TXT", "dir-leeme");
    write_file(cd / "LEEME.TXT", "leeme");
    write_file(cd / "SINEXT", "sinext");
    write_file(cd / "I.TXT", "i");
    write_file(cd / "a+b.txt", "plus");  // names DOS has no way to write
    write_file(cd / "X.Y.Z", "xyz");
    machine_ = std::make_unique<Machine>(cd.path(), c.path());
  }
  std::unique_ptr<Machine> machine_;
};

// The tag of the file a read opens, or "<none>".
std::string opened(const char* dos) {
  dos::FILE* f = dos::fopen(dos, "rb");
  if (!f) return "<none>";
  std::string s;
  for (int ch; (ch = dos::fgetc(f)) >= 0;) s += static_cast<char>(ch);
  dos::fclose(f);
  return s;
}

TEST_F(DosNames, ReadsOpenTheFileDosWouldOpen) {
  struct Case {
    const char* dos;
    const char* tag;
  } cases[] = {
      // Case folds with code page 850's upper-casing, both ways, directories too.
      {"fondoá.pcx"_cp, "fondo"},
      {"Fondoá.Pcx"_cp, "fondo"},
      {"ÉXITO.TXT"_cp, "exito"},
      {"ñandú\\año.txt"_cp, "año"},
      {"ı.txt"_cp, "<none>"},  // dotless i is no spelling of I
      // Each component is cut to 8.3; trailing blanks and a lone trailing dot are dropped.
      {"ZUMBEL03LONG.PCX", "z03"},
      {"zumbel03long.pcxyz", "z03"},
      {"12345678.123BBB", "num"},
      {"DIRECTORIO\\LEEME.TXTX", "dir-leeme"},
      {"LEEME   .TXT", "leeme"},
      {"SINEXT.", "sinext"},
      // "..." opens neither LEEME.TXT here nor one above.
      {"...\\LEEME.TXT", "<none>"},
      {"DIRECTOR\\...\\LEEME.TXT", "<none>"},
      // Host names DOS cannot write stay out of reach (refusals in full: the next test).
      {"A+B.TXT", "<none>"},
      {"X.Y.Z", "<none>"},
  };
  for (const auto& k : cases) EXPECT_EQ(opened(k.dos), k.tag) << k.dos;
}

TEST_F(DosNames, NamesDosRefusesFailAndCreateNothing) {
  setdisk(2);  // relative names would land on C:
  std::vector<std::string> names = {
      "C:\\ X.TXT", "C:\\   ",    "C:\\LINEA.TXT\n", "C:\\LINEA.TXT\r\n", "C:\\A\x01.TXT",
      ":",          "AB:C.TXT",   "1:\\X.TXT",       "C:\\A:B.TXT",       "C:A:",
      "...",        "...\\X.TXT", "C:\\.X",          "C:\\X.Y.Z",         "C:\\X..Y",
  };
  for (char ch : std::string("\"*?<>|+=;,[]")) names.push_back(std::string("C:\\A") + ch + "B.TXT");
  for (const auto& n : names) {
    EXPECT_EQ(dos::fopen(n.c_str(), "wb"), nullptr) << n;
    EXPECT_EQ(dos::mkdir(n.c_str()), -1) << n;
    EXPECT_EQ(dos::access(n.c_str(), 0), -1) << n;
  }
  EXPECT_TRUE(std::filesystem::is_empty(c.path()));
}

TEST_F(DosNames, NewNamesAreCutTo83AndKeepTheirCase) {
  dos::FILE* f = dos::fopen("C:\\Nombre Largo.texto", "wb");
  ASSERT_NE(f, nullptr);
  dos::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(c / "Nombre L.tex"));
  EXPECT_EQ(dos::access("C:\\NOMBRE LARGO.TEXTO", 0), 0);

  f = dos::fopen("C:\\año.txt"_cp, "wb");
  ASSERT_NE(f, nullptr);
  dos::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(c / "año.txt"));
  EXPECT_EQ(dos::access("C:\\AÑO.TXT"_cp, 0), 0);

  ASSERT_EQ(dos::mkdir("C:\\DIRECTORIO"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(c / "DIRECTOR"));
  EXPECT_EQ(dos::chdir("C:\\DIRECTORIOS"), 0);
}

// "A\" n times.
std::string deep(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "A\\";
  return s;
}

TEST_F(DosNames, PathsFitEightyBytesWithTheTerminator) {
  std::string dirs = "A";
  for (int i = 1; i < 33; ++i) dirs += "/A";
  std::filesystem::create_directories(c / dirs);

  std::string p79 = "C:\\" + deep(32) + "ABCDEFGH.TXT";
  std::string p80 = "C:\\" + deep(33) + "ABCDEFGH.TX";
  ASSERT_EQ(p79.size(), 79u);
  ASSERT_EQ(p80.size(), 80u);
  dos::FILE* f = dos::fopen(p79.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f) dos::fclose(f);
  EXPECT_EQ(dos::fopen(p80.c_str(), "wb"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(c / (dirs + "/ABCDEFGH.TX")));

  // The path as given counts, however short the path it names...
  std::string back;
  for (int i = 0; i < 14; ++i) back += "A\\..\\";
  std::string given78 = "C:\\" + back + "X.TXT", given83 = "C:\\" + back + "A\\..\\X.TXT";
  ASSERT_EQ(given78.size(), 78u);
  f = dos::fopen(given78.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f) dos::fclose(f);
  EXPECT_EQ(dos::access(given83.c_str(), 0), -1);  // X.TXT exists now, the name is still too long

  // ...and so does the full path a relative name makes with the current directory.
  std::string d68 = "C:\\" + deep(33);
  d68.pop_back();
  ASSERT_EQ(dos::chdir(d68.c_str()), 0);
  setdisk(2);
  f = dos::fopen("ABCDEFGH.T", "wb");  // C:\A\...\A\ABCDEFGH.T: 79
  EXPECT_NE(f, nullptr);
  if (f) dos::fclose(f);
  EXPECT_EQ(dos::fopen("ABCDEFGH.TX", "wb"), nullptr);  // 80
  EXPECT_FALSE(std::filesystem::exists(c / (dirs + "/ABCDEFGH.TX")));
}

std::vector<std::string> find_all(const char* pattern) {
  std::vector<std::string> names;
  ffblk ff;
  for (int r = findfirst(pattern, &ff, 0); r == 0; r = findnext(&ff)) names.push_back(ff.ff_name);
  return names;
}

TEST_F(DosNames, FindFirstFoldsCodePage850AndSeesOnlyDosNames) {
  using V = std::vector<std::string>;
  EXPECT_EQ(find_all("fondoá.*"_cp), V{"FONDOÁ.PCX"_cp});
  EXPECT_EQ(find_all("*.*"), (V{"12345678.123", "FONDOÁ.PCX"_cp, "I.TXT", "LEEME.TXT", "SINEXT",
                                "ZUMBEL03.PCX", "ÉXITO.TXT"_cp}));
  EXPECT_EQ(find_all("*\\*.TXT"), V{});  // no wildcards in the directories

  ASSERT_EQ(dos::chdir("ñandú"_cp), 0);
  char buf[80];
  ASSERT_EQ(getcurdir(0, buf), 0);
  EXPECT_STREQ(buf, "ÑANDÚ"_cp);
  EXPECT_EQ(find_all("a?o.*"_cp), V{"AÑO.TXT"_cp});
}

TEST(DosNamesStart, AHostDirectoryCodePage850CannotWriteStartsAtTheRoot) {
  TempDir cd;
  write_file(cd / "Sub/€uro/x", "");
  pc::MachineConfig config;
  config.cd_dir = cd.path();
  config.start_dir = cd / "Sub/€uro";
  std::string out;
  pc::machine_boot(config, std::make_unique<RecordingBackend>(&out));
  EXPECT_EQ(pc::dos_current_dir(4), "");  // not SUB, which is another directory
  pc::machine_shutdown();
}

TEST(Stricmp, FoldsCodePage850Letters) {
  EXPECT_EQ(stricmp("ñandú.pcx"_cp, "ÑANDÚ.PCX"_cp), 0);
  EXPECT_NE(stricmp("ı"_cp, "I"), 0);
}

}  // namespace
