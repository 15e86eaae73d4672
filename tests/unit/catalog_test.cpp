// The catalog files: which file a list and category open, records read at their offsets, text
// fields kept within their size, read-only media, and the notice of a catalog that is not there.
#include <gtest/gtest.h>

#include <cstring>

#include "app/CD_EDIT.h"
#include "app/ZUMBEL.h"
#include "cd_files_fixture.h"
#include "platform/bios/bios_data.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosio.h"
#include "platform/host/pc_keys.h"
#include "test_machine.h"
#include "ui_machine.h"

using namespace testing_support;

namespace {

class Catalog : public ::testing::Test {
 protected:
  TempDir cd, c;
  std::unique_ptr<Machine> machine;
  void boot(bool echo = false) {
    machine = std::make_unique<Machine>(cd.path(), c.path(), 16384, true, echo);
    ZUMBEL_init();
  }
};

TEST_F(Catalog, FileNameFollowsListAndCategory) {
  boot();
  struct Case {
    unsigned char items_for, item_select;
    const char* name;
  } cases[] = {{1, 1, "DATOS\\CD_D01.dat"},
               {2, 7, "DATOS\\CD_W07.dat"},
               {1, 12, "DATOS\\CD_D12.dat"},
               {3, 15, "DATOS\\CD_W15.dat"}};
  for (const auto& k : cases) {
    Items_for = k.items_for;
    Item_select = k.item_select;
    char buf[20];
    Nombre_Ficha_CD_in(buf);
    EXPECT_STREQ(buf, k.name);
  }
}

TEST_F(Catalog, OpensAndReadsRecordNAtItsOffset) {
  write_file(cd / "DATOS/CD_W07.DAT", catalog(numbered(10), 9));
  boot();
  Items_for = 2;
  Item_select = 7;
  ASSERT_EQ(Abre_Ficha_CD_in(), 1);
  EXPECT_EQ(Fichero_Abierto, 1);
  EXPECT_EQ(+CD_cabecera.Records, 9);
  EXPECT_STREQ(CD_in1.Nombre, "PROGRAMA 1");
  // Record n = top + row - 1 lies at 147 + (n - 1) * 1259; record 10 at 11478.
  struct Case {
    uint16_t top;
    uint8_t row;
    const char* name;
  } cases[] = {
      {1, 1, "PROGRAMA 1"}, {1, 10, "PROGRAMA 10"}, {3, 4, "PROGRAMA 6"}, {10, 1, "PROGRAMA 10"}};
  for (const auto& k : cases) {
    CurrTopLineCD_in = k.top;
    CurrRowCD_in = k.row;
    GetLineCD_in();
    EXPECT_STREQ(CD_in1.Nombre, k.name);
  }
  // Past the end: the record read before stays.
  CurrTopLineCD_in = 11;
  CurrRowCD_in = 1;
  GetLineCD_in();
  EXPECT_STREQ(CD_in1.Nombre, "PROGRAMA 10");
  Cierra_Ficha_CD_in();
  EXPECT_EQ(Fichero_Abierto, 0);
}

TEST_F(Catalog, MissingFileGivesMinusOneAndDropsTheSelection) {
  boot();
  NEW_PUSH = 1;
  pc::kbd_push(0x011B);  // the key that closes the error notice
  EXPECT_EQ(Abre_Ficha_CD_in(), -1);
  EXPECT_EQ(Fichero_Abierto, 0);
  EXPECT_EQ(NEW_PUSH, 0);
  EXPECT_EQ(pc::kbd_count(), 1);  // left for the menu loop
}

TEST_F(Catalog, TextFieldsAreReadWithinTheirSize) {
  CD_FILE r = record("");
  std::memset(r.Nombre, 'A', sizeof r.Nombre);  // no terminator anywhere
  std::memset(r.Comentario, 'c', sizeof r.Comentario);
  std::memset(r.N_Img, 'I', sizeof r.N_Img);
  std::memset(r.Dir_P, 'D', sizeof r.Dir_P);
  std::memset(r.N_Install, 'S', sizeof r.N_Install);
  std::memset(r.N_Exe, 'E', sizeof r.N_Exe);
  write_file(cd / "DATOS/CD_D01.DAT", catalog({r, r}, 1));
  boot();
  ASSERT_EQ(Abre_Ficha_CD_in(), 1);
  CurrRowCD_in = 2;
  GetLineCD_in();
  for (const CD_FILE* got : {&CD_in1}) {
    EXPECT_EQ(std::strlen(got->Nombre), 26u);
    EXPECT_EQ(std::strlen(got->Comentario[31]), 35u);
    EXPECT_EQ(std::strlen(got->N_Img), 8u);
    EXPECT_EQ(std::strlen(got->Dir_P), 50u);
    EXPECT_EQ(std::strlen(got->N_Install), 8u);
    EXPECT_EQ(std::strlen(got->N_Exe), 8u);
  }
  Cierra_Ficha_CD_in();
}

TEST_F(Catalog, OpensReadOnlyMedia) {
  // The CD drive refuses update access whoever runs the program, root included.
  write_file(cd / "DATOS/CD_D01.DAT", catalog(numbered(1), 0));
  boot();
  EXPECT_EQ(dos::fopen("DATOS\\CD_D01.DAT", "r+b"), nullptr);
  EXPECT_EQ(Abre_Ficha_CD_in(), 1);
  Cierra_Ficha_CD_in();
}

// The notice of a catalog that is not there stands over the middle of the screen until a key; with
// no memory to keep what it covers, none is drawn and nothing waits. Either way the menu goes on
// without a file and the key is left for it.
TEST(CatalogNotice, AMissingCatalogIsNoticedUntilAKeyOrWithoutMemoryNotAtAll) {
  for (bool memory : {true, false}) {
    UiMachine m;
    ZUMBEL_init();
    graphics_on();
    fondo(7);
    auto notice_area = [] {
      std::vector<uint8_t> v;
      for (int y = 212; y <= 267; ++y)
        for (int x = 200; x <= 440; ++x) v.push_back(px(x, y));
      return v;
    };
    const auto before = notice_area();
    std::vector<uint8_t> during;
    const uint64_t t0 = m.backend->now_us() / 1000;
    m.backend->at_ms(t0 + 30, [&] {
      during = notice_area();
      pc::kbd_push(pc::key_for_char('x'));
    });
    if (!memory) {
      pc::kbd_push(pc::key_for_char('x'));
      pc::alloc_fail_after(0);
    }
    EXPECT_EQ(Abre_Ficha_CD_in(), -1) << memory;
    pc::alloc_fail_after(0, 0);
    EXPECT_EQ(Fichero_Abierto, 0) << memory;
    EXPECT_EQ(notice_area(), before) << memory << ": what the notice covered is back";
    if (memory) {
      EXPECT_NE(during, before) << "the notice while it waits";
    } else {
      EXPECT_LT(m.backend->now_us() / 1000, t0 + 30) << "no wait without the notice";
    }
    ASSERT_EQ(pc::kbd_count(), 1) << memory;
    EXPECT_EQ(getch(), 'x');
  }
}

using CatalogDeathTest = Catalog;

TEST_F(CatalogDeathTest, ShortHeaderEndsWithTheIndiceText) {
  write_file(cd / "DATOS/CD_D01.DAT", std::string(100, 'x'));
  EXPECT_EXIT(
      {
        boot(true);
        Abre_Ficha_CD_in();
      },
      ::testing::ExitedWithCode(1), "^NO SE PUDO LEER EN EL FICHERO: INDICE$");
}

TEST_F(CatalogDeathTest, HeaderWithoutRecordEndsWithTheDatosText) {
  write_file(cd / "DATOS/CD_D01.DAT", catalog({}, 0));
  EXPECT_EXIT(
      {
        boot(true);
        Abre_Ficha_CD_in();
      },
      ::testing::ExitedWithCode(1), "^NO SE PUDO LEER EN EL FICHERO: DATOS$");
}

}  // namespace
