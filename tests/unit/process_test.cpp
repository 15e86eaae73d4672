// Child programs and the DOS search path: which file a name finds, what kind of program it is,
// and what the child gets (arguments, directory, environment), run for real on the host.
#include "platform/dos/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/bios/bios_data.h"
#include "platform/bios/textscreen.h"
#include "platform/dos/dir.h"
#include "platform/dos/dosio.h"
#include "platform/posix/process.h"
#include "test_machine.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The mode is set explicitly, so the umask has no say in it; without the exec bit a #! script
// counts as no program, as a case further down shows.
void executable(const std::string& path, const std::string& text) {
  write_file(path, text);
  ::chmod(path.c_str(), 0755);
}

// A child that writes what it was given, one item a line, to the file out.
std::string recorder(const std::string& out) {
  // Exit status 7 is what the tests look for from spawnl, proof that this script ran and its
  // status came back. The order of the lines is relied on too: arguments, then cwd=, then the
  // sorted ZUMBEL_ variables, so one search over several lines can check neighbours. The path out
  // stands in single quotes and must hold none itself.
  return "#!/bin/sh\n{ echo \"argv0=$0\"; for a; do echo \"arg=$a\"; done; echo \"cwd=$(pwd)\";"
         " env | grep '^ZUMBEL_' | sort; } > '" +
         out + "'\nexit 7\n";
}

// An MZ header whose relocation table starts at reloc, the new header's offset at 3Ch, and the
// bytes sig there.
std::string mz(uint16_t reloc, uint32_t new_at, const std::string& sig) {
  // Without a sig the file is a bare 64-byte header, whatever new_at says, so an offset like
  // 7FFF0000h costs no memory. With one it grows to hold it: "NE" at 80h makes 130 bytes.
  std::string b(sig.empty() ? 64 : std::max<size_t>(64, new_at + sig.size()), '\0');
  b[0] = 'M';
  b[1] = 'Z';
  // Both header fields are little-endian: reloc 0x1C is stored as 1C 00, and new_at 0x100 as 00 01
  // 00 00 in the header's last four bytes.
  b[0x18] = static_cast<char>(reloc & 0xFF);
  b[0x19] = static_cast<char>(reloc >> 8);
  for (int i = 0; i < 4; ++i) b[0x3C + i] = static_cast<char>(new_at >> (8 * i));
  // An offset past the end has to be skipped, since replace would throw out_of_range.
  if (new_at + sig.size() <= b.size()) b.replace(new_at, sig.size(), sig);
  return b;
}

// Each test lays out host files in the four directories, boots, and spawns by DOS name. The
// machine is declared after the directories, so it is destroyed before them.
class Process : public ::testing::Test {
 protected:
  TempDir cd, c, z, work;
  std::unique_ptr<Machine> m;
  // The CD directory appears as E: and c as C:, while Z: shows the drive-z directory inside z. The
  // runners are marked as given even when empty, so a test that names none has none.
  void boot(const std::string& dos_runner = "", const std::string& win_runner = "",
            const std::string& dos_path = "Z:\\") {
    pc::MachineConfig config;
    config.cd_dir = cd.path();
    config.start_dir = cd.path();
    config.drives.emplace_back('C', c.path());
    config.dos_runner = dos_runner;
    config.dos_runner_given = true;
    config.win_runner = win_runner;
    config.win_runner_given = true;
    config.dos_path = dos_path;
    config.tool_dir = z.path();
    m = std::make_unique<Machine>(config);
  }
};

