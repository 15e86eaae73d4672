// Drives hold: a host link leads nowhere outside its drive for any DOS call, and the CD drive
// of a directory refuses every write as a disc does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos/dir.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/dosio.h"
#include "test_machine.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Plants host links on drive C:, some leading out to a third directory and some staying inside,
// then drives the DOS calls against them. SetUp lays out the files and links first and makes the
// machine last, with one directory as the CD drive E: and one as C:. The tests act through DOS
// paths and then look at the host directories directly, because a refused call could still have
// changed something outside. Two helpers turn a read and a directory search into plain values to
// compare.
class DriveLinks : public ::testing::Test {
 protected:
  TempDir cd, c, outside;
  void SetUp() override {
    write_file(outside / "SECRETO.TXT", "secret");
    write_file(outside / "DIR/DENTRO.TXT", "inside the outside");
    write_file(c / "REAL/DATO.TXT", "real");
    // Links on C: out of the drive (a directory, a file, a dangling one) and within it.
    fs::create_directory_symlink(outside / "DIR", c / "FUERA");
    fs::create_symlink(outside / "SECRETO.TXT", c / "SECRETO.TXT");
    // The target does not exist, so following this link to create a file would make NOHAY.TXT
    // outside the drive.
    fs::create_symlink(outside / "NOHAY.TXT", c / "ROTO.TXT");
    // A relative target is resolved from the directory holding the link, so this climbs out of
    // C:'s root to a sibling with the name of the outside directory.
    fs::create_symlink("../" + fs::path(outside.path()).filename().string(), c / "ARRIBA");
    fs::create_directory_symlink(c / "REAL", c / "ATAJO");
    fs::create_symlink("REAL/DATO.TXT", c / "DATO.LNK");
    machine_ = std::make_unique<Machine>(cd.path(), c.path());
  }
  // Declared after the directories, so it is destroyed before they are.
  std::unique_ptr<Machine> machine_;
};

std::string read_dos(const char* path) {
  dos::FILE* f = dos::fopen(path, "rb");
  if (!f) return "<none>";
  std::string out;
  for (int ch; (ch = dos::fgetc(f)) >= 0;) out += static_cast<char>(ch);
  dos::fclose(f);
  return out;
}

// FA_DIREC adds directories to the ordinary files found. Names stay in the order the search
// returns them, and the expected lists rely on that order.
std::vector<std::string> names(const char* pattern) {
  std::vector<std::string> out;
  ffblk ff;
  for (int rc = findfirst(pattern, &ff, FA_DIREC); rc == 0; rc = findnext(&ff))
    out.push_back(ff.ff_name);
  return out;
}

TEST_F(DriveLinks, ALinkOutOfTheDriveIsNotThereForAnyCall) {
  for (const char* p :
       {"C:\\FUERA\\DENTRO.TXT", "C:\\SECRETO.TXT", "C:\\ROTO.TXT", "C:\\ARRIBA\\SECRETO.TXT"}) {
    EXPECT_EQ(read_dos(p), "<none>") << p;
    EXPECT_EQ(dos::fopen(p, "r+b"), nullptr) << p;
    EXPECT_EQ(dos::access(p, 0), -1) << p;
    EXPECT_EQ(dos::unlink(p), -1) << p;
  }
  for (const char* p : {"C:\\FUERA", "C:\\ARRIBA"}) {
    EXPECT_EQ(dos::chdir(p), -1) << p;
    EXPECT_EQ(dos::rmdir(p), -1) << p;
    // The new name lies beyond the link, so creating it must fail on the way there; the host
    // checks at the end confirm that nothing was made.
    EXPECT_EQ(dos::mkdir((std::string(p) + "\\NUEVO").c_str()), -1) << p;
    EXPECT_EQ(dos::fopen((std::string(p) + "\\NUEVO.TXT").c_str(), "wb"), nullptr) << p;
  }
  // Seven entries lie in C:'s root, but the four links leading out are not listed; the two inner
  // links appear beside REAL.
  EXPECT_EQ(names("C:\\*.*"), (std::vector<std::string>{"ATAJO", "DATO.LNK", "REAL"}));
  EXPECT_EQ(names("C:\\FUERA\\*.*"), std::vector<std::string>{});
  EXPECT_EQ(searchpath("C:\\SECRETO.TXT"), nullptr);
  // Nothing outside moved.
  EXPECT_EQ(read_file(outside / "SECRETO.TXT"), "secret");
  EXPECT_FALSE(fs::exists(outside / "DIR/NUEVO"));
  EXPECT_FALSE(fs::exists(outside / "DIR/NUEVO.TXT"));
  // The refused unlink must also leave the link itself in place.
  EXPECT_TRUE(fs::is_symlink(c / "SECRETO.TXT"));
}

