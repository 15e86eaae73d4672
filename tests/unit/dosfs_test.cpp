// The DOS file system over host directories: paths found case-blind with either slash, `..` at
// the root, current drive and directories, findfirst's matching, streams, the start directory.
#include "platform/dos/dosfs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dos/cp850.h"
#include "platform/dos/dir.h"
#include "platform/dos/dosio.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

// Runs DOS path, directory, search and stream calls against a small host tree with mixed-case
// names. SetUp fills the CD directory, which becomes drive E: and the current drive, while C:
// starts empty and takes what the tests write. Some tests look at the path mapping itself through
// host_of, others at the results of the DOS calls that depend on it. The wildcard rules need no
// machine, and the start directory tests boot their own.
class DosFiles : public ::testing::Test {
 protected:
  TempDir cd, c;
  void SetUp() override {
    write_file(cd / "DATOS/cd_d01.DAT", "catalog");
    write_file(cd / "Juegos/Tetris/TETRIS.exe", "x");
    write_file(cd / "Juegos/Tetris/LEEME", "readme");
    write_file(cd / "Juegos/Tetris/leeme.txt", "t");
    write_file(cd / "nombre muy largo.texto", "long");
    machine_ = std::make_unique<Machine>(cd.path(), c.path());
  }
  std::unique_ptr<Machine> machine_;
};

std::string host_of(const char* dos) {
  auto r = pc::dos_resolve(dos);
  return r ? r->host : "<none>";
}

TEST_F(DosFiles, PathsMapWithoutRegardToCaseAndAcceptBothSlashes) {
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {
      {"DATOS\\CD_D01.dat", cd / "DATOS/cd_d01.DAT"},
      {"datos/cd_d01.dat", cd / "DATOS/cd_d01.DAT"},
      {"E:\\JUEGOS\\TETRIS\\tetris.EXE", cd / "Juegos/Tetris/TETRIS.exe"},
      {"e:/juegos/tetris/", cd / "Juegos/Tetris"},
      {"\\DATOS\\.\\CD_D01.DAT", cd / "DATOS/cd_d01.DAT"},
      {"C:\\NUEVO.TXT", c / "NUEVO.TXT"},  // a new file keeps the case given
  };
  for (const auto& k : cases) EXPECT_EQ(host_of(k.dos), k.host) << k.dos;
}

TEST_F(DosFiles, DotDotNeverClimbsAboveTheDriveRoot) {
  EXPECT_EQ(host_of("..\\..\\..\\DATOS\\CD_D01.DAT"), cd / "DATOS/cd_d01.DAT");
  // The first two steps up stay at the root, DATOS goes down one, the next two come back to the
  // root and stop there, and JUEGOS is then found from it.
  EXPECT_EQ(host_of("E:\\..\\..\\DATOS\\..\\..\\JUEGOS"), cd / "Juegos");
  // Clamped to the root, this looks for etc inside the CD directory, where there is none.
  EXPECT_EQ(host_of("E:\\..\\..\\etc\\passwd"), "<none>");
  EXPECT_EQ(dos::access("\\..\\..\\..\\..\\etc\\passwd", 0), -1);
  EXPECT_EQ(host_of("C:..\\..\\x"), c / "x");
}

TEST_F(DosFiles, UnmappedDrivesAndMissingDirectoriesFail) {
  EXPECT_EQ(host_of("Q:\\X"), "<none>");
  EXPECT_EQ(host_of("NOHAY\\X.DAT"), "<none>");
  EXPECT_EQ(dos::fopen("Q:\\X", "rb"), nullptr);
  EXPECT_EQ(dos::fopen("NOHAY\\X.DAT", "wb"), nullptr);
}

TEST_F(DosFiles, CurrentDirectoryPerDriveAndCurrentDrive) {
  // Drives count from 0 for A: here, so E: is 4 and C: is 2.
  EXPECT_EQ(getdisk(), 4);  // E:
  ASSERT_EQ(dos::chdir("JUEGOS\\TETRIS"), 0);
  char buf[80];
  // getcurdir counts differently from getdisk: 0 means the current drive and 1 is A:, so C: is 3
  // further down.
  ASSERT_EQ(getcurdir(0, buf), 0);
  // The host directories are Juegos/Tetris; DOS sees them in upper case, with no drive letter or
  // leading backslash.
  EXPECT_STREQ(buf, "JUEGOS\\TETRIS");
  EXPECT_EQ(dos::access("leeme", 0), 0);
  EXPECT_EQ(dos::access("..\\TETRIS\\LEEME.TXT", 0), 0);

  // chdir with a drive letter changes that drive's directory, not the current drive.
  ASSERT_EQ(dos::mkdir("C:\\JUEGOS"), 0);
  ASSERT_EQ(dos::chdir("C:\\JUEGOS"), 0);
  EXPECT_EQ(getdisk(), 4);
  ASSERT_EQ(getcurdir(3, buf), 0);
  EXPECT_STREQ(buf, "JUEGOS");
  setdisk(2);
  EXPECT_EQ(getdisk(), 2);
  setdisk(16);  // Q: is not there: the drive stays
  EXPECT_EQ(getdisk(), 2);
  // C: is the current drive by now, so this looks in C:'s root; a failed chdir returns -1.
  EXPECT_EQ(dos::chdir("\\NOHAY"), -1);
  EXPECT_EQ(dos::mkdir("C:\\JUEGOS"), -1);  // exists already
}

