// Printing the open catalog: the bytes the printer gets, the list left where it was, and a
// printer that does not answer, no memory for the notice.
#include <gtest/gtest.h>

#include <cstring>

#include "app/CD_EDIT.h"
#include "app/ZUMBEL.h"
#include "catalog_screen.h"
#include "cd_files_fixture.h"
#include "platform/bios/bios_data.h"
#include "platform/dos/alloc.h"
#include "ui_machine.h"

using namespace testing_support;

namespace {

std::string catalog_named(const std::vector<std::string>& names) {
  std::vector<CD_FILE> rs;
  for (const auto& n : names) rs.push_back(record(n));
  return catalog(rs);
}

class Printing : public CatalogScreen {
 protected:
  TempDir out;
  void boot(const std::string& printer, const std::string& cat) { open_screen(cat, printer); }
};

TEST_F(Printing, FiveRecordsPrintTwoAPageUnderTheBanner) {
  boot(out / "prn", catalog_named({"ADIVINA", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "C", "D", "E"}));
  Imprime_Lista(0);
  m.reset();  // the sink is flushed and closed with the machine
  auto left = [](const std::string& name) {
    return name + std::string(26 - name.size(), ' ') + std::string(11, ' ') + "\xB3 ";
  };
  auto right = [](const std::string& name) {
    return name + std::string(26 - name.size(), ' ') + "\n\r";
  };
  const std::string expected =
      "\xDA" + std::string(13, '\xC4') + "\xBF\n\r" + "\xB3 QX & ZUMBEL \xB3\n\r" + "\xC0" +
      std::string(13, '\xC4') + "\xD9\n\r" + "\n\r" + left("ADIVINA") +
      right("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + left("C") + right("D") + left("E") + "\x0C";
  EXPECT_EQ(read_file(out / "prn"), expected);
}

// A count past the records the file holds prints those there are and ends (a count from a
// broken file once overflowed, or ran the 16-bit line number round for ever); one below them
// still prints only what it counts.
TEST_F(Printing, TheCountPrintsNoMoreThanTheFileHolds) {
  const std::vector<std::string> names = {"A", "B", "C"};
  struct Case {
    int32_t records;
    size_t printed;  // names, from the first
  } cases[] = {{INT32_MAX, 3}, {70, 3}, {0, 1}};
  for (const Case& c : cases) {
    const std::string prn = out / ("prn" + std::to_string(c.records));
    boot(prn, catalog({record("A"), record("B"), record("C")}, c.records));
    Imprime_Lista(0);
    TearDown();  // the sink is flushed and closed with the machine
    std::string expected;
    for (size_t i = 0; i < c.printed; ++i)
      expected +=
          names[i] + (i % 2 == 0 ? std::string(36, ' ') + "\xB3 " : std::string(25, ' ') + "\n\r");
    const std::string printed = read_file(prn);
    const std::string banner_end = "\n\r\n\r";
    const size_t body = printed.find(banner_end);
    ASSERT_NE(body, std::string::npos) << c.records;
    EXPECT_EQ(printed.substr(body + banner_end.size()), expected + "\x0C") << c.records;
  }
}

TEST_F(Printing, TheListStaysWhereItWas) {
  boot(out / "prn", catalog(numbered(60)));
  CurrTopLineCD_in = 40;
  CurrRowCD_in = 6;
  std::vector<uint8_t> before(pc::vga_framebuffer(), pc::vga_framebuffer() + 640 * 480);
  Imprime_Lista(0);
  EXPECT_EQ(CurrTopLineCD_in, 40);
  EXPECT_EQ(CurrRowCD_in, 6);
  // The notice was put back: the screen is as it was.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::vga_framebuffer()));
}

// Without memory to keep what the "printing" notice covers, the notice is not drawn and the
// printer gets the same bytes.
TEST_F(Printing, WithoutMemoryForTheNoticeThePrintGoesOnUnchanged) {
  boot(out / "with", catalog(numbered(3)));
  Imprime_Lista(0);
  Cierra_Ficha_CD_in();  // the second screen opens its own
  m.reset();
  boot(out / "without", catalog(numbered(3)));
  std::vector<uint8_t> before(pc::vga_framebuffer(), pc::vga_framebuffer() + 640 * 480);
  pc::alloc_fail_after(0);
  Imprime_Lista(0);
  pc::alloc_fail_after(0, 0);
  // Nothing was drawn that could not be taken away again.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::vga_framebuffer()));
  m.reset();
  const std::string printed = read_file(out / "with");
  EXPECT_GT(printed.size(), 100u);
  EXPECT_EQ(read_file(out / "without"), printed);
}

TEST_F(Printing, APrinterThatDoesNotAnswerShowsTheBoxAndPrintsNothing) {
  boot("", catalog(numbered(5)));
  std::vector<uint8_t> before(pc::vga_framebuffer(), pc::vga_framebuffer() + 640 * 480);
  bool box_seen = false;
  m->backend->at_ms(200, [&] {
    box_seen = px(210, 230) == 253 || px(300, 240) == 253;  // the box's face over the screen
    pc::kbd_push(0x1C0D);                                   // Enter closes it
  });
  Imprime_Lista(0);
  EXPECT_TRUE(box_seen);
  // The key that closed the box is left for the dialog.
  EXPECT_EQ(pc::kbd_pop(), 0x1C0D);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::vga_framebuffer()));
}

}  // namespace