TEST_F(DriveLinks, AFileMadeUnderTheNameOfALinkOutReplacesTheLink) {
  for (const char* mode : {"wb", "ab"}) {
    for (const char* p : {"C:\\SECRETO.TXT", "C:\\ROTO.TXT"}) {
      dos::FILE* f = dos::fopen(p, mode);
      ASSERT_NE(f, nullptr) << p << " " << mode;
      ASSERT_EQ(dos::fwrite("mine", 1, 4, f), 4u);
      ASSERT_EQ(dos::fclose(f), 0);
      // With "ab" this also shows that appending began with an empty file: had the link been
      // followed, the text would read "secretmine".
      EXPECT_EQ(read_dos(p), "mine") << p << " " << mode;
    }
    EXPECT_FALSE(fs::is_symlink(c / "SECRETO.TXT"));
    EXPECT_FALSE(fs::is_symlink(c / "ROTO.TXT"));
    EXPECT_EQ(read_file(outside / "SECRETO.TXT"), "secret");
    EXPECT_FALSE(fs::exists(outside / "NOHAY.TXT"));
    // Both names are ordinary files by now, so they are removed and the links put back for the
    // next mode to start from the same state.
    fs::remove(c / "SECRETO.TXT");
    fs::remove(c / "ROTO.TXT");
    fs::create_symlink(outside / "SECRETO.TXT", c / "SECRETO.TXT");
    fs::create_symlink(outside / "NOHAY.TXT", c / "ROTO.TXT");
  }
}

TEST_F(DriveLinks, ALinkThatStaysInsideTheDriveIsFollowed) {
  EXPECT_EQ(read_dos("C:\\ATAJO\\DATO.TXT"), "real");
  EXPECT_EQ(read_dos("C:\\DATO.LNK"), "real");
  EXPECT_EQ(dos::chdir("C:\\ATAJO"), 0);
  // With no slash after the colon, the pattern is searched in C:'s current directory, which the
  // chdir above set to the link.
  EXPECT_EQ(names("C:*.*"), std::vector<std::string>{"DATO.TXT"});
  EXPECT_EQ(dos::mkdir("C:\\ATAJO\\NUEVO"), 0);
  // The directory made through the link lands in the link's target.
  EXPECT_TRUE(fs::is_directory(c / "REAL/NUEVO"));
}

TEST_F(DriveLinks, TheCdDriveOfADirectoryIsReadOnlyAndItsLinksHoldToo) {
  write_file(cd / "LEEME.TXT", "hola");
  write_file(cd / "JUEGOS/X.EXE", "x");
  fs::create_directory_symlink(outside / "DIR", cd / "OTRO");
  for (const char* mode : {"wb", "r+b", "ab", "w+b"})
    EXPECT_EQ(dos::fopen("E:\\LEEME.TXT", mode), nullptr) << mode;
  EXPECT_EQ(dos::fopen("E:\\NUEVO.TXT", "wb"), nullptr);
  EXPECT_EQ(dos::fopen("E:\\JUEGOS\\ZUMBEL2.IMG", "wb"), nullptr);
  // Mode 2 asks for write permission; mode 0, used elsewhere, asks just whether the file exists.
  EXPECT_EQ(dos::access("E:\\LEEME.TXT", 2), -1);
  EXPECT_EQ(dos::unlink("E:\\LEEME.TXT"), -1);
  EXPECT_EQ(dos::mkdir("E:\\INSTE"), -1);
  EXPECT_EQ(dos::rmdir("E:\\JUEGOS"), -1);
  EXPECT_EQ(read_dos("E:\\LEEME.TXT"), "hola");
  EXPECT_EQ(dos::chdir("E:\\OTRO"), -1);
  EXPECT_EQ(read_dos("E:\\OTRO\\DENTRO.TXT"), "<none>");
  ffblk ff;
  ASSERT_EQ(findfirst("E:\\LEEME.TXT", &ff, 0), 0);
  // The search asked for no special attributes, yet it finds the file and reports it as read-only.
  EXPECT_EQ(ff.ff_attrib & FA_RDONLY, FA_RDONLY);
  EXPECT_FALSE(fs::exists(cd / "NUEVO.TXT"));
  EXPECT_FALSE(fs::exists(cd / "INSTE"));
  // C: writes as before.
  EXPECT_EQ(dos::mkdir("C:\\NUEVO"), 0);
}

}  // namespace
