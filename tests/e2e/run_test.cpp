// Running a program from the CD, as a user does it on the main screen: the dialog, the program
// (a host child that records what it was given), the way back or the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Drives the built program headless with scripted keys and judges it from outside: exit status,
// console text, screenshots and the files left behind. SetUp lays out a CD whose catalog names one
// runnable record and a C: with the options file; a test then puts a shell script in the program's
// place, and run() starts zumbel on both. The script leaves its findings in work/rec, so that file
// existing means it ran. A test that runs zumbel more than once shares these directories between
// the runs, so leftovers have to be cleared or accounted for.
class Running : public ::testing::Test {
 protected:
  TempDir cd, c, work;
  void SetUp() override {
    e2e::make_cd_tree(cd.path());
    CD_FILE r = record("PRUEBA", "RUNME");
    r.Typo.Ejecutable = 1;
    std::strcpy(r.Dir_P, "X:\\PROG");  // any letter: the current drive's is put there
    // The catalog holds this one record, so alt+f1, the first row, picks it in the tests below.
    write_file(cd / "DATOS/CD_D01.dat", catalog({r}));
    options(0);
  }
  // Bit 0 of the word is Exit_after_EXE: with 0 the main screen comes back after the program, with
  // 1 zumbel ends there.
  void options(uint16_t word) { write_file(c / "Zumbel.CFG", options_file(word)); }
  // The program: writes its arguments, directory and drives to work/rec, and a line to the
  // console.
  void program(const std::string& name = "RUNME") {
    std::string p = cd / ("PROG/" + name);
    // The path of rec is fixed in the script's text, as the script is started in its own directory
    // on the CD and knows nothing of work.
    write_file(
        p,
        "#!/bin/sh\n{ echo \"argc=$#\"; echo \"cwd=$(pwd)\"; env | grep '^ZUMBEL_' | sort; } > '" +
            (work / "rec") + "'\necho 'hola desde el programa'\n");
    ::chmod(p.c_str(), 0755);
  }
  e2e::Run run(const std::string& script) {
    write_file(work / "s.script", script);
    return e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
                            work / "s.script", "-1"});
  }
  // An ASSERT cannot stand in a function that returns a value, so an unreadable file marks the
  // test as failed and the caller goes on with an empty Screenshot.
  e2e::Screenshot shot(const std::string& name) {
    e2e::Screenshot s;
    EXPECT_TRUE(e2e::read_screenshot(work / name, s)) << name;
    return s;
  }
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Running, TheProgramRunsInItsDirectoryAndTheMainScreenIsRebuilt) {
  program();
  e2e::Run r = run("key alt+f1\nscreenshot " + (work / "before.png") +
                   "\nkey alt+e\nkey enter\nscreenshot " + (work / "after.png") + "\nkey alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string banner = "┌─────────────┐\n\r│ QX & ZUMBEL │\n\r└─────────────┘\n\r";
  // One unbroken string, so the order is checked too, and that nothing comes between. The script's
  // echo ends in a bare \n, zumbel's own lines in \n\r. The record said X:, the line says E:.
  EXPECT_TRUE(has(r.out, banner + "EJECUTANDO PROGRAMA: [E:\\PROG\\RUNME.*]\n\r" +
                             "hola desde el programa\n" + banner + "Regresando a ZUMBEL...\n\r"))
      << r.out;
  const std::string rec = read_file(work / "rec");
  EXPECT_TRUE(has(rec, "argc=0\n")) << rec;
  // The shell may print its directory with links resolved, so the expected path is resolved as
  // well.
  EXPECT_TRUE(has(rec, "cwd=" + fs::canonical(cd / "PROG").string() + "\n")) << rec;
  EXPECT_TRUE(has(rec, "ZUMBEL_CWD=E:\\PROG\n")) << rec;
  EXPECT_TRUE(has(rec, "ZUMBEL_DRIVE_C=" + c.path() + "\n")) << rec;
  EXPECT_TRUE(has(rec, "ZUMBEL_DRIVE_E=" + cd.path() + "\n")) << rec;
  EXPECT_FALSE(fs::exists(c / "ZUMBEL.TMP"));
  // Rebuilt from scratch: the same buttons, list and icons; a background of the random set.
  e2e::Screenshot before = shot("before.png"), after = shot("after.png");
  // buttons counts pixels: 241 columns by 56 rows make 13496, so more than 12146 of them must be
  // equal.
  int same = 0, buttons = 0;
  for (int y = 420; y <= 475; ++y)
    for (int x = 390; x <= 630; ++x, ++buttons) same += before.at(x, y) == after.at(x, y);
  EXPECT_GT(same, buttons * 9 / 10);
  EXPECT_GT(same, 0);
  int names = 0;
  for (int y = 238; y <= 252; ++y)
    for (int x = 16; x <= 195; ++x) names += after.at(x, y) == 240;
  EXPECT_GT(names, 20) << "the list shows the catalog again";
  // The rebuilt screen may have another background than the one before, so the pixel's index is
  // held against a range and not against the first screenshot.
  const int bg = after.at(300, 20);
  EXPECT_TRUE(bg >= 10 && bg <= 18) << bg;
}

TEST_F(Running, ExitAfterExeEndsRightAfterTheProgram) {
  program();
  options(1);
  // No alt+s: the run has to end by itself once the program is done.
  e2e::Run r = run("key alt+f1\nkey alt+e\nkey enter\n");
  // Status 1 marks an end without the way back; leaving with alt+s gives 0.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(has(r.out, "hola desde el programa\n")) << r.out;
  EXPECT_TRUE(has(r.out, "No se regresera a ZUMBEL a petición del usuario...\n\r")) << r.out;
  EXPECT_FALSE(has(r.out, "Regresando a ZUMBEL")) << r.out;
  EXPECT_FALSE(has(r.out, "Gracias por utilizar")) << "no shutdown";
}

TEST_F(Running, AFileWithAnotherExtensionPassesTheCheckButDoesNotStart) {
  write_file(cd / "PROG/RUNME.BAT", "@echo off\r\n");
  for (uint16_t word : {uint16_t{0}, uint16_t{1}}) {  // and whatever Exit_after_EXE says
    options(word);
    e2e::Run r = run("key alt+f1\nkey alt+e\nkey enter\nkey space\nkey alt+s\n");
    // Status 0 for both words: Exit_after_EXE takes effect only after a program that really
    // started, so here the main screen returns and alt+s still works.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "Imposible ejecutar E:\\PROG, el archivo no esta disponible")) << r.out;
    EXPECT_TRUE(has(r.out, "Regresando a ZUMBEL...")) << r.out;
  }
}

TEST_F(Running, AProgramNotOnTheCdShowsTheBoxAndNothingElse) {
  // No PROG at all; then PROG, or a directory above it, a link that leads out of the CD: what
  // lies there is not on the CD, however it is reached.
  TempDir outside;
  std::string p = outside / "PROG/RUNME";
  // This program would run if it were reached, so a missing rec shows that it was refused, not
  // that it failed.
  write_file(p, "#!/bin/sh\ntouch '" + (work / "rec") + "'\n");
  ::chmod(p.c_str(), 0755);
  struct Case {
    const char* what;
    const char* link;    // the CD's name for a link out ("": none)
    const char* target;  // where it leads, below outside
    const char* dir;     // the record's directory
  } cases[] = {
      {"no directory", "", "", "X:\\PROG"},
      {"the directory a link out", "PROG", "PROG", "X:\\PROG"},
      {"a directory above it a link out", "JUEGOS", "", "X:\\JUEGOS\\PROG"},
  };
  for (const Case& k : cases) {
    // Takes away the link of the case before. remove_all does not follow a symlink, so
    // outside/PROG/RUNME is still there for the next case.
    fs::remove_all(cd / "PROG");
    fs::remove_all(cd / "JUEGOS");
    // In the third case JUEGOS leads to outside itself, so X:\JUEGOS\PROG ends at outside/PROG,
    // the same directory that the second case links to directly.
    if (*k.link) fs::create_directory_symlink(outside / k.target, cd / k.link);
    CD_FILE rec = record("PRUEBA", "RUNME");
    rec.Typo.Ejecutable = 1;
    std::strcpy(rec.Dir_P, k.dir);
    write_file(cd / "DATOS/CD_D01.dat", catalog({rec}));
    e2e::Run r =
        run("key alt+f1\nscreenshot " + (work / "before.png") + "\nkey alt+e\nscreenshot " +
            (work / "box.png") + "\nkey esc\nscreenshot " + (work / "after.png") + "\nkey alt+s\n");
    ASSERT_EQ(r.status, 0) << k.what << r.err;
    EXPECT_FALSE(has(r.out, "EJECUTANDO")) << k.what << r.out;
    EXPECT_FALSE(fs::exists(work / "rec")) << k.what;
    e2e::Screenshot before = shot("before.png"), box = shot("box.png"), after = shot("after.png");
    // The area is 241 by 56 pixels, 13496 in all; a box drawn over it must change more than 5000.
    int framed = 0;
    for (int y = 212; y <= 267; ++y)
      for (int x = 200; x <= 440; ++x) framed += box.at(x, y) != before.at(x, y);
    EXPECT_GT(framed, 5000) << k.what;
    // Closing the box must put back every pixel. Equality can be asked here because the screen is
    // not rebuilt with a new background.
    EXPECT_EQ(after.index, before.index) << k.what;
  }
}

TEST_F(Running, TheDialogsAnswers) {
  struct Case {
    const char* keys;
    bool runs;
  } cases[] = {
      {"key enter\n", true},
      {"key alt+e\n", true},
      {"click 300 175\n", true},  // the title bar
      {"key ctrl+n\n", false},
      {"key alt+c\n", false},
      {"click 508 260\n", false},  // the cancel bar
      {"key x\nkey left\nclick 5 5\nkey ctrl+n\n", false},
  };
  program();
  for (const Case& k : cases) {
    // All cases share work, so a rec from an earlier one would pass for a run of this one.
    fs::remove(work / "rec");
    e2e::Run r = run("key alt+f1\nscreenshot " + (work / "before.png") + "\nkey alt+e\n" + k.keys +
                     "screenshot " + (work / "after.png") + "\nkey alt+s\n");
    EXPECT_EQ(r.status, 0) << k.keys << r.err;
    EXPECT_EQ(fs::exists(work / "rec"), k.runs) << k.keys;
    EXPECT_EQ(has(r.out, "EJECUTANDO"), k.runs) << k.keys;
    // Only a refusal leaves the old screen in place; after a run it is rebuilt and its background
    // may differ.
    if (!k.runs) {
      EXPECT_EQ(shot("after.png").index, shot("before.png").index) << k.keys;
    }
    EXPECT_FALSE(fs::exists(c / "ZUMBEL.TMP")) << k.keys;
  }
}

TEST_F(Running, NoTemporaryFileOnC) {
  program();
  fs::create_directory(c / "ZUMBEL.TMP");  // no file can be made there
  // Even with the answer no the file is missed: the run ends with an error and status 2, with no
  // alt+s in the script.
  e2e::Run cancel = run("key alt+f1\nkey alt+e\nkey ctrl+n\n");
  EXPECT_EQ(cancel.status, 2) << cancel.err;
  EXPECT_TRUE(has(cancel.out, "Ha ocurrido un ERROR en el fichero Temporal ZUMBEL.TMP"))
      << cancel.out;
  // With the answer yes the program still runs, but there is no way back: status 1, as with
  // Exit_after_EXE, though the options word is 0.
  e2e::Run ran = run("key alt+f1\nkey alt+e\nkey enter\n");
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_TRUE(has(ran.out, "hola desde el programa\n")) << ran.out;
  EXPECT_TRUE(has(ran.out, "No se regresera a ZUMBEL")) << ran.out;
}

TEST_F(Running, ATemporaryFileThatIsALinkIsReplacedNeverWrittenThrough) {
  // A link left on C: under the save file's name (by an archive, say) to a file of the user's.
  TempDir outside;
  write_file(outside / "MINE.TXT", "the user's own");
  for (const char* keys : {"key ctrl+n\n", "key enter\n"}) {
    program();
    // create_symlink throws when the name is taken, so the second pass also relies on the first
    // run having removed the link.
    fs::create_symlink(outside / "MINE.TXT", c / "ZUMBEL.TMP");
    e2e::Run r = run(std::string("key alt+f1\nkey alt+e\n") + keys + "key alt+s\n");
    EXPECT_EQ(r.status, 0) << keys << r.err;
    EXPECT_EQ(read_file(outside / "MINE.TXT"), "the user's own") << keys;
    EXPECT_FALSE(fs::exists(c / "ZUMBEL.TMP")) << keys;
    // exists() follows a link and says false when its target is gone; is_symlink() looks at the
    // name itself.
    EXPECT_FALSE(fs::is_symlink(c / "ZUMBEL.TMP")) << keys;
  }
}

TEST_F(Running, NoDriveCAtAll) {
  program();
  // Spelled out because run() would give C: the existing directory c; work/missing is never made.
  write_file(work / "s.script", "key alt+f1\nkey alt+e\nkey enter\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive",
                                "C=" + (work / "missing"), "--script", work / "s.script", "-1"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(has(r.out, "hola desde el programa\n")) << r.out;
}

TEST_F(Running, SigtermWhileTheProgramRunsEndsItAndLeavesThroughTheShutdown) {
  // The program tells who started it, then would sleep for half a minute.
  const std::string p = cd / "PROG/RUNME";
  // exec puts sleep in the shell's own process, so the child zumbel started is the one that sleeps
  // and no second process is left behind.
  write_file(p, "#!/bin/sh\necho $PPID > '" + (work / "ppid") + "'\nexec sleep 30\n");
  ::chmod(p.c_str(), 0755);
  // run() blocks until zumbel has ended, so the signal has to come from another thread.
  std::thread killer([&] {
    // Waits up to 200 times 50 ms, 10 s, for content and not just for the file, as the redirection
    // creates it before echo fills it.
    for (int i = 0; i < 200 && read_file(work / "ppid").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const pid_t zumbel = std::atoi(read_file(work / "ppid").c_str());
    // An empty file gives 0, and kill() with 0 would signal the test's own process group.
    if (zumbel > 0) ::kill(zumbel, SIGTERM);
  });
  const auto start = std::chrono::steady_clock::now();
  e2e::Run r = run("key alt+f1\nkey alt+e\nkey enter\nkey alt+s\n");
  killer.join();
  // Less than the 30 s of the sleep, so the program was ended and not waited for, with room for
  // the 10 s the killer may take.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // Status 0 and the farewell tell the normal shutdown from the short end with status 1, which
  // skips it.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, "Gracias por utilizar mi Software")) << r.out;
}

}  // namespace
