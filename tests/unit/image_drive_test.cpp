// A CD image as the CD drive, through the calls a DOS program makes: names found without regard
// to case, streams, find-first as on the directory the image was made from, a drive that refuses
// every write, and a program started from the image with what it needs copied out for it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "iso_fixture.h"
#include "platform/dos/dir.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/dosio.h"
#include "platform/dos/process.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A source tree, a place for the image made of it and a directory for drive C, new for each test.
// The Machine is declared after the directories, so it is destroyed before them.
class ImageDrive : public ::testing::Test {
 protected:
  TempDir src, work, c;
  std::unique_ptr<Machine> m;
  void SetUp() override {
    if (!have_genisoimage()) GTEST_SKIP() << "no genisoimage";
    make_iso_tree(src.path());
  }
  void boot(const std::string& opts = "-R -J") {
    ASSERT_TRUE(make_iso(src.path(), work / "cd.iso", opts));
    // Resetting first keeps two machines from existing at once; the assignment alone would
    // construct the new one while the old was still there.
    m.reset();
    m = std::make_unique<Machine>(work / "cd.iso", c.path());
  }
};

std::string read_dos(const char* path) {
  dos::FILE* f = dos::fopen(path, "rb");
  if (!f) return "<none>";
  std::string out;
  for (int ch; (ch = dos::fgetc(f)) >= 0;) out += static_cast<char>(ch);
  dos::fclose(f);
  return out;
}

TEST_F(ImageDrive, NamesAreFoundWithoutRegardToCaseOnEveryKindOfImage) {
  // The relative name resolves on E because that is the current drive after boot. The path with
  // three `..` climbs one level more than it went down and must stop at the root. A name below
  // LEEME.TXT treats a file as a directory and finds nothing.
  struct Case {
    const char* dos;
    const char* text;
  } cases[] = {
      {"E:\\LEEME.TXT", "hola\n"},
      {"leeme.txt", "hola\n"},
      {"e:/juegos/damas/partidas/ultima.txt", "e2-e4\n"},
      {"\\JUEGOS\\DAMAS\\..\\..\\..\\JUEGOS\\DAMAS\\PARTIDAS\\ULTIMA.TXT", "e2-e4\n"},
      {"E:\\DATOS\\CD_D01.DAT", "catalog"},
      {"E:\\NOHAY.TXT", "<none>"},
      {"E:\\NOHAY\\ULTIMA.TXT", "<none>"},
      {"E:\\LEEME.TXT\\X", "<none>"},
      {"E:\\JUEGOS", "<none>"},  // a directory is no file
  };
  // Rock Ridge and Joliet names together, each alone, then plain ISO 9660: the same table holds
  // for all four.
  for (const char* opts : {"-R -J", "-J", "-R", ""}) {
    boot(opts);
    for (const auto& k : cases) EXPECT_EQ(read_dos(k.dos), k.text) << opts << " " << k.dos;
    EXPECT_EQ(dos::access("E:\\JUEGOS\\DAMAS\\DAMAS", 0), 0) << opts;
    EXPECT_EQ(dos::access("E:\\JUEGOS\\DAMAS\\NOHAY", 0), -1) << opts;
  }
}

