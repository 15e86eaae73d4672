// The catalog browser on the main screen: the list and its scrolling, the detail panel and its
// report, the menu's commands and their refusals, printing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/CD_CFG.h"
#include "app/CD_EDIT.h"
#include "app/ZUMBEL.h"
#include "catalog_screen.h"
#include "cd_files_fixture.h"
#include "platform/bios/bios_data.h"
#include "platform/host/pc_keys.h"
#include "sound/VOCPLAY.h"
#include "ui_machine.h"

using namespace testing_support;

namespace {

class Browser : public CatalogScreen {
 protected:
  void boot(const std::vector<CD_FILE>& records) { open_screen(catalog(records)); }
};

TEST_F(Browser, ScrollingStopsWhereTheLastPageShowsTheLastNineRecords) {
  struct Case {
    int records;
    int downs;
    int top;  // after the downs
  } cases[] = {{3, 5, 1}, {10, 5, 2}, {100, 200, 92}};
  for (const Case& c : cases) {
    boot(numbered(c.records));
    for (int i = 0; i < c.downs; ++i) Mueve_Abajo_CD_in();
    EXPECT_EQ(CurrTopLineCD_in, c.top) << c.records << " records";
    // The row under the last record shown stays cleared.
    int shown = std::min(10, c.records - c.top + 1);
    if (shown < 10) {
      EXPECT_EQ(px(100, 238 + 23 * shown + 7), 253) << c.records;
    }
    for (int i = 0; i < 300; ++i) Mueve_Arriba_CD_in();
    EXPECT_EQ(CurrTopLineCD_in, 1);
    TearDown();
  }
}

TEST_F(Browser, TheCapabilityLineForTheFourFlagCases) {
  boot(numbered(1));
  struct Case {
    bool lha, exe, dibujo;
    const char* line;
  } cases[] = {
      {false, true, true, "  Instalable, Ejecutable, Posee Dibujo"},
      {true, true, false, "  Ejecutable"},
      {false, false, false, "  Instalable"},
      {true, false, false, "Archivo no accesible por ZUMBEL"},
      {true, false, true, "  Posee Dibujo"},
      {false, false, true, "  Instalable, Posee Dibujo"},
  };
  for (const Case& c : cases) {
    std::memset(&CD_in2, 0, sizeof CD_in2);
    CD_in2.Alt_Install.Usar_LHA = c.lha;
    CD_in2.Typo.Ejecutable = c.exe;
    CD_in2.Typo.T_Dibujo = c.dibujo;
    char linea[80];
    Linea_Capacidad(linea);
    EXPECT_STREQ(linea, c.line);
  }
}

TEST_F(Browser, ThePathLineShowsTheLast34Characters) {
  boot(numbered(1));
  const std::string largo = "E:\\UTILES\\CALCULA\\VERSION2\\DIRECTORIO\\FINAL_DEL";  // 47
  std::strcpy(CD_in2.Dir_P, largo.c_str());
  char linea[80];
  Linea_Camino(linea);
  EXPECT_EQ(std::string(linea), largo.substr(largo.size() - 34));
  std::strcpy(CD_in2.Dir_P, "E:\\JUEGOS\\AJEDREZ");
  Linea_Camino(linea);
  EXPECT_STREQ(linea, "E:\\JUEGOS\\AJEDREZ");
}

TEST_F(Browser, TheCommentScrollsToTheReport) {
  std::vector<CD_FILE> rs = numbered(1);
  for (int l = 0; l < 32; ++l) std::snprintf(rs[0].Comentario[l], 36, "LINEA %02d", l);
  rs[0].Typo.Ejecutable = 1;
  std::strcpy(rs[0].Dir_P, "E:\\UTILES\\CALCULA");
  boot(rs);
  CD_in2 = CD_in1;
  Muestra_Comentario(1);
  EXPECT_EQ(NEW_PUSH, 1);
  EXPECT_EQ(CurrRowCD_in2, 0);
  // Text rows r from y = 165 + 11 r: white comment text, grey (242) report lines.
  auto row_has = [](int r, int colour) {
    for (int y = 165 + 11 * r; y < 176 + 11 * r; ++y)
      for (int x = 397; x < 520; ++x)
        if (px(x, y) == colour) return true;
    return false;
  };
  for (int s = 1; s <= 15; ++s) {
    CurrRowCD_in2 = static_cast<uint8_t>(s);
    Muestra_Comentario(2);
    // The comment's line 31 sits on row 31 - s; below it the rows are empty but for the report.
    if (s <= 10) {
      EXPECT_TRUE(row_has(21, 255)) << s;
    }
    if (s == 11) {
      EXPECT_FALSE(row_has(21, 255));
      EXPECT_FALSE(row_has(21, 242));
    }
    if (s >= 12) {
      EXPECT_TRUE(row_has(33 - s, 242)) << "Informe: at " << s;
    }
    if (s >= 14) {
      EXPECT_TRUE(row_has(35 - s, 242)) << "capability at " << s;
    }
    if (s == 15) {
      EXPECT_TRUE(row_has(21, 242)) << "path";
    }
  }
}

// The header's count is a word of the file: at either end of its range nothing overflows; the
// list fills the rows the count gives and scrolls only while it says there is more.
TEST_F(Browser, ACountAtEitherEndOfItsRangeShowsAndScrollsByTheCount) {
  auto row_drawn = [](int k) {
    for (int y = 238 + 23 * k; y <= 252 + 23 * k; ++y)
      for (int x = 16; x <= 195; ++x)
        if (px(x, y) != 253) return true;
    return false;
  };
  struct Case {
    int32_t records;
    int rows;  // of the first page drawn
    int top;   // after one move down
  } cases[] = {{INT32_MAX, 10, 2}, {INT32_MIN, 0, 1}, {2, 3, 1}};
  for (const Case& c : cases) {
    open_screen(catalog(numbered(3), c.records));
    for (int k = 0; k < 10; ++k) EXPECT_EQ(row_drawn(k), k < c.rows) << c.records << " row " << k;
    Mueve_Abajo_CD_in();
    EXPECT_EQ(CurrTopLineCD_in, c.top) << c.records;
    TearDown();
  }
}

// The menu driven by keys at chosen moments; what a test wants to know is taken between them.
class Menu : public Browser {
 protected:
  void key(uint16_t word) { m->backend->next_key(word); }
  void then(std::function<void()> look) { m->backend->next(std::move(look)); }
  void run() {
    key(pc::key_word(0x1F, 0));  // Alt+S
    Cierra_Ficha_CD_in();
    Menu_de_Edicion();
  }
};

constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00, kDown = 0x5000, kPgDn = 0x5100, kPgUp = 0x4900;
uint16_t alt_f(int n) { return static_cast<uint16_t>((0x67 + n) << 8); }

TEST_F(Menu, PageMovesGoNineBackAndElevenOn) {
  boot(numbered(100));
  std::vector<std::pair<int, int>> seen;  // top line, row
  auto look = [&] { seen.emplace_back(CurrTopLineCD_in, CurrRowCD_in); };
  then([] { CurrTopLineCD_in = 25; });
  key(kHome);
  then(look);  // 16
  then([] { CurrTopLineCD_in = 5, CurrRowCD_in = 8; });
  key(kHome);
  then(look);  // the first page
  then([] { CurrTopLineCD_in = 85, CurrRowCD_in = 1; });
  key(kEnd);
  then(look);  // 96
  key(kEnd);
  then(look);  // 99, row 1: the last two records
  key(kDown);
  then(look);  // beyond the one-line limit: a beep, nothing moves
  run();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], (std::pair<int, int>{16, 1}));
  EXPECT_EQ(seen[1], (std::pair<int, int>{1, 1}));
  EXPECT_EQ(seen[2], (std::pair<int, int>{96, 1}));
  EXPECT_EQ(seen[3], (std::pair<int, int>{99, 1}));
  EXPECT_EQ(seen[4], (std::pair<int, int>{99, 1}));
}