// The same "NE" at 80h is a DOS program with the relocation table at 1Ch and a Windows one with it
// at 40h: the new header counts only in the second case. The ELF literal is split because the E
// would otherwise be read as another hex digit of \x7f.
TEST_F(Process, KindOfProgramByItsFirstBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    bool exec_bit;
    bool com_name;
    pc::ProgramKind kind;
  } cases[] = {
      {"script with exec bit", "#!/bin/sh\n", true, false, pc::ProgramKind::Host},
      {"script without exec bit", "#!/bin/sh\n", false, false, pc::ProgramKind::NotProgram},
      {"ELF",
       "\x7f"
       "ELF\x02\x01\x01",
       true, false, pc::ProgramKind::Host},
      {"old DOS MZ", mz(0x1C, 0x80, "NE"), false, false, pc::ProgramKind::Dos},
      {"MZ with NE", mz(0x40, 0x80, "NE"), false, false, pc::ProgramKind::Windows},
      {"MZ with PE", mz(0x40, 0x100, std::string("PE\0\0", 4)), false, false,
       pc::ProgramKind::Windows},
      {"MZ with LE (DOS extender)", mz(0x40, 0x80, "LE"), false, false, pc::ProgramKind::Dos},
      {"MZ whose new header lies past the end", mz(0x40, 0x7FFF0000, ""), false, false,
       pc::ProgramKind::Dos},
      {"ZM", "ZM" + std::string(62, '\0'), false, false, pc::ProgramKind::Dos},
      {"bare .COM", "\xB4\x4C\xCD\x21", false, true, pc::ProgramKind::Dos},
      {"other bytes, not .COM", "\xB4\x4C\xCD\x21", false, false, pc::ProgramKind::NotProgram},
      {"empty .COM", "", false, true, pc::ProgramKind::Dos},
  };
  for (const Case& k : cases) {
    // One path serves all the cases, so the mode is set both ways each round; otherwise the first
    // script's exec bit would carry over to the second.
    std::string p = work / "prog";
    write_file(p, k.bytes);
    ::chmod(p.c_str(), k.exec_bit ? 0755 : 0644);
    EXPECT_EQ(pc::program_kind(p.c_str(), k.com_name), k.kind) << k.what;
  }
}

TEST_F(Process, HostChildGetsItsNameTheTailsWordsItsDirectoryAndTheDrives) {
  executable(cd / "JUEGOS/TETRIS/tetris", recorder(work / "rec"));
  boot();
  ASSERT_EQ(dos::chdir("\\JUEGOS\\TETRIS"), 0);
  EXPECT_EQ(spawnl(P_WAIT, "TETRIS", "VOID", "E:\\JUEGOS\\*.*", "c:\\destino", "/s", nullptr), 7);
  std::string rec = read_file(work / "rec");
  // One search across the three lines checks their order as well, and that neither the wildcard
  // nor the DOS paths were expanded or turned into host ones.
  EXPECT_NE(rec.find("arg=E:\\JUEGOS\\*.*\narg=c:\\destino\narg=/s\n"), std::string::npos) << rec;
  // Made canonical because the temporary directory may lie behind a symbolic link, which the
  // child's pwd would show resolved.
  EXPECT_NE(rec.find("cwd=" + fs::canonical(cd / "JUEGOS/TETRIS").string() + "\n"),
            std::string::npos)
      << rec;
  EXPECT_NE(rec.find("ZUMBEL_CWD=E:\\JUEGOS\\TETRIS\n"), std::string::npos) << rec;
  EXPECT_NE(rec.find("ZUMBEL_DRIVE_C=" + c.path() + "\n"), std::string::npos) << rec;
  EXPECT_NE(rec.find("ZUMBEL_DRIVE_E=" + cd.path() + "\n"), std::string::npos) << rec;
  // The line end belongs to the match: E has to be the whole list, so C: is not in it.
  EXPECT_NE(rec.find("ZUMBEL_READ_ONLY=E\n"), std::string::npos) << "the CD is read-only: " << rec;
}

TEST_F(Process, NoArgumentsAtAllGivesAnEmptyArgumentList) {
  executable(cd / "PROG/RUNME", recorder(work / "rec"));
  boot();
  dos::chdir("\\PROG");
  // The 7 matters here: it shows the script ran, so the missing arg= below is not just a missing
  // record.
  EXPECT_EQ(spawnl(P_WAIT, "RUNME", nullptr), 7);
  EXPECT_EQ(read_file(work / "rec").find("arg="), std::string::npos);
}

