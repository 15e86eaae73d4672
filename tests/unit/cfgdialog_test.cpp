// The options dialog driven by keys at chosen moments: the marks of the options that are on,
// toggles taking effect at once, keys that are no hot key, the print button, and a save that
// cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "app/CD_CFG.h"
#include "app/CD_EDIT.h"
#include "app/ZUMBEL.h"
#include "cd_files_fixture.h"
#include "file_size_limit.h"
#include "platform/bios/bios_data.h"
#include "platform/devices/printer.h"
#include "platform/host/pc_keys.h"
#include "ui_machine.h"

using namespace testing_support;

namespace {

constexpr uint16_t alt(uint8_t scan) { return pc::key_word(scan, 0); }
constexpr uint16_t kAltD = alt(0x20), kAltN = alt(0x31), kAltS = alt(0x1F), kAltA = alt(0x1E),
                   kAltC = alt(0x2E), kAltM = alt(0x32), kF1 = alt(0x3B);

// The lit top edge of option bit b's check box: 248 marks it on.
uint8_t mark(int b) { return px(403, 149 + 21 * b); }

// Pixels of the dialog's area that are not the panel's black.
int not_cleared() {
  int n = 0;
  for (int y = 140; y <= 410; ++y)
    for (int x = 395; x <= 625; ++x) n += px(x, y) != 240;
  return n;
}

class OptionsDialog : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  void boot(uint16_t word) {
    m = std::make_unique<UiMachine>();
    write_file(cfg_path(), options_file(word));
    ZUMBEL_init();
    graphics_on();
    Fichero_cd_img(0);
  }
  std::string cfg_path() { return m->c / "Zumbel.CFG"; }
  void key(uint16_t word) { m->backend->next_key(word); }
  void then(std::function<void()> look) { m->backend->next(std::move(look)); }
  void TearDown() override {
    Cierra_Ficha_CD_in();
    m.reset();
  }
};

TEST_F(OptionsDialog, OpeningReadsTheFileAgainAndMarksTheOptionsThatAreOn) {
  for (uint16_t word : {uint16_t{0x0015}, uint16_t{0x002A}}) {
    boot(word);
    CD_CFG1 = Cd_CFG_from_word(static_cast<uint16_t>(~word));  // as "-NO_SND" would leave it
    std::vector<int> marks;
    uint16_t seen = 0;
    then([&] {
      seen = Cd_CFG_word(CD_CFG1);
      for (int b = 0; b < 6; ++b) marks.push_back(mark(b));
    });
    key(kAltA);
    Init_CFG();
    EXPECT_EQ(seen, word);
    for (int b = 0; b < 6; ++b) {
      EXPECT_EQ(marks[b], word & (1 << b) ? 248 : 255) << word << " " << b;
    }
    EXPECT_EQ(not_cleared(), 0);
    TearDown();
  }
}

TEST_F(OptionsDialog, ATogglePaintsItsMarkAndTakesEffectAtOnceAndOtherKeysAreDropped) {
  boot(0x000D);
  std::vector<int> seen;  // the word, then the marks of bits 0 and 5
  auto look = [&] {
    seen.push_back(Cd_CFG_word(CD_CFG1));
    seen.push_back(mark(0));
    seen.push_back(mark(5));
  };
  key(kAltD);  // on -> off
  then(look);
  key('x');    // no hot key: read and dropped
  key(kF1);    // an extended key that is none: both codes dropped
  key(kAltN);  // off -> on
  then(look);
  then([&] { seen.push_back(pc::kbd_count()); });
  key(kAltC);
  Init_CFG();
  EXPECT_EQ(seen, (std::vector<int>{0x000C, 255, 255, 0x002C, 255, 248, 0}));
  // Cancelled: what the file holds, untouched.
  EXPECT_EQ(Cd_CFG_word(CD_CFG1), 0x000D);
  EXPECT_EQ(read_file(cfg_path()), options_file(0x000D));
  EXPECT_EQ(not_cleared(), 0);
}

CD_FILE program(const char* name) {
  CD_FILE r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.Nombre, name);
  return r;
}

TEST_F(OptionsDialog, ThePrintButtonPrintsTheOpenCatalogAndTheDialogStaysOpen) {
  boot(0x000D);
  TempDir out;
  Cabecera h;
  std::memset(&h, 0, sizeof h);
  h.Records = 2;
  std::string cat(reinterpret_cast<const char*>(&h), sizeof h);
  for (const char* n : {"UNO", "DOS", "TRES"}) {
    CD_FILE r = program(n);
    cat.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  write_file(m->cd / "DATOS/CD_D01.dat", cat);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  Inicializa_Apertura();
  pc::printer_install(out / "prn", true);
  uint16_t after_print = 0;
  key(kAltM);
  key(kAltD);
  then([&] { after_print = Cd_CFG_word(CD_CFG1); });
  key(kAltA);
  Init_CFG();
  EXPECT_EQ(after_print, 0x000C);
  std::string printed = read_file(out / "prn");
  EXPECT_EQ(printed.substr(0, 3), "\xDA\xC4\xC4");
  EXPECT_NE(printed.find("UNO"), std::string::npos);
  EXPECT_NE(printed.find("TRES"), std::string::npos);
  EXPECT_EQ(printed.back(), '\x0C');
}

TEST_F(OptionsDialog, ASaveThatCannotBeWrittenLeavesTheFileAsItWasAndSaysWhere) {
  boot(0x000D);
  std::unique_ptr<FileSizeLimit> limit;
  key(kAltN);
  key(kAltS);
  // One byte of the word would fit: a half-written word is the fault to see.
  then([&] { limit = std::make_unique<FileSizeLimit>(148); });
  key(kAltA);
  StderrPipe err_pipe;
  Init_CFG();
  limit.reset();
  std::string err = err_pipe.take();
  EXPECT_EQ(read_file(cfg_path()), options_file(0x000D));
  EXPECT_EQ(CFG, 0);                        // the menu offers the dialog no more
  EXPECT_EQ(Cd_CFG_word(CD_CFG1), 0x002D);  // the options chosen stay for this run
  EXPECT_EQ(err.find("zumbel: cannot write " + cfg_path() + " "), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
