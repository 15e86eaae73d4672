// Wrong paths as a user gives them: the CD and the C: drive are named in one line each, with
// the exit status that follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

TEST(Paths, ACdThatIsNoDirectoryIsRefusedBeforeAnythingStarts) {
  TempDir t;
  write_file(t / "cd.iso", "not a directory");
  struct Case {
    std::string cd, said;
  } cases[] = {{t / "missing", t / "missing does not exist"},
               {t / "cd.iso", t / "cd.iso is not an ISO 9660 image: no ISO 9660 volume in it"},
               {"/dev/null", "/dev/null is neither a directory nor an ISO 9660 image"}};
  for (const Case& k : cases) {
    // Without --headless too: no window is tried for a CD that is not there.
    for (bool headless : {true, false}) {
      std::vector<std::string> args = {"--cd", k.cd, "--drive", "C=" + t.path()};
      if (headless) args.insert(args.begin(), "--headless");
      e2e::Run r = e2e::run_zumbel(args);
      EXPECT_EQ(r.status, 2) << k.cd;
      EXPECT_EQ(r.err, "zumbel: the CD " + k.said +
                           " (--cd names the directory that holds the CD's files, or an image "
                           "of the CD)\n");
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(Paths, ACdWithoutTheProgramsFilesIsNamedAndTheProgramGoesOn) {
  TempDir empty, c, work;
  write_file(work / "s.script", "key alt+s\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", empty.path(), "--drive", "C=" + c.path(),
                                "--script", work / "s.script"});
  const std::string warning = "zumbel: warning: " + empty.path() +
                              " holds neither DATOS nor ZUMBEL2.IMG: it is not a CD of ours\n";
  EXPECT_EQ(r.err.rfind(warning, 0), 0u) << r.err;
  // Then the program as it is without its files: the bank is missing, the background too.
  EXPECT_NE(r.out.find("ERROR EN LA CARGA DE SONIDOS!"), std::string::npos);
  EXPECT_EQ(r.status, 1);

  // Started in the source tree, the warning points to the demo CD.
  write_file(empty / "scripts/run-demo.sh", "");
  r = e2e::run_zumbel({"--headless", "--cd", empty.path(), "--drive", "C=" + c.path(), "--script",
                       work / "s.script"});
  EXPECT_NE(r.err.find("; scripts/run-demo.sh builds the demo CD and opens it\n"),
            std::string::npos)
      << r.err;
}

TEST(Paths, ACDriveThatCannotBeWrittenIsNamedAndTheProgramGoesOn) {
  TempDir cd, t, work;
  e2e::make_cd_tree(cd.path());
  write_file(work / "s.script", "key alt+s\n");
  write_file(t / "afile", "x");
  struct Case {
    std::string c, said;
  } cases[] = {{t / "afile", "C: is " + (t / "afile") + ", which is not a directory"},
               {t / "missing", "C: is " + (t / "missing") + ", which does not exist"}};
  for (const Case& k : cases) {
    e2e::Run r = e2e::run_zumbel(
        {"--headless", "--cd", cd.path(), "--drive", "C=" + k.c, "--script", work / "s.script"});
    EXPECT_EQ(r.err, "zumbel: warning: " + k.said + ": the options will not be saved\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
  }
  // The default C: is made where it belongs, without a word.
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", (t / "xdg").c_str(), 1);
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--script", work / "s.script"});
  old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::is_directory(t / "xdg/zumbel/C"));
}

}  // namespace
