// Installing a program from the CD as a user does it: the dialog and its target field, the
// method the record's bits choose, the exact command each tool receives, and the way back.
// The tools here are host programs that record what they were given, but for one install with
// drive Z:'s real PKUNZIP.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// clang-format off
enum : uint8_t { VGA_COPY = 0x01, ARJ = 0x02, ZIP = 0x04, XCOPY = 0x10, OWN = 0x20, MANUAL = 0x40 };
// clang-format on

class Installing : public ::testing::Test {
 protected:
  // Each test gets its own four directories: cd is handed over as the CD, c and z as drives C: and
  // Z:, and work stays outside the drives for scripts, screenshots and the tools' record. Tests
  // that loop over cases share them between cases, so what one case leaves must be removed before
  // the next.
  TempDir cd, c, z, work;
  void SetUp() override {
    e2e::make_cd_tree(cd.path());
    fs::create_directories(cd / "D");
    write_file(c / "Zumbel.CFG", options_file(0));
    // The same tools on Z: and in the CD's own tool directory, each saying where it is.
    for (const char* t : {"XCOPY.EXE", "ARJ.EXE", "PKUNZIP.EXE"})
      tool(z / t, std::string("Z:") + t);
    // The tags differ from those on Z:, so the record tells which copy of a tool was started and
    // not just which tool.
    tool(cd / "zumbel/compress/xcopy", "CD:xcopy");
    tool(cd / "zumbel/compress/ARJ", "CD:ARJ");
    tool(cd / "zumbel/compress/PKUNZIP", "CD:PKUNZIP");
    tool(cd / "D/INSTALA", "OWN:INSTALA");
  }
  // Writes an executable shell script that appends one line to work/rec: its tag, then each
  // argument in brackets. Called with x and -va, the ARJ on Z: records "Z:ARJ.EXE [x] [-va]". The
  // brackets show where arguments begin and end, and appending makes a second tool call visible as
  // a second line. Neither the tag nor the path may hold a single quote, since both are quoted
  // that way in the script.
  void tool(const std::string& path, const std::string& tag) {
    write_file(path, "#!/bin/sh\n{ printf '%s' '" + tag +
                         "'; for a; do printf ' [%s]' \"$a\"; done; echo; } >> '" + (work / "rec") +
                         "'\n");
    ::chmod(path.c_str(), 0755);
  }
  // Replaces the catalog with a single record, so alt+f1 in the scripts picks PRUEBA. Its
  // directory is given on X:, while the commands the tests expect name the same directory on E:.
  void program(uint8_t bits, const char* dir = "X:\\D") {
    CD_FILE r = record("PRUEBA");
    r.Typo.Install = 1;
    std::strcpy(r.Dir_P, dir);
    // The byte is copied as it stands, so the masks of the enum above must match the order of the
    // record's bits in memory.
    std::memcpy(&r.Alt_Install, &bits, 1);
    std::strcpy(r.N_Install, "INSTALA");
    write_file(cd / "DATOS/CD_D01.dat", catalog({r}));
  }
  // Runs one install: the first row is picked, the dialog opened, the caller's lines played, and
  // alt+s leaves the program. Each line in dialog must carry its own newline, or it would join the
  // next one. The drives are fixed to c and z, so tests that need another Z: or a screenshot
  // before the dialog write their script themselves.
  e2e::Run run(const std::string& dialog, std::vector<std::string> extra = {}) {
    write_file(work / "s.script", "key alt+f1\nkey alt+i\n" + dialog + "key alt+s\n");
    std::vector<std::string> args{"--headless",      "--cd",    cd.path(),       "--drive",
                                  "C=" + c.path(),   "--drive", "Z=" + z.path(), "--script",
                                  work / "s.script", "-1"};
    args.insert(args.begin(), extra.begin(), extra.end());
    return e2e::run_zumbel(args);
  }
  // The manual case compares this with an empty string after the record was removed, so it counts
  // on a missing file reading as empty.
  std::string rec() { return read_file(work / "rec"); }
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The combined cases fix the order in which the bits are tried: XCOPY before the own installer,
// that before ARJ, and ARJ before ZIP. For example, 0x36 has all four set and runs XCOPY alone,
// while 0x26 lacks XCOPY and runs INSTALA.
TEST_F(Installing, EachMethodGetsItsExactCommand) {
  struct Case {
    uint8_t bits;
    const char* keys;
    const char* recorded;  // "" : nothing ran
  } cases[] = {
      {XCOPY, "type C:\\T\nkey enter\nkey alt+a\n",
       "Z:XCOPY.EXE [E:\\D\\*.*] [C:\\T\\*.*] [/s] [/e] [/y]\n"},
      {ARJ, "type C:\\T\nkey esc\nkey alt+a\n", "Z:ARJ.EXE [x] [-va] [E:\\D\\*.arj] [C:\\T]\n"},
      {ZIP, "type C:\\T\nkey esc\nkey alt+a\n", "Z:PKUNZIP.EXE [-$] [-d] [E:\\D\\*.zip] [C:\\T]\n"},
      {OWN, "key alt+a\n", "OWN:INSTALA\n"},
      // With the own installer's bit no target is asked for, though the copy comes first.
      {XCOPY | ARJ | ZIP | OWN, "type C:\\T\nkey esc\nkey alt+a\n",
       "Z:XCOPY.EXE [E:\\D\\*.*] [\\*.*] [/s] [/e] [/y]\n"},
      {OWN | ARJ | ZIP, "key alt+a\n", "OWN:INSTALA\n"},
      {ARJ | ZIP, "type C:\\T\nkey esc\nkey alt+a\n",
       "Z:ARJ.EXE [x] [-va] [E:\\D\\*.arj] [C:\\T]\n"},
      {MANUAL, "type C:\\T\nkey esc\nkey alt+a\n", ""},
  };
  for (const Case& k : cases) {
    // The tools append to the record, and a C:\T left by the last case would hide whether this one
    // made its own, so both go first.
    fs::remove(work / "rec");
    fs::remove_all(c / "T");
    program(k.bits);
    e2e::Run r = run(k.keys);
    const std::string what = "bits " + std::to_string(k.bits);
    EXPECT_EQ(r.status, 0) << what << r.err;
    EXPECT_EQ(rec(), k.recorded) << what;
    EXPECT_TRUE(has(r.out, "INSTALANDO PROGRAMA: [PRUEBA]\n\r")) << what << r.out;
    EXPECT_TRUE(has(r.out, "Regresando a ZUMBEL...\n\r")) << what << r.out;
    // The directory is expected for MANUAL too, although no tool runs there. With OWN set it must
    // be missing even where the keys typed a target.
    EXPECT_EQ(fs::is_directory(c / "T"), !(k.bits & OWN)) << what << ": the target is made first";
  }
}

TEST_F(Installing, TheOwnInstallerTakesNoTargetAndIgnoresTypedKeys) {
  program(OWN);
  e2e::Run r = run("type C:\\T\nkey enter\nkey alt+a\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rec(), "OWN:INSTALA\n");
  EXPECT_FALSE(fs::exists(c / "T"));
}

// The directory checks need a host file system that tells capitals from small letters; on one that
// does not, the check for "juegos" would find JUEGOS. Both levels of the path are new, so the
// parent has to be made as well.
TEST_F(Installing, ALowerCaseTargetIsMadeInCapitalsAndHandedOverAsTyped) {
  program(XCOPY);
  e2e::Run r = run("type c:\\juegos\\nuevo\nkey esc\nkey alt+a\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_directory(c / "JUEGOS/NUEVO"));
  EXPECT_FALSE(fs::exists(c / "juegos"));
  EXPECT_EQ(rec(), "Z:XCOPY.EXE [E:\\D\\*.*] [c:\\juegos\\nuevo\\*.*] [/s] [/e] [/y]\n");
}

TEST_F(Installing, NothingHappensWithoutATargetOrWhenCancelled) {
  struct Case {
    const char* what;
    const char* keys;
  } cases[] = {
      {"empty target", "key alt+a\n"},
      {"Enter opens the field and never accepts", "key enter\ntype C:\\T\nkey enter\nkey alt+c\n"},
      {"cancelled after typing", "type C:\\T\nkey esc\nkey alt+c\n"},
      {"ctrl+n", "type C:\\T\nkey esc\nkey ctrl+n\n"},
      {"a target of one letter", "type C\nkey esc\nkey alt+a\n"},
      {"a drive without a directory", "type C:\nkey esc\nkey alt+a\n"},
      {"a target on a drive that is not there", "type Q:\\T\nkey esc\nkey alt+a\n"},
  };
  // One catalog serves all the cases, since only the keys differ.
  program(XCOPY);
  for (const Case& k : cases) {
    fs::remove(work / "rec");
    // The first screenshot must come before alt+i, which run() would already have sent, so the
    // script is built here. The second is taken before alt+s, while the program is still showing
    // its screen.
    write_file(work / "s.script", std::string("key alt+f1\nscreenshot ") + (work / "before.png") +
                                      "\nkey alt+i\n" + k.keys + "screenshot " +
                                      (work / "after.png") + "\nkey alt+s\n");
    e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(),
                                  "--drive", "Z=" + z.path(), "--script", work / "s.script", "-1"});
    EXPECT_EQ(r.status, 0) << k.what << r.err;
    EXPECT_FALSE(has(r.out, "INSTALANDO")) << k.what;
    EXPECT_FALSE(fs::exists(work / "rec")) << k.what;
    EXPECT_FALSE(fs::exists(c / "T")) << k.what;
    e2e::Screenshot before, after;
    ASSERT_TRUE(e2e::read_screenshot(work / "before.png", before));
    ASSERT_TRUE(e2e::read_screenshot(work / "after.png", after));
    // The whole picture is compared, so a dialog or message still open would show up as a
    // difference.
    EXPECT_EQ(after.index, before.index) << k.what << ": the catalog as it was";
  }
}

// The tools on Z: are still there, but the search path names only a directory without them. The
// CD: tag proves the fallback was used, and the arguments must be the same as for the copy on Z:.
TEST_F(Installing, TheCdsOwnToolWhenThePathHasNone) {
  program(XCOPY);
  e2e::Run r = run("type C:\\T\nkey esc\nkey alt+a\n", {"--dos-path", "E:\\NADA"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rec(), "CD:xcopy [E:\\D\\*.*] [C:\\T\\*.*] [/s] [/e] [/y]\n");
}

TEST_F(Installing, AToolThatCannotStartIsNamedAndTheScreenComesBack) {
  struct Case {
    uint8_t bits;
    const char* text;
  } cases[] = {
      {XCOPY, "Imposible instalar E:\\zumbel\\compress\\xcopy , XCOPY no acepta parametrizaje"},
      {ARJ, "Imposible instalar PRUEBA, ARJ no ejecutable."},
      {ZIP, "Imposible instalar PRUEBA, ZIP no ejecutable."},
      {OWN, "Imposible ejecutar E:\\D, el archivo no esta disponible"},
  };
  // Both the CD's tools and the own installer are taken away once for all cases; program()
  // rewrites only the catalog and does not bring them back.
  fs::remove_all(cd / "zumbel");
  fs::remove(cd / "D/INSTALA");
  for (const Case& k : cases) {
    program(k.bits);
    // The own installer's case types no target, as its dialog asks for none; the others need one
    // to get as far as starting the tool.
    e2e::Run r =
        run(std::string(k.bits & OWN ? "" : "type C:\\T\nkey esc\n") + "key alt+a\nkey space\n",
            {"--dos-path", "E:\\NADA"});
    EXPECT_EQ(r.status, 0) << k.text << r.err;
    EXPECT_TRUE(has(r.out, k.text)) << r.out;
    EXPECT_TRUE(has(r.out, "Regresando a ZUMBEL...")) << k.text;
  }
}

// The real PKUNZIP on a CD whose first archive holds LNK, a link to a directory outside the
// drives, and whose second holds LNK/PWNED.TXT: unpacked in place, the second would write
// through the link the first left. The link is left out with its line and nothing lands outside.
TEST_F(Installing, TheRealPkunzipLeavesOutALinkMemberAndWritesNothingOutside) {
  for (const char* p : {"zip", "unzip"})
    if (std::system((std::string("command -v ") + p + " >/dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << p << " is not installed";
  // This directory lies under work, which is no drive's root, so a file can get here only through
  // the link.
  const std::string fuera = work / "fuera";
  fs::create_directories(fuera);
  fs::create_directories(work / "a");
  fs::create_directory_symlink(fuera, work / "a/LNK");
  write_file(work / "b/LNK/PWNED.TXT", "pwned\n");
  // With --symlinks zip stores the link itself instead of following it. The archives are named so
  // that A.ZIP, with the link, sorts before B.ZIP, with the file below it.
  const std::string make = "cd " + (work / "a") + " && zip -q --symlinks " + (cd / "D/A.ZIP") +
                           " LNK && cd ../b && zip -q -r " + (cd / "D/B.ZIP") + " LNK";
  ASSERT_EQ(std::system(make.c_str()), 0);
  program(ZIP);
  write_file(work / "s.script",
             "key alt+f1\nkey alt+i\ntype C:\\JUEGOS\\PZ\nkey esc\nkey alt+a\nkey alt+s\n");
  // Z: is the build's own drive here instead of the recording scripts, so run() cannot be used and
  // work/rec plays no part.
  e2e::Run r =
      e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--drive",
                       "Z=" + std::string(ZUMBEL_BUILD_DIR) + "/lib/zumbel/drive-z", "--script",
                       work / "s.script", "-1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, "Se omite LNK: es un enlace")) << r.out;
  // Reading PWNED.TXT back is not enough, because it would read the same through a link. That LNK
  // is no link and fuera stays empty shows the file was written to a real directory on C:.
  EXPECT_FALSE(fs::is_symlink(c / "JUEGOS/PZ/LNK"));
  EXPECT_EQ(read_file(c / "JUEGOS/PZ/LNK/PWNED.TXT"), "pwned\n");
  EXPECT_TRUE(fs::is_empty(fuera));
  EXPECT_TRUE(has(r.out, "Regresando a ZUMBEL...")) << r.out;
}

// The CD is read-only: an install typed onto it (its root, or a new directory) writes nothing
// there, and a program directory holding a file named as the icon sheet cannot replace it.
TEST_F(Installing, AnInstallOntoTheCdWritesNothingThere) {
  write_file(cd / "D/ZUMBEL2.IMG", "not an icon sheet");
  write_file(cd / "D/JUEGO.EXE", "game");
  program(XCOPY);
  // Maps each path on the CD to its contents, with "/" for anything that is not a regular file. A
  // new empty directory therefore counts as a change, but a new modification time alone does not.
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(cd.path()))
      files[e.path().string()] = e.is_regular_file() ? read_file(e.path().string()) : "/";
    return files;
  };
  // Taken after the catalog and the two extra files are in place, so those do not count as
  // changes. The same snapshot serves all three targets, and a write by an earlier one would fail
  // the later ones too.
  const auto before = snapshot();
  for (const char* target : {"E:\\", "E:\\INSTE", "e:\\juegos\\inste"}) {
    write_file(work / "s.script", std::string("key alt+f1\nkey alt+i\ntype ") + target +
                                      "\nkey esc\nkey alt+a\nkey esc\nkey alt+s\n");
    e2e::Run r =
        e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--drive",
                         "Z=" + std::string(ZUMBEL_BUILD_DIR) + "/lib/zumbel/drive-z", "--script",
                         work / "s.script", "-1"});
    EXPECT_EQ(r.status, 0) << target << r.err;
    EXPECT_TRUE(snapshot() == before) << target << ": the CD changed";
  }
  // The next start still finds its icon sheet.
  write_file(work / "s.script", "key alt+s\n");
  // This run only starts and leaves, so its status depends on the CD still being fit to start from
  // after the three installs.
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(),
                                "--script", work / "s.script", "-1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(Installing, ASourceNotOnTheCdShowsTheBox) {
  // The fixture makes only the directory D for the program, so this path leads nowhere on the CD.
  program(XCOPY, "X:\\NOESTA");
  write_file(work / "s.script",
             "key alt+f1\nkey alt+i\nscreenshot " + (work / "box.png") + "\nkey esc\nkey alt+s\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(),
                                "--script", work / "s.script", "-1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(has(r.out, "INSTALANDO"));
  e2e::Screenshot box;
  ASSERT_TRUE(e2e::read_screenshot(work / "box.png", box));
  int frame = 0;
  // Counts the columns from 200 to 440, 241 in all, where row 230 differs from row 100 of the same
  // picture. Over 100 must differ, so a few stray pixels do not pass for the box.
  for (int x = 200; x <= 440; ++x) frame += box.at(x, 230) != box.at(x, 100);
  EXPECT_GT(frame, 100);
}

}  // namespace
