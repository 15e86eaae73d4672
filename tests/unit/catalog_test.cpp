#include <gtest/gtest.h>

#include <cstring>

#include "app/CD_EDIT.h"
#include "app/ZUMBEL.h"
#include "cd_files_fixture.h"
#include "platform/bios/bios_data.h"
#include "test_machine.h"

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
  write_file(cd / "DATOS/CD_D01.DAT", catalog(numbered(1), 0));
  ::chmod((cd / "DATOS/CD_D01.DAT").c_str(), 0444);
  boot();
  if (::geteuid() == 0) GTEST_SKIP() << "root opens read-only files for update anyway";
  EXPECT_EQ(Abre_Ficha_CD_in(), 1);
  Cierra_Ficha_CD_in();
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