TEST_F(ImageDrive, StreamsSeekReadToTheEndAndTellTheLength) {
  boot();
  dos::FILE* f = dos::fopen("E:\\JUEGOS\\DAMAS\\LEEME", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(filelength(dos::fileno(f)), 5000);
  char buf[100];
  EXPECT_EQ(dos::fread(buf, 30, 3, f), 3u);
  EXPECT_EQ(dos::ftell(f), 90);
  EXPECT_EQ(dos::fseek(f, -10, DOS_SEEK_END), 0);
  // The seek left the position at 4990 of 5000. 25 items of 4 ask for 100 bytes, and the 10 there
  // make two whole items. Running short is what sets end of file, which the rewind below clears.
  EXPECT_EQ(dos::fread(buf, 4, 25, f), 2u) << "only whole items: 10 bytes were left";
  EXPECT_TRUE(dos::feof(f));
  EXPECT_EQ(dos::fgetc(f), -1);
  dos::rewind(f);
  EXPECT_FALSE(dos::feof(f));
  // Two bytes, the low one first: 0x64 | 0x64 << 8 is 0x6464.
  EXPECT_EQ(dos::getw(f), 'd' | 'd' << 8);
  EXPECT_EQ(dos::fseek(f, -1, DOS_SEEK_SET), -1);
  EXPECT_EQ(dos::fwrite("x", 1, 1, f), 0u);
  EXPECT_EQ(dos::fclose(f), 0);
}

TEST_F(ImageDrive, EveryWriteIsRefused) {
  boot();
  for (const char* mode : {"wb", "r+b", "ab", "w+b"})
    EXPECT_EQ(dos::fopen("E:\\LEEME.TXT", mode), nullptr) << mode;
  EXPECT_EQ(dos::fopen("E:\\NUEVO.TXT", "wb"), nullptr);
  EXPECT_EQ(dos::access("E:\\LEEME.TXT", 2), -1);
  EXPECT_EQ(dos::unlink("E:\\LEEME.TXT"), -1);
  EXPECT_EQ(dos::mkdir("E:\\NUEVO"), -1);
  EXPECT_EQ(dos::rmdir("E:\\JUEGOS\\DAMAS\\PARTIDAS"), -1);
  EXPECT_EQ(read_dos("E:\\LEEME.TXT"), "hola\n");
  // The other drives write as before.
  EXPECT_EQ(dos::mkdir("C:\\NUEVO"), 0);
}

struct Seen {
  std::string name;
  int attrib;
  int32_t size;
  uint16_t date, time;
  bool operator==(const Seen&) const = default;
};
// ff carries the search from findfirst to each findnext. The results keep the order the drive
// gives them, so comparing two vectors compares the order too. No match gives an empty vector.
std::vector<Seen> find_all(const char* pattern, int attrib) {
  std::vector<Seen> out;
  ffblk ff;
  for (int rc = findfirst(pattern, &ff, attrib); rc == 0; rc = findnext(&ff))
    out.push_back({ff.ff_name, ff.ff_attrib, ff.ff_fsize, ff.ff_fdate, ff.ff_ftime});
  return out;
}

TEST_F(ImageDrive, FindFirstSeesWhatTheDirectoryTheImageWasMadeFromShows) {
  struct Case {
    const char* pattern;
    int attrib;
  } cases[] = {{"E:\\*.*", FA_DIREC},
               {"E:\\*.*", 0},
               {"\\JUEGOS\\DAMAS\\*.*", FA_DIREC},
               {"e:\\juegos\\damas\\L*", 0},
               {"E:\\JUEGOS\\DAMAS\\PARTIDAS\\*.TXT", 0},
               {"E:\\*.EXE", 0},
               {"E:\\NOHAY\\*.*", 0}};
  // The source tree as a directory drive shows the same, its files read-only as on any CD.
  boot();
  // The image's results are collected first because the fixture holds one machine at a time; the
  // same patterns are then run with the source directory as the drive.
  std::vector<std::vector<Seen>> on_image;
  for (const auto& k : cases) on_image.push_back(find_all(k.pattern, k.attrib));
  m.reset();
  m = std::make_unique<Machine>(src.path(), c.path());
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(on_image[i], find_all(cases[i].pattern, cases[i].attrib)) << cases[i].pattern;
    for (const Seen& s : on_image[i])
      EXPECT_EQ(s.attrib & FA_RDONLY, s.attrib & FA_DIREC ? 0 : FA_RDONLY) << s.name;
  }
  ASSERT_EQ(on_image[0].size(), 3u) << "the long name is not seen";
  EXPECT_EQ(on_image[0][2].name, "LEEME.TXT");
  EXPECT_EQ(on_image[0][2].size, 5);
  EXPECT_NE(on_image[0][2].date, 0);
  EXPECT_EQ(on_image[0][0].attrib, FA_DIREC);
}