TEST_F(Menu, CommandsWhoseConditionsFailDoNothing) {
  // Three records, nothing selected at first.
  std::vector<CD_FILE> rs = numbered(3);
  rs[2].Typo.Ejecutable = 0;
  rs[2].Alt_Install.Usar_LHA = 1;
  boot(rs);
  std::vector<int> selected;
  auto look = [&] { selected.push_back(NEW_PUSH); };
  key(kPgDn);     // comment forward, nothing selected
  key(alt_f(5));  // row 5 of 3 records: no record there
  then(look);     // still nothing selected
  key(alt_f(3));  // record 3
  then(look);     // selected
  key(kPgUp);     // comment back at 0
  then([&] { selected.push_back(CurrRowCD_in2); });
  key(pc::key_word(0x12, 0));   // Alt+E: not executable
  key(pc::key_word(0x17, 0));   // Alt+I: not installable
  key(pc::key_word(0x2F, 0));   // Alt+V: no picture
  key(pc::key_word(0x3B, 0));   // F1: no hot key, dropped
  key(pc::key_word(0x01, 27));  // Esc
  then([&] {
    selected.push_back(NEW_PUSH);
    selected.push_back(pc::kbd_count());
  });
  run();
  EXPECT_EQ(selected, (std::vector<int>{0, 1, 0, 1, 0}));
  EXPECT_EQ(CD_in2.Nombre, std::string("PROGRAMA 3"));
}

TEST_F(Menu, TheSelectionSurvivesACatalogChange) {
  boot(numbered(3));
  write_file(m->cd / "DATOS/CD_W01.dat", catalog(numbered(7)));
  std::vector<std::string> names;
  key(alt_f(2));
  key(pc::key_word(0x11, 0));  // Alt+W: the Windows list
  then([&] {
    names.push_back(CD_in2.Nombre);
    names.push_back(std::to_string(NEW_PUSH));
    names.push_back(std::to_string(CD_cabecera.Records));
  });
  run();
  EXPECT_EQ(names, (std::vector<std::string>{"PROGRAMA 2", "1", "6"}));
}

TEST_F(Menu, TheIconWrapsAroundAndIcon16OpensNoCatalog) {
  boot(numbered(3));
  std::vector<int> cat;
  key(pc::key_word(0x4B, 0));  // left: 1 -> 16
  key(pc::key_word(0x78, 0));  // Alt+1 at 16: the picture (none here), no catalog
  then([&] {
    cat.push_back(Item_select);
    cat.push_back(Fichero_Abierto);
  });
  key(pc::key_word(0x4D, 0));  // right: 16 -> 1
  key(pc::key_word(0x4D, 0));  // 2
  key(pc::key_word(0x78, 0));  // opens category 2 (missing: the error box, a key closes it)
  key(pc::key_word(0x01, 27));
  then([&] {
    cat.push_back(Item_select);
    cat.push_back(Fichero_Abierto);
  });
  run();
  EXPECT_EQ(cat, (std::vector<int>{1, 1, 2, 0}));
}

}  // namespace