TEST_F(Process, NameAsWrittenThenComThenExe) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    const char* name;
    int status;  // the exit status of the one found (its number), or -1
  } cases[] = {
      {"as written first", {"prog", "PROG.COM"}, "PROG", 1},
      {".COM before .EXE", {"PROG.EXE", "PROG.COM"}, "PROG", 2},
      {".EXE last", {"PROG.EXE"}, "prog", 1},
      {"blanks after the name", {"XCOPY.EXE"}, "xcopy ", 1},
      {"a batch file is no program", {"PROG.BAT"}, "PROG", -1},
      {"a name with its extension is taken only so", {"PROG.COM"}, "PROG.EXE", -1},
      {"a directory of that name is passed over", {"PROG/x", "PROG.EXE"}, "PROG", 2},
      {"nothing there", {}, "PROG", -1},
  };
  for (const Case& k : cases) {
    // Files left from the case before would be found in this one.
    fs::remove_all(cd / "D");
    int n = 0;
    // Each file exits with its place in the list, counted from 1. For {"PROG.EXE", "PROG.COM"} a
    // status of 2 means the .COM was chosen, though written second. "PROG/x" makes PROG a
    // directory and takes number 1, so PROG.EXE answers 2.
    for (const std::string& f : k.files)
      executable(cd / "D/" + f, "#!/bin/sh\nexit " + std::to_string(++n) + "\n");
    boot();
    dos::chdir("\\D");
    EXPECT_EQ(spawnl(P_WAIT, k.name, nullptr), k.status) << k.what;
    m.reset();
  }
}

TEST_F(Process, CommandTailLongerThanDosAllowsIsRefused) {
  executable(cd / "P", "#!/bin/sh\nexit 3\n");
  boot();
  // The two sides of the limit: 126 characters after the "VOID" still start P, and one more gives
  // -1 instead of its 3.
  std::string fits(126, 'a'), too_long(127, 'a');
  EXPECT_EQ(spawnl(P_WAIT, "P", "VOID", fits.c_str(), nullptr), 3);
  EXPECT_EQ(spawnl(P_WAIT, "P", "VOID", too_long.c_str(), nullptr), -1);
  EXPECT_EQ(spawnl(1, "P", nullptr), -1) << "only the wait mode";
}

TEST_F(Process, DosAndWindowsProgramsGoThroughTheirRunners) {
  executable(work / "dosrun", recorder(work / "dos.rec"));
  executable(work / "winrun", recorder(work / "win.rec"));
  write_file(cd / "D/HOLA.COM", "\xB4\x4C\xCD\x21");
  write_file(cd / "D/WIN.EXE", mz(0x40, 0x80, "NE"));
  // The DOS runner's setting carries an option of its own, which must arrive as a separate word
  // ahead of the program's path.
  boot(work / "dosrun" + " --flag", work / "winrun");
  dos::chdir("\\D");
  EXPECT_EQ(spawnl(P_WAIT, "hola", "VOID", "uno", "dos", nullptr), 7);
  EXPECT_EQ(spawnl(P_WAIT, "WIN", nullptr), 7);
  std::string dosrec = read_file(work / "dos.rec"), winrec = read_file(work / "win.rec");
  const std::string host = fs::canonical(cd / "D").string();
  // The runner gets the program by its full host path, with the extension the search found for
  // "hola", then the caller's arguments.
  EXPECT_NE(dosrec.find("arg=--flag\narg=" + host + "/HOLA.COM\narg=uno\narg=dos\ncwd=" + host),
            std::string::npos)
      << dosrec;
  EXPECT_NE(dosrec.find("ZUMBEL_CWD=E:\\D\n"), std::string::npos) << dosrec;
  // With cwd= straight after the path, no argument, not even an empty one, was added.
  EXPECT_NE(winrec.find("arg=" + host + "/WIN.EXE\ncwd="), std::string::npos) << winrec;
}

TEST_F(Process, WithoutARunnerADosProgramCannotStart) {
  write_file(cd / "HOLA.COM", "\xCD\x20");
  write_file(cd / "WIN.EXE", mz(0x40, 0x80, "NE"));
  boot();
  EXPECT_EQ(spawnl(P_WAIT, "HOLA", nullptr), -1);
  EXPECT_EQ(spawnl(P_WAIT, "WIN", nullptr), -1);
  // A runner that is set but does not exist ends the same way as none.
  boot("/no/such/runner");
  EXPECT_EQ(spawnl(P_WAIT, "HOLA", nullptr), -1);
}

TEST_F(Process, ChildsOutputReachesTheConsole) {
  executable(cd / "P", "#!/bin/sh\nprintf 'línea uno\\nlínea dos\\n'\necho error >&2\n");
  boot();
  EXPECT_EQ(spawnl(P_WAIT, "P", nullptr), 0);
  EXPECT_NE(m->console.find("línea uno\nlínea dos\nerror\n"), std::string::npos) << m->console;
}

