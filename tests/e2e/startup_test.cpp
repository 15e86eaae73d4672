// The console start-up and farewell as a user sees them, byte for byte, and the end of a start
// outside a CD.
#include <gtest/gtest.h>

#include <filesystem>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

// Runs the program headless and compares its console output, byte for byte, with a text pieced
// together from the constants below, in the order they are printed: title, options file, sound
// device, sound bank, XMS, driver box, farewell. Each fixture test changes a condition of the
// start and swaps the pieces that must differ. The fixture gives every test a new CD tree, a new
// drive C and a script whose one key ends the program. The last two tests do without the fixture
// and mostly check parts of the output, for starts outside a CD and for the command-line options.
const std::string kTitle = "QX & ZUMBEL\r\n\r\n";
// Line ends differ by piece and must stay so, since the comparisons are exact: the title ends in
// \r\n, the start-up lines in \n\r, the box and bank lines in a bare \n.
const std::string kCfg = "Cargando fichero de Configuración.     -->  Ok!\n\r";
const std::string kSb = "Inicializando sonidos.                 -->  Sound Blaster Ok!\n\r";
const std::string kSpeaker = "Inicializando sonidos.                 -->  Speaker Ok!\n\r";
// Stands in for the whole sound line, so "Inicializando sonidos." is not expected before it.
const std::string kNoSound = "  -->  Sin Sonidos   Ok!\n\r";
const std::string kBankOk = "Cargando estructura de sonidos.        -->  Ok!\n\r";
const std::string kBankMissing =
    "Cargando estructura de sonidos.        -->  ERROR EN LA CARGA DE SONIDOS!\n\r";
const std::string kXms = "Inicializando XMS...               \n\r";
const std::string kFarewell =
    "\n\r"
    "Gracias por utilizar mi Software\n\r"
    "\n\r"
    "¡¡¡ El autor de este programa no se hace responsable de la utilización\n\r"
    "    del mismo, para la catalogación de CD's con contenido pirata.     !!!\n\r"
    "\n\r";

// One figure fills both memory lines: the largest block is expected to equal all the free memory.
// %4u pads but never cuts, so 0 gives "   0", 200 gives " 200" and 16384 takes five places.
std::string box(const std::string& ver, const std::string& rev, bool hma, unsigned free_kb) {
  // snprintf cuts silently at 79 bytes, and each frame character takes three bytes in UTF-8, so a
  // longer label may need larger buffers.
  char mem[80], max[80];
  std::snprintf(mem, sizeof mem, "│   Memoria Libre      \t%4u Ks.\t\t\t  │\n", free_kb);
  std::snprintf(max, sizeof max, "│   Tamaño Max. Bloque \t%4u Ks.\t\t\t  │\n", free_kb);
  return "┌─────────────────────────────────────────────────────────┐\n"
         "│                                                         │\n"
         "│   Ver. XMS. \t\t" +
         ver +
         ".\t\t\t\t  │\n"
         "│   Rev. XMS. \t     \t" +
         rev + ".\t\t\t\t  │\n" +
         (hma ? "│   HMA \t\tPresente.\t\t\t  │\n" : "│   HMA \t       \tAusente.\t\t\t  │\n") +
         mem + max + "└─────────────────────────────────────────────────────────┘\n\n\n";
}

// What a run without --xms-kb reports: 16384 KB free.
const std::string kDriverBox = box("3.00", "3.50", false, 16384);

std::string bank_lines(const std::string& text) {
  std::string s;
  for (int i = 1; i <= 5; ++i) s += "Bank" + std::to_string(i) + " " + text + "\n";
  return s;
}

class Startup : public ::testing::Test {
 protected:
  TempDir cd, c;
  TempDir work;
  void SetUp() override {
    e2e::make_cd_tree(cd.path());
    write_file(work / "leave.script", "key alt+s\n");
  }
  // The extra arguments go after the fixed ones. Drive C lives as long as the test, so a second
  // run in the same test finds the options file the first one left.
  e2e::Run run(std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--headless",         "--cd", cd.path(), "--drive", "C=" + c.path(), "--script",
        work / "leave.script"};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::run_zumbel(args);
  }
};

