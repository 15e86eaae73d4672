// The printer as the program meets it: INT 17h's status and its one-character print, the PRN
// stream, and the --printer sink behind them (a file appended to, or a command fed through a
// pipe), including sinks that fail; the printout as text, or raw.
#include "platform/devices/printer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bios/dos.h"
#include "platform/devices/printer_text.h"
#include "platform/dos/dosio.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

class Printer : public ::testing::Test {
 protected:
  TempDir cd, work;
  std::string console;
  // raw: the sink gets the PC's bytes as they are, which most of these tests compare.
  void boot(const std::string& sink, bool raw = true) {
    pc::MachineConfig config;
    config.cd_dir = cd.path();
    config.start_dir = cd.path();
    config.printer = sink;
    config.printer_raw = raw;
    pc::machine_boot(config, std::make_unique<RecordingBackend>(&console));
  }
  void TearDown() override { pc::machine_shutdown(); }
};

// INT 17h on port dx; the AH it gives back.
int bios(uint8_t ah, uint8_t al = 0, uint16_t dx = 0) {
  REGS r{};
  r.h.ah = ah;
  r.h.al = al;
  r.x.dx = dx;
  int86(0x17, &r, &r);
  return r.h.ah;
}

void prn(const std::string& bytes) { dos::fwrite(bytes.data(), 1, bytes.size(), dos::stdprn); }

// Lines of standard error that name the sink.
int lines_naming(const std::string& err, const std::string& sink) {
  int n = 0;
  size_t at = 0;
  while ((at = err.find("zumbel: printer '" + sink + "'", at)) != std::string::npos) ++n, ++at;
  return n;
}

// Box-drawing bytes, a line end as the program writes it, a form feed: all raw.
const std::string kPage = "\xDA\xC4\xBF\n\r\xB3 A \xB3\n\r\x0C";

TEST_F(Printer, StatusIsReadyOnlyWithASink) {
  struct Case {
    std::string sink;
    int status;  // read status and initialise
    int print;   // after printing one character
  } cases[] = {
      {"", 0x00, 0x01},  // nothing there: not ready, and a print times out
      {work / "out.prn", 0x90, 0x90},
      {"|dd of=" + work / "cmd.prn" + " status=none", 0x90, 0x90},
  };
  for (const Case& c : cases) {
    boot(c.sink);
    EXPECT_EQ(bios(pc::kPrnReadStatus), c.status) << c.sink;
    EXPECT_EQ(bios(pc::kPrnInitialise), c.status) << c.sink;
    EXPECT_EQ(bios(pc::kPrnPrintChar, 'x'), c.print) << c.sink;
    // No LPT2: the BIOS returns at once with the registers as they were.
    EXPECT_EQ(bios(pc::kPrnReadStatus, 0, 1), pc::kPrnReadStatus) << c.sink;
    pc::machine_shutdown();
  }
}

TEST_F(Printer, BytesAreAppendedToTheFileAsTheyComeOpenedOnlyAtTheFirst) {
  const std::string fresh = work / "fresh.prn", old = work / "old.prn";
  write_file(old, "ANTES\n");
  for (const std::string& file : {fresh, old}) {
    const bool existed = std::filesystem::exists(file);
    const std::string before = existed ? read_file(file) : "";
    boot(file);
    EXPECT_EQ(bios(pc::kPrnReadStatus), 0x90);
    EXPECT_EQ(std::filesystem::exists(file), existed) << "opened before the first byte";
    prn(kPage.substr(0, 5));
    bios(pc::kPrnPrintChar, 0xB3);
    dos::fprintf(dos::stdprn, "%s", kPage.substr(6).c_str());
    // Seen at once, while the program runs.
    EXPECT_EQ(read_file(file), before + kPage) << file;
    pc::machine_shutdown();
    EXPECT_EQ(read_file(file), before + kPage) << file;
  }
}