// With the default attribute of 0 the search leaves directories out; pass FA_DIREC to get them as
// well.
std::vector<std::string> find_all(const char* pattern, int attrib = 0) {
  std::vector<std::string> names;
  ffblk ff;
  for (int r = findfirst(pattern, &ff, attrib); r == 0; r = findnext(&ff))
    names.push_back(ff.ff_name);
  return names;
}

TEST_F(DosFiles, FindFirstMatchesTheWayDosDoes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(find_all("JUEGOS\\TETRIS\\TETRIS.*"), V{"TETRIS.EXE"});
  EXPECT_EQ(find_all("JUEGOS\\TETRIS\\LEEME.*"), (V{"LEEME", "LEEME.TXT"}));  // no extension too
  EXPECT_EQ(find_all("JUEGOS\\TETRIS\\LEEME"), V{"LEEME"});
  EXPECT_EQ(find_all("JUEGOS\\TETRIS\\*"), V{"LEEME"});  // no dot: names without extension
  // Each ? takes one character here: L and the final E of LEEME, then the X of TXT.
  EXPECT_EQ(find_all("JUEGOS\\TETRIS\\?EEM?.T?T"), V{"LEEME.TXT"});
  EXPECT_EQ(find_all("JUEGOS\\TETRIS\\*.*"), (V{"LEEME", "LEEME.TXT", "TETRIS.EXE"}));
  EXPECT_EQ(find_all("JUEGOS\\*.*"), V{});  // attribute 0: no directories
  EXPECT_EQ(find_all("JUEGOS\\*.*", FA_DIREC), V{"TETRIS"});
  // The root also holds DATOS and Juegos, which attribute 0 leaves out, so the result is empty.
  EXPECT_EQ(find_all("*.*"), V{});  // a long host name is no DOS name
  EXPECT_EQ(find_all("NOHAY\\*.*"), V{});
}

// Name and extension are matched as separate fields, and * runs to the end of its own field. A ?
// may also stand for nothing at the end of a field, so "A?" takes A but not ABC. Letters fold case
// by code page 850, yet Á and A stay different.
TEST(DosWildcard, FieldRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "A", true},
      {"*.*", "ABC.D", true},
      {"A*.B*", "AXY.BZ", true},
      {"A?.*", "A", true},
      {"A?.*", "ABC", false},
      {"*.EXE", "X.COM", false},
      {"TETRIS.*", "TETRIS.EXE", true},
      {"tetris.*", "TETRIS.EXE", true},
      {"*", "NOEXT", true},
      {"*", "X.TXT", false},
      {"????????.???", "ABCDEFGH.IJK", true},
      {"fondoá.*"_cp, "FONDOÁ.PCX"_cp, true},
      {"FONDOÁ.*"_cp, "FONDOA.PCX", false},
  };
  for (const auto& k : cases)
    EXPECT_EQ(dos_wildcard_match(k.pattern, k.name), k.match) << k.pattern << " " << k.name;
}

TEST_F(DosFiles, StreamsReadWriteSeekAndLength) {
  dos::FILE* f = dos::fopen("C:\\PRUEBA.BIN", "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dos::fwrite("abcdef", 1, 6, f), 6u);
  ASSERT_EQ(dos::fclose(f), 0);
  // The lower-case path has to find the PRUEBA.BIN made above, and "r+b" opens it without cutting
  // it short.
  f = dos::fopen("c:\\prueba.bin", "r+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(filelength(dos::fileno(f)), 6);
  dos::fseek(f, 2, DOS_SEEK_SET);
  EXPECT_EQ(dos::fgetc(f), 'c');
  // getw reads two bytes, low byte first: 'd' 0x64 and 'e' 0x65 give 0x6564. The seek to 2, one
  // byte from fgetc and these two leave the position at 5.
  EXPECT_EQ(dos::getw(f), 'd' | ('e' << 8));
  EXPECT_EQ(dos::ftell(f), 5);
  dos::fseek(f, 0, DOS_SEEK_SET);
  dos::fputc('Z', f);
  dos::fclose(f);
  EXPECT_EQ(read_file(c / "PRUEBA.BIN"), "Zbcdef");
  EXPECT_EQ(dos::unlink("C:\\PRUEBA.BIN"), 0);
  EXPECT_EQ(dos::access("C:\\PRUEBA.BIN", 0), -1);
  // "r+b" needs an existing file and does not create one.
  EXPECT_EQ(dos::fopen("C:\\PRUEBA.BIN", "r+b"), nullptr);
  EXPECT_EQ(dos::fopen("DATOS", "rb"), nullptr);  // a directory is no file
}

TEST(DosStart, StartsInTheHostDirectoryWhenItLiesInsideTheCd) {
  TempDir cd;
  write_file(cd / "Sub/Dir/x", "");
  pc::MachineConfig config;
  config.cd_dir = cd.path();
  config.start_dir = cd / "Sub/Dir";
  std::string out;
  pc::machine_boot(config, std::make_unique<RecordingBackend>(&out));
  // Drive 4 is E:. The start directory lies under the CD directory, so the part below it becomes
  // the current directory, in upper case.
  EXPECT_EQ(pc::dos_current_dir(4), "SUB\\DIR");
  pc::machine_shutdown();
  // A start directory that is not inside the CD directory leaves E: at its root, which reads as an
  // empty string. The first machine is shut down before this second boot.
  config.start_dir = "/tmp";
  pc::machine_boot(config, std::make_unique<RecordingBackend>(&out));
  EXPECT_EQ(pc::dos_current_dir(4), "");
  pc::machine_shutdown();
}

}  // namespace