TEST_F(Startup, FirstRunCreatesTheOptionsFileAndGreets) {
  e2e::Run r = run({});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kTitle + kCfg + kSb + kBankOk + kXms + kDriverBox + kFarewell);
  std::string cfg = read_file(c / "Zumbel.CFG");
  ASSERT_EQ(cfg.size(), 149u);
  // The option bytes are the last two of 149, at offset 147. The explicit length 2 keeps the zero
  // byte, which a plain literal would lose.
  EXPECT_EQ(cfg.substr(147), std::string("\x0D\x00", 2));
}

TEST_F(Startup, SoundOffInTheOptionsFile) {
  // 147 zero bytes and two option bytes make the 149 that the program itself writes. The file must
  // come back unchanged.
  std::string cfg(147, '\0');
  cfg += std::string("\x02\x00", 2);
  write_file(c / "Zumbel.CFG", cfg);
  e2e::Run r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kTitle + kCfg + kNoSound + kBankOk + kXms + kDriverBox + kFarewell);
  EXPECT_EQ(read_file(c / "Zumbel.CFG"), cfg);
}

TEST_F(Startup, NoSndArgumentWithoutAWritableDriveC) {
  // Calls run_zumbel directly because the fixture's run() always maps C to a directory that
  // exists. The options line must still say Ok.
  e2e::Run r =
      e2e::run_zumbel({"--headless", "--cd", cd.path(), "--drive", "C=" + (c / "no-such-dir"),
                       "--script", work / "leave.script", "-NO_SND"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kTitle + kCfg + kNoSound + kBankOk + kXms + kDriverBox + kFarewell);
}

TEST_F(Startup, NoSndArgumentMutesTheRunWhateverTheFileSays) {
  // The first run is there to create the options file with its default bytes, so the second has a
  // stored setting for the argument to override.
  e2e::Run first = run({});
  ASSERT_EQ(first.status, 0);
  e2e::Run r = run({"-NO_SND"});
  EXPECT_EQ(r.out, kTitle + kCfg + kNoSound + kBankOk + kXms + kDriverBox + kFarewell);
  // The user's own option stays as the file has it.
  EXPECT_EQ(read_file(c / "Zumbel.CFG").substr(147), std::string("\x0D\x00", 2));
}

TEST_F(Startup, SoundBankMissing) {
  std::remove((cd / "ZUMBEL.SND").c_str());
  e2e::Run r = run({});
  EXPECT_EQ(r.status, 0);
  // Only the bank line changes: the card is still reported and the program still ends with status
  // 0.
  EXPECT_EQ(r.out, kTitle + kCfg + kSb + kBankMissing + kXms + kDriverBox + kFarewell);
}

TEST_F(Startup, NoXmsDriverPrintsTheBankLinesTwiceAndOnceAtShutdown) {
  e2e::Run r = run({"--xms-kb", "0"});
  EXPECT_EQ(r.status, 0);
  std::string lines = bank_lines("Controlador XMS ausente.");
  std::string farewell_after = lines + kFarewell;
  // The bank lines come three times in a row: twice after the box, then once more at shutdown,
  // just ahead of the farewell.
  EXPECT_EQ(r.out, kTitle + kCfg + kSb + kBankOk + kXms + box("0.00", "0.00", false, 0) + lines +
                       lines + farewell_after);
}

TEST_F(Startup, TooLittleExtendedMemoryForFiveBanks) {
  // Three blocks take 192 of the 200 KB, and the 8 left cannot hold a fourth. The box still shows
  // 200, as it is printed before the banks.
  e2e::Run r = run({"--xms-kb", "200"});
  EXPECT_EQ(r.status, 0);
  // Three 64 KB blocks fit; banks 4 and 5 are refused, and freeing them fails at shutdown.
  std::string refused =
      "Bank1 \nBank2 \nBank3 \nBank4 No hay suficente memoria libre.\n"
      "Bank5 No hay suficente memoria libre.\n";
  // A bank that succeeds prints its name and a space with no text after it, both when reserved and
  // when freed.
  std::string at_shutdown =
      "Bank1 \nBank2 \nBank3 \nBank4 No se Reservo Memoria XMS.\n"
      "Bank5 No se Reservo Memoria XMS.\n";
  EXPECT_EQ(r.out, kTitle + kCfg + kSb + kBankOk + kXms + box("3.00", "3.50", false, 200) +
                       refused + at_shutdown + kFarewell);
}

TEST_F(Startup, NoSoundBlasterUsesTheSpeaker) {
  e2e::Run r = run({"--sound-card", "none"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kTitle + kCfg + kSpeaker + kBankOk + kXms + kDriverBox + kFarewell);
}

// Started without --cd where there is no CD: the program's own lines, the last without a line
// end, which zumbel ends; then the demo CD beside the binary named on standard error (here the
// build tree's). With --cd, or in a CD, no word of it.
TEST(OutsideACd, TheLineIsEndedAndTheDemoCdNamed) {
  TempDir here, c, work;
  const std::string message = "No se encontró el archivo especificado: Imagen Background";
  // canonical() resolves links and throws if the demo CD has not been built, so this test needs
  // that directory in the build tree.
  const std::string note =
      "zumbel: no CD here; the demo CD opens with: zumbel --cd " +
      std::filesystem::canonical(std::string(ZUMBEL_BUILD_DIR) + "/demo-cd").string() + "\n";
  // The empty directory is passed as the working directory, with no --cd, which is what brings out
  // the note.
  e2e::Run r =
      e2e::run_program(ZUMBEL_BINARY, {"--headless", "--drive", "C=" + c.path()}, here.path());
  EXPECT_EQ(r.status, 1);
  // Checked first because the subtraction in the next line would wrap round on shorter output.
  // Only the tail is compared, as the start-up lines come before the message.
  ASSERT_GE(r.out.size(), message.size() + 1);
  EXPECT_EQ(r.out.substr(r.out.size() - message.size() - 1), message + "\n");
  ASSERT_GE(r.err.size(), note.size()) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - note.size()), note);
  // Given --cd (the same directory): the user named it, and is told only that it is no CD.
  r = e2e::run_zumbel({"--headless", "--cd", here.path(), "--drive", "C=" + c.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.substr(r.out.size() - message.size() - 1), message + "\n");
  EXPECT_EQ(r.err.find("demo CD"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("it is not a CD of ours"), std::string::npos) << r.err;
  // In a CD whose background is missing: the same message, no note.
  e2e::make_cd_tree(work.path());
  // The script would end the program if the background did load.
  write_file(work / "leave.script", "key alt+s\n");
  r = e2e::run_program(
      ZUMBEL_BINARY,
      {"--headless", "--drive", "C=" + c.path(), "--script", work / "leave.script", "-N:NOHAY.PCX"},
      work.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.substr(r.out.size() - message.size() - 1), message + "\n");
  EXPECT_EQ(r.err, "");
}

TEST(HostOptions, HelpListsEveryOption) {
  e2e::Run r = e2e::run_zumbel({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* opt :
       {"--cd", "--cd-drive", "--drive", "--headless", "--script", "--audio-out", "--printer",
        "--printer-raw", "--dos-runner", "--win-runner", "--xms-kb", "--sound-card", "--dos-path",
        "--no-mouse", "--scale", "--fullscreen", "--help", "--version"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
  e2e::Run v = e2e::run_zumbel({"--version"});
  EXPECT_EQ(v.status, 0);
  // rfind from position 0 matches only at the very start, so this is a prefix test that leaves the
  // version number free.
  EXPECT_EQ(v.out.rfind("zumbel ", 0), 0u);
  e2e::Run bad = e2e::run_zumbel({"--frobnicate"});
  // Status 2 marks a bad command line, apart from the 1 of a start that fails.
  EXPECT_EQ(bad.status, 2);
  // One line naming the fault and one pointing to the help, not the whole usage.
  EXPECT_EQ(bad.err, "zumbel: unknown option --frobnicate\nTry 'zumbel --help' for the options.\n");
  EXPECT_EQ(e2e::run_zumbel({"-h"}).out, r.out);
}

}  // namespace
