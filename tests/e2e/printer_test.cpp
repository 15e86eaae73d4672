// Printing from the options dialog of the real program to each kind of --printer sink: the
// printout as text by default and as the PC's bytes with --printer-raw, the same in a file
// (appended) and through a command, sinks that fail leaving the program to go on to its normal
// end, and no printer at all.
#include <gtest/gtest.h>

#include <algorithm>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

class PrinterSinks : public ::testing::Test {
 protected:
  TempDir c, work;
  // Opens the options, prints twice, leaves the dialog and the program.
  // raw: the PC's bytes (--printer-raw), else the text form.
  e2e::Run print_twice(const std::string& sink, bool raw = true) {
    write_file(work / "s.script", "key alt+c\nkey alt+m\nkey alt+m\nkey alt+a\nkey alt+s\n");
    std::vector<std::string> args = {
        "--headless", "--drive", "C=" + c.path(), "--script", work / "s.script", "--printer",
        sink,         "-1",      "-NO_SND"};
    if (raw) args.push_back("--printer-raw");
    return e2e::run_zumbel(args, kDemo);
  }
};

// A CD whose first list holds three names with letters beyond ASCII: the printout a user reads
// by default, and the bytes the PC sent with --printer-raw.
TEST_F(PrinterSinks, ThePrintoutIsUtf8TextUnlessRaw) {
  TempDir cd;
  e2e::make_cd_tree(cd.path());
  write_file(cd / "DATOS/CD_D01.dat", catalog({record("Adivina el N\xA3mero"), record("Ajedrez"),
                                               record("Pi\xA4"
                                                      "ata")}));
  write_file(work / "s.script", "key alt+c\nkey alt+m\nkey alt+a\nkey alt+s\n");
  auto print = [&](const std::string& file, bool raw) {
    std::vector<std::string> args = {"--headless", "--drive",         "C=" + c.path(),
                                     "--script",   work / "s.script", "--printer",
                                     file,         "-NO_SND"};
    if (raw) args.push_back("--printer-raw");
    e2e::Run r = e2e::run_zumbel(args, cd.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return read_file(file);
  };
  const std::string gap(11, ' ');
  EXPECT_EQ(print(work / "text.prn", false),
            "┌─────────────┐\n"
            "│ QX & ZUMBEL │\n"
            "└─────────────┘\n"
            "\n"
            "Adivina el Número         " +
                gap +
                "│ Ajedrez                   \n"
                "Piñata                    " +
                gap +
                "│ \n"
                "\f");
  EXPECT_EQ(print(work / "raw.prn", true), "\xDA" + std::string(13, '\xC4') +
                                               "\xBF\n\r"
                                               "\xB3 QX & ZUMBEL \xB3\n\r"
                                               "\xC0" +
                                               std::string(13, '\xC4') +
                                               "\xD9\n\r"
                                               "\n\r"
                                               "Adivina el N\xA3mero         " +
                                               gap +
                                               "\xB3 Ajedrez                   \n\r"
                                               "Pi\xA4"
                                               "ata                    " +
                                               gap + "\xB3 \x0C");
}

TEST_F(PrinterSinks, AFileAndACommandGetTheSameBytes) {
  write_file(work / "file.prn", "ANTES\n");
  e2e::Run r = print_twice(work / "file.prn");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string file = read_file(work / "file.prn");
  ASSERT_EQ(file.substr(0, 6), "ANTES\n");
  // Two pages, each from the banner to its form feed.
  std::string page = file.substr(6, (file.size() - 6) / 2);
  EXPECT_EQ(file, "ANTES\n" + page + page);
  EXPECT_EQ(page.substr(0, 4), "\xDA\xC4\xC4\xC4");
  EXPECT_EQ(page.back(), '\x0C');

  r = print_twice("|dd of=" + work / "cmd.prn" + " status=none");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(work / "cmd.prn"), page + page);

  // As text the same: a file and a command get the same pages.
  r = print_twice(work / "file.txt", false);
  ASSERT_EQ(r.status, 0) << r.err;
  r = print_twice("|dd of=" + work / "cmd.txt" + " status=none", false);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = read_file(work / "file.txt");
  EXPECT_EQ(text.substr(0, 9), "┌──");
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(read_file(work / "cmd.txt"), text);
}

TEST_F(PrinterSinks, ASinkThatFailsLeavesTheProgramToItsNormalEnd) {
  for (const std::string& sink :
       {std::string("|true"), std::string("|zumbel-no-such-command"), work / "no-dir/x.prn"}) {
    e2e::Run r = print_twice(sink);
    EXPECT_EQ(r.status, 0) << sink << "\n" << r.err;
    EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos) << sink;
    // One line at most, naming the sink ("|true" may have taken all before it ended).
    size_t lines = static_cast<size_t>(std::count(r.err.begin(), r.err.end(), '\n'));
    EXPECT_LE(lines, 1u) << r.err;
    if (sink != "|true") {
      EXPECT_NE(r.err.find("zumbel: printer '" + sink + "'"), std::string::npos);
    }
  }
}

// No printer at all: "Imprimir" shows the printer's box over the dialog until a key, then the
// dialog as it was; the program goes on to its normal end.
TEST_F(PrinterSinks, NoPrinterShowsTheBoxUntilAKeyAndTheDialogComesBack) {
  write_file(work / "s.script", "key alt+c\nscreenshot " + (work / "dialog.png") +
                                    "\nkey alt+m\nscreenshot " + (work / "box.png") +
                                    "\nkey enter\nscreenshot " + (work / "after.png") +
                                    "\nkey alt+a\nkey alt+s\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--drive", "C=" + c.path(), "--script",
                                work / "s.script", "--no-mouse", "-1", "-NO_SND"},
                               kDemo);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
  e2e::Screenshot dialog, box, after;
  ASSERT_TRUE(e2e::read_screenshot(work / "dialog.png", dialog));
  ASSERT_TRUE(e2e::read_screenshot(work / "box.png", box));
  ASSERT_TRUE(e2e::read_screenshot(work / "after.png", after));
  EXPECT_NE(box.index, dialog.index) << "the box";
  EXPECT_EQ(after.index, dialog.index) << "the dialog back as it was";
}

}  // namespace
