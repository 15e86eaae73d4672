// Writes to DOS files reach the host whole or not at all: a write the host refuses part-way
// (here its file size limit) leaves the file as it was, and standard error names the host file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "file_size_limit.h"
#include "platform/dos/dosio.h"
#include "test_machine.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

TEST(DosWrite, AWriteRefusedPartWayPutsTheFileBackAsItWas) {
  struct Case {
    const char* mode;
    std::string before;  // the file at the start; empty: none
    std::string first;   // written within the limit
    long seek;           // then the position of the write that fails (-1: where it is)
    std::string write;
    rlim_t limit;
    std::string after;
  } cases[] = {
      // The options word, one byte of which would fit.
      {"r+b", std::string(147, 'h') + std::string("\x0D\x00", 2), "", 147, "\x2D\x01", 148,
       std::string(147, 'h') + std::string("\x0D\x00", 2)},
      // Over the last bytes and past the end.
      {"r+b", "ABCDEF", "", 4, "xyz12", 7, "ABCDEF"},
      {"ab", "ANTES", "", -1, "0123456789", 8, "ANTES"},
  };
  for (const Case& c : cases) {
    TempDir cd, drive_c;
    Machine m(cd.path(), drive_c.path());
    const std::string host = drive_c / "F.DAT";
    if (!c.before.empty()) write_file(host, c.before);
    dos::FILE* f = dos::fopen("C:\\F.DAT", c.mode);
    ASSERT_NE(f, nullptr) << c.mode;
    if (!c.first.empty()) {
      ASSERT_EQ(dos::fwrite(c.first.data(), 1, c.first.size(), f), c.first.size());
    }
    if (c.seek >= 0) dos::fseek(f, c.seek, DOS_SEEK_SET);
    const long at = dos::ftell(f);
    StderrPipe err_pipe;
    {
      FileSizeLimit limit(c.limit);
      EXPECT_EQ(dos::fwrite(c.write.data(), 1, c.write.size(), f), 0u) << c.mode << c.before;
      // A second refusal on the same file is not named again.
      EXPECT_EQ(dos::fwrite(c.write.data(), c.write.size(), 1, f), 0u);
    }
    std::string err = err_pipe.take();
    EXPECT_EQ(read_file(host), c.after) << c.mode << c.before;
    if (c.mode[0] != 'a') {
      EXPECT_EQ(dos::ftell(f), at) << c.mode << c.before;
    }
    EXPECT_EQ(err.find("zumbel: cannot write " + host + " "), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Within the limit the stream goes on from where it stood.
    EXPECT_EQ(dos::fwrite("!", 1, 1, f), 1u);
    EXPECT_EQ(dos::fclose(f), 0);
    std::string expect = c.after;
    if (c.mode[0] == 'a')
      expect += "!";
    else
      expect.replace(static_cast<size_t>(at), 1, "!");
    EXPECT_EQ(read_file(host), expect) << c.mode << c.before;
  }
}

TEST(DosWrite, ReadsAfterAWriteSeeTheNewBytes) {
  TempDir cd, drive_c;
  Machine m(cd.path(), drive_c.path());
  write_file(drive_c / "F.DAT", "0123456789");
  dos::FILE* f = dos::fopen("C:\\F.DAT", "r+b");
  ASSERT_NE(f, nullptr);
  char b[4] = {};
  ASSERT_EQ(dos::fread(b, 1, 3, f), 3u);  // the stream has read ahead the whole file
  ASSERT_EQ(dos::fwrite("ab", 1, 2, f), 2u);
  EXPECT_EQ(dos::fgetc(f), '5');
  dos::rewind(f);
  char all[11] = {};
  ASSERT_EQ(dos::fread(all, 1, 10, f), 10u);
  EXPECT_STREQ(all, "012ab56789");
  dos::fclose(f);
  EXPECT_EQ(read_file(drive_c / "F.DAT"), "012ab56789");
}

// A file opened to be made ("wb", "w+b", or "ab" of a file not there) is written beside its
// name and takes that name when closed whole: until then the old file is what DOS and the host
// see, and a refused write leaves the old file, or none, for good.
TEST(DosWrite, AFileMadeAnewTakesItsPlaceOnlyWhenClosedWhole) {
  struct Case {
    const char* mode;
    std::string before;  // empty: no file
    bool refused;        // a write fails on the way
    std::string after;   // empty: no file
    const char* says;    // the end of the line on standard error
  } cases[] = {
      {"wb", "", false, "NEW:!", ""},
      {"wb", "OLD", false, "NEW:!", ""},
      {"w+b", "OLD", false, "NEW:!", ""},
      {"ab", "", false, "NEW:!", ""},
      {"wb", "", true, "", "; the file is not made\n"},
      {"wb", "OLD", true, "OLD", "; the file is left as it was\n"},
      {"ab", "", true, "", "; the file is not made\n"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.mode) + " over '" + c.before + "'";
    TempDir cd, drive_c;
    Machine m(cd.path(), drive_c.path());
    const std::string host = drive_c / "F.DAT";
    if (!c.before.empty()) write_file(host, c.before);
    dos::FILE* f = dos::fopen("C:\\F.DAT", c.mode);
    ASSERT_NE(f, nullptr) << what;
    ASSERT_EQ(dos::fwrite("NEW:", 1, 4, f), 4u);
    StderrPipe err_pipe;
    if (c.refused) {
      FileSizeLimit limit(6);
      EXPECT_EQ(dos::fwrite("0123456789", 1, 10, f), 0u) << what;
    }
    ASSERT_EQ(dos::fwrite("!", 1, 1, f), 1u);
    EXPECT_EQ(fs::exists(host), !c.before.empty()) << what;
    if (!c.before.empty()) {
      EXPECT_EQ(read_file(host), c.before) << what << ": nothing shows before the close";
    }
    EXPECT_EQ(dos::fclose(f), c.refused ? -1 : 0) << what;
    const std::string err = err_pipe.take();
    EXPECT_EQ(fs::exists(host), !c.after.empty()) << what;
    if (!c.after.empty()) {
      EXPECT_EQ(read_file(host), c.after) << what;
    }
    if (c.refused) {
      EXPECT_EQ(err.find("zumbel: cannot write " + host + " "), 0u) << err;
      EXPECT_NE(err.find(c.says), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "") << what;
    }
    // Nothing is left beside it, under any name.
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(drive_c.path())) entries += e.exists();
    EXPECT_EQ(entries, c.after.empty() ? 0u : 1u) << what;
  }
}

}  // namespace
