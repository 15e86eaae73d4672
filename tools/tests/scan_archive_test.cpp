// The scan over archives of the kinds CDs carry: a self-extractor described by the archive after
// its stub, an archive inside an archive, and kinds the catalog has no install bit for.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/atomic_file.h"
#include "tools/tests/scan_fixture.h"

namespace {

using namespace scantest;

bool sh(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

TEST(ScanArchives, SelfExtractorsNestedArchivesAndKindsWithoutAnInstallBit) {
  for (const char* p : {"zip", "lha", "7zz"})
    if (!cdtest::have_program(p)) GTEST_SKIP() << p << " is not installed";
  cdtest::Scratch tmp;
  const fs::path src = tmp.dir / "src";
  // A PKSFX-like program: a DOS stub with a ZIP behind it, in a directory of its own.
  put(tmp.dir / "st1/FILE_ID.DIZ", "Autoextraible de prueba\r\nSe descomprime solo.\r\n");
  put(tmp.dir / "st1/JUEGO.EXE", exe("MZ"));
  ASSERT_TRUE(archive(tmp.dir / "st1", tmp.dir / "sfx.zip"));
  put(src / "AUTO/AUTO.EXE", exe("MZ", 2048) + cdtools::read_file((tmp.dir / "sfx.zip").string()));
  // A ZIP that holds only another ZIP, which holds the program.
  put(tmp.dir / "st2/FILE_ID.DIZ", "Programa anidado\r\n");
  put(tmp.dir / "st2/ANIDADO.EXE", exe("MZ"));
  ASSERT_TRUE(archive(tmp.dir / "st2", tmp.dir / "in/INTERIOR.ZIP"));
  ASSERT_TRUE(archive(tmp.dir / "in", src / "VARIOS/ANIDADO.ZIP"));
  // Two levels down is too deep: the outer archive says nothing of it.
  ASSERT_TRUE(archive(tmp.dir / "in", tmp.dir / "in2/MEDIO.ZIP"));
  ASSERT_TRUE(archive(tmp.dir / "in2", src / "VARIOS/HONDO.ZIP"));
  // LHA and 7z standing alone.
  put(tmp.dir / "st3/FILE_ID.DIZ", "Programa en LHA\r\n");
  put(tmp.dir / "st3/LHA.EXE", exe("MZ"));
  ASSERT_TRUE(sh("cd " + q(tmp / "st3") + " && lha aq " + q(src / "VARIOS/ENLHA.LZH") +
                 " FILE_ID.DIZ LHA.EXE >/dev/null"));
  put(tmp.dir / "st4/FILE_ID.DIZ", "Programa en 7z\r\n");
  put(tmp.dir / "st4/SIETE.EXE", exe("PE"));
  ASSERT_TRUE(
      sh("cd " + q(tmp / "st4") + " && 7zz a " + q(src / "VARIOS/SIETE.7Z") + " . >/dev/null"));

  Scan s = scan(tmp, src, tmp / "out", "--build");
  ASSERT_EQ(s.run.status, 0) << s.run.err;
  auto sfx = s.entry("Autoextraible de prueba");
  ASSERT_FALSE(sfx.is_null()) << s.run.err;
  EXPECT_EQ(sfx["N_Exe"], "AUTO");
  EXPECT_TRUE(sfx["Typo"]["Ejecutable"]);
  auto nested = s.entry("Programa anidado");
  ASSERT_FALSE(nested.is_null()) << s.run.err;
  EXPECT_EQ(nested["N_Exe"], "ANIDADO");
  EXPECT_TRUE(nested["Alt_Install"]["Usar_ZIP"]);
  EXPECT_FALSE(s.entry("HONDO").is_null()) << "no description two levels down";
  // The catalog can unpack ZIP and ARJ only: LHA and 7z are copied as they are, never marked
  // with the bit that makes a record not installable.
  for (const char* n : {"Programa en LHA", "Programa en 7z"}) {
    auto e = s.entry(n);
    ASSERT_FALSE(e.is_null()) << n << "\n" << s.run.err;
    EXPECT_TRUE(e["Alt_Install"]["Usar_XCopy"]) << n;
    EXPECT_FALSE(e["Alt_Install"]["Usar_LHA"]) << n;
  }
  EXPECT_TRUE(s.entry("Programa en 7z")["Typo"]["DOS_WINDOWS"]);
  std::string dir = s.entry("Programa en LHA")["Dir_P"].get<std::string>().substr(3);
  std::replace(dir.begin(), dir.end(), '\\', '/');
  EXPECT_TRUE(fs::is_regular_file(tmp.dir / "out/cd" / dir / "ENLHA.LZH")) << dir;
}

}  // namespace