TEST_F(Printer, ACommandGetsTheBytesOnItsInputSplitIntoWordsWithoutAShell) {
  struct Case {
    std::string command;  // after '|'
    std::string out;      // the file it writes
  } cases[] = {
      {"dd of=" + work / "a.prn" + " status=none", work / "a.prn"},
      {"  dd   of=" + work / "b.prn" + "\tstatus=none  ", work / "b.prn"},
      // No shell: $HOME and the redirection are words as they stand.
      {"dd of=" + work / "c$HOME.prn" + " status=none", work / "c$HOME.prn"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    boot("|" + c.command);
    prn(kPage.substr(0, 7));
    bios(pc::kPrnPrintChar, static_cast<uint8_t>(kPage[7]));
    prn(kPage.substr(8));
    // The shutdown closes its input and waits for it, so everything is there afterwards.
    pc::machine_shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.command;
    EXPECT_EQ(read_file(c.out), kPage) << c.command;
  }
}

// The text form by default: the same page, split anywhere (the CR of a line end in the next
// piece, a character through INT 17h), reaches a file and a command as UTF-8 with LF line ends.
TEST_F(Printer, WithoutRawTheSinkGetsTheTextWhereverThePiecesSplit) {
  const std::string text = "┌─┐\n│ A │\n\f";
  for (const std::string& sink :
       {work / "text.prn", "|dd of=" + work / "cmd.prn" + " status=none"}) {
    for (size_t cut = 1; cut < kPage.size(); ++cut) {
      std::filesystem::remove(work / "text.prn");
      boot(sink, false);
      prn(kPage.substr(0, cut - 1));
      bios(pc::kPrnPrintChar, static_cast<uint8_t>(kPage[cut - 1]));
      prn(kPage.substr(cut));
      pc::machine_shutdown();
      EXPECT_EQ(read_file(sink[0] == '|' ? work / "cmd.prn" : work / "text.prn"), text)
          << sink << " cut at " << cut;
    }
  }
}

// Line ends, page breaks and characters as the text form turns them, each input in pieces.
TEST(PrinterText, LineEndsPageBreaksAndCharacters) {
  struct Case {
    std::vector<std::string> pieces;
    std::string text;  // with the end of the printout
  } cases[] = {
      {{"A\n\rB\n\r"}, "A\nB\n"},          // the PC's LF CR
      {{"A\n", "\rB\n", "\r"}, "A\nB\n"},  // split between pieces
      {{"A\r\nB\nC\n\r"}, "A\nB\nC\n"},    // CR LF and a lone LF too
      {{"\n\r\n\r"}, "\n\n"},              // empty lines stay
      {{"AB\rC\n\r"}, "AB\rC\n"},          // a return alone overprints
      {{"AB\r", "C"}, "AB\rC\n"},          // held over a split
      {{"E \xB3 \x0C"}, "E │ \n\f"},       // a page break after an open line
      {{"A\n\r\x0C", "B"}, "A\n\fB\n"},    // none added after a line end
      {{"A\r\x0C"}, "A\n\f"},              // a new page starts at the left
      {{"A"}, "A\n"},                      // an open line ended at the end
      {{"Adivina el N\xA3mero \xDA\xC4\xBF"}, "Adivina el Número ┌─┐\n"},
      {{"\t\x1B"}, "\t\x1B\n"},  // other control bytes kept
  };
  for (const Case& c : cases) {
    pc::PrinterText t;
    std::string out, label;
    for (const std::string& p : c.pieces) out += t.feed(p), label += "[" + p + "]";
    out += t.finish();
    EXPECT_EQ(out, c.text) << label;
  }
}

TEST_F(Printer, ACommandThatEndsAtOnceLosesTheRestWithOneLine) {
  testing::internal::CaptureStderr();
  boot("|true");
  bios(pc::kPrnPrintChar, 'x');  // starts it
  // More than a pipe holds: the end of its reader shows however fast it goes.
  prn(std::string(256 * 1024, 'y'));
  prn("and more");
  EXPECT_EQ(bios(pc::kPrnPrintChar, 'z'), 0x90);
  dos::printf("still here\n");
  pc::machine_shutdown();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_naming(err, "|true"), 1) << err;
  EXPECT_NE(console.find("still here"), std::string::npos);
}

TEST_F(Printer, ASinkThatCannotBeUsedIsNamedOnceAndTheProgramGoesOn) {
  const std::string sinks[] = {
      work / "no-dir/out.prn",                             // cannot be opened
      work.path(),                                         // a directory
      "|zumbel-no-such-command --raw",                     // cannot start
      "|",                                                 // names nothing
      "|dd of=" + work / "no-dir/x.prn" + " status=none",  // starts, then fails itself
  };
  for (const std::string& sink : sinks) {
    testing::internal::CaptureStderr();
    boot(sink);
    for (int i = 0; i < 3; ++i) {
      prn(kPage);
      EXPECT_EQ(bios(pc::kPrnPrintChar, 'x'), 0x90) << sink;
    }
    // dd has its own say too; the sink is named by us once.
    pc::machine_shutdown();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_naming(err, sink), 1) << sink << "\n" << err;
  }
  EXPECT_FALSE(std::filesystem::exists(work / "no-dir"));
}

TEST_F(Printer, TheShutdownDoesNotWaitLongForACommandStillRunning) {
  boot("|sleep 6");
  prn(kPage);
  auto t0 = std::chrono::steady_clock::now();
  pc::machine_shutdown();
  auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_LT(waited, std::chrono::milliseconds(4500));
}

}  // namespace