TEST_F(ImageDrive, DirectoriesOfTheImageBecomeCurrent) {
  boot();
  ASSERT_EQ(dos::chdir("juegos\\damas"), 0);
  char buf[80];
  ASSERT_EQ(getcurdir(0, buf), 0);
  EXPECT_STREQ(buf, "JUEGOS\\DAMAS");
  EXPECT_EQ(read_dos("partidas\\ultima.txt"), "e2-e4\n");
  EXPECT_EQ(dos::chdir("LEEME"), -1) << "a file";
  EXPECT_EQ(dos::chdir("E:\\NOHAY"), -1);
  // Found through the current directory, so this also shows that the two failed chdir calls left
  // JUEGOS\DAMAS current. A directory of the name asked for is no match.
  EXPECT_STREQ(searchpath("DAMAS"), "E:\\JUEGOS\\DAMAS\\DAMAS");
  EXPECT_EQ(searchpath("PARTIDAS"), nullptr);
}

class ImageChild : public ImageDrive {
 protected:
  TempDir runtime;
  void SetUp() override {
    // The base makes the source tree first. The script is written into it here, before a test
    // calls boot(), so that it gets into the image.
    ImageDrive::SetUp();
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    // The program records where it runs, what it finds there and on the drive its argument
    // names (a DOS path, which host programs look for through ZUMBEL_DRIVE_E).
    write_file(src / "Juegos/Damas/DAMAS",
               "#!/bin/sh\n{ echo \"cwd=$(pwd)\"; cat PARTIDAS/ULTIMA.TXT; echo \"$1\";"
               " cat \"$ZUMBEL_DRIVE_E/LeeMe.txt\";"
               " echo \"E=$ZUMBEL_DRIVE_E\"; ls \"$ZUMBEL_DRIVE_E\"; } > '" +
                   (work / "rec") + "' 2>&1\nexit 7\n");
    ::chmod((src / "Juegos/Damas/DAMAS").c_str(), 0755);
  }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }
};

TEST_F(ImageChild, AProgramOfTheImageRunsInACopyOfItsDirectoryWithWhatItsArgumentsName) {
  boot();
  ASSERT_EQ(dos::chdir("\\JUEGOS\\DAMAS"), 0);
  EXPECT_EQ(spawnl(P_WAIT, "DAMAS", "DAMAS", "E:\\LEEME.TXT", "/X", nullptr), 7);
  const std::string rec = read_file(work / "rec");
  // Drives count from 0 for A, so 4 is E.
  const std::string drive = pc::drive_host_root(4);
  ASSERT_FALSE(drive.empty());
  EXPECT_EQ(fs::path(drive).parent_path(), fs::path(runtime.path()));
  // The listing has two entries: Juegos, which holds the program's own directory, and LeeMe.txt,
  // because an argument named it. The argument itself still reaches the program as a DOS path.
  EXPECT_EQ(rec, "cwd=" + drive + "/Juegos/Damas\ne2-e4\nE:\\LEEME.TXT\nhola\nE=" + drive +
                     "\nJuegos\nLeeMe.txt\n")
      << "the rest of the disc (DATOS) is not copied";
  // The copies go with the drive.
  pc::drives_clear();
  EXPECT_FALSE(fs::exists(drive));
  EXPECT_TRUE(fs::is_empty(runtime.path()));
}

TEST_F(ImageChild, ADosProgramOfTheImageReachesItsRunnerAsAHostFile) {
  write_file(src / "DEMOS/HOLA.COM", std::string("\xB4\x09\xCD\x21", 4));
  // Made anew since HOLA.COM was added after SetUp; boot() is not used because this machine needs
  // a configuration with a runner.
  ASSERT_TRUE(make_iso(src.path(), work / "cd.iso", "-R -J"));
  write_file(work / "runner", "#!/bin/sh\ncat \"$1\" > '" + (work / "got") + "'\n");
  ::chmod((work / "runner").c_str(), 0755);
  pc::MachineConfig config;
  config.cd_dir = work / "cd.iso";
  config.start_dir = work.path();
  config.dos_runner = work / "runner";
  config.dos_runner_given = true;
  m = std::make_unique<Machine>(config);
  ASSERT_EQ(dos::chdir("\\DEMOS"), 0);
  // The name has no extension and still finds HOLA.COM; the 0 is the runner's exit status.
  EXPECT_EQ(spawnl(P_WAIT, "HOLA", nullptr), 0);
  EXPECT_EQ(read_file(work / "got"), std::string("\xB4\x09\xCD\x21", 4));
}

}  // namespace