// The demo CD's own installer, on a copy of the CD in lower case that lacks the program it
// copies: what it says is on the text screen, which a window shows while it runs.
TEST_F(Process, AnInstallersFailureIsOnTheTextScreen) {
  const std::string installer =
      read_file(std::string(ZUMBEL_BUILD_DIR) + "/demo-cd/JUEGOS/TRESRAYA/INSTALAR");
  if (installer.empty()) GTEST_SKIP() << "no demo CD in this build";
  executable(cd / "juegos/tresraya/instalar", installer);
  boot();
  ASSERT_EQ(dos::chdir("\\JUEGOS\\TRESRAYA"), 0);
  // It has to be pushed before the spawn, which returns only when the installer has ended; the
  // script would otherwise wait for a key with nobody to press it.
  pc::kbd_push(0x3920);  // the key it asks for at the end, typed ahead on its terminal
  EXPECT_EQ(spawnl(P_WAIT, "INSTALAR", nullptr), 1);
  std::string screen;
  const pc::TextCell* cells = pc::text_cells();
  // A line end after each row keeps a match within one row, so a message that wrapped would not be
  // found.
  for (int i = 0; i < pc::kTextRows * pc::kTextCols; ++i) {
    screen += static_cast<char>(cells[i].ch);
    if (i % pc::kTextCols == pc::kTextCols - 1) screen += '\n';
  }
  EXPECT_NE(screen.find("No se ha podido instalar: falta el fichero TRESRAYA en el CD."),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Pulse una tecla para volver a ZUMBEL..."), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(c / "TRESRAYA"));
}

TEST_F(Process, SearchPathLooksInTheCurrentDirectoryThenEachPathEntry) {
  write_file(z / "drive-z/XCOPY.EXE", "x");
  write_file(cd / "TOOLS/ARJ.EXE", "x");
  write_file(cd / "PROG/ARJ.EXE", "x");
  // E:\NADA does not exist and must be passed over without ending the search.
  boot("", "", "E:\\NADA;E:\\TOOLS;Z:\\");
  // The answer is a full DOS name in upper case, even when asked for in lower case.
  EXPECT_STREQ(searchpath("xcopy.exe"), "Z:\\XCOPY.EXE");
  EXPECT_STREQ(searchpath("ARJ.EXE"), "E:\\TOOLS\\ARJ.EXE");
  dos::chdir("\\PROG");
  EXPECT_STREQ(searchpath("arj.exe"), "E:\\PROG\\ARJ.EXE") << "the current directory first";
  EXPECT_EQ(searchpath("PKUNZIP.EXE"), nullptr);
  // The current directory is still E:\PROG, which has no TOOLS below it; the path entries are not
  // tried.
  EXPECT_EQ(searchpath("TOOLS\\ARJ.EXE"), nullptr) << "a name with a directory: only there";
}

TEST_F(Process, TheToolDriveIsReadOnly) {
  write_file(z / "drive-z/XCOPY.EXE", "x");
  boot();
  EXPECT_EQ(dos::access("Z:\\XCOPY.EXE", 0), 0);
  dos::FILE* f = dos::fopen("Z:\\XCOPY.EXE", "rb");
  EXPECT_NE(f, nullptr);
  dos::fclose(f);
  EXPECT_EQ(dos::fopen("Z:\\XCOPY.EXE", "r+b"), nullptr);
  EXPECT_EQ(dos::fopen("Z:\\NUEVO.TXT", "wb"), nullptr);
  EXPECT_EQ(dos::unlink("Z:\\XCOPY.EXE"), -1);
  EXPECT_EQ(dos::mkdir("Z:\\DIR"), -1);
  // Checked on the host as well, since a call could report failure and still have changed the
  // file.
  EXPECT_EQ(read_file(z / "drive-z/XCOPY.EXE"), "x");
  EXPECT_FALSE(fs::exists(z / "drive-z/NUEVO.TXT"));
}

TEST(HostWords, BlanksSplitAndNothingElseIsRead) {
  // Quotes are ordinary characters, so 'x y' falls into two words, and $HOME;rm stays one.
  EXPECT_EQ(pc::host_words("  lp -d  'x y' $HOME;rm\t-rf "),
            (std::vector<std::string>{"lp", "-d", "'x", "y'", "$HOME;rm", "-rf"}));
  // Blanks alone give an empty list, not one empty word.
  EXPECT_TRUE(pc::host_words(" \t ").empty());
}

}  // namespace
