// The screen save file around the run dialog, and the current directory the run and install
// come back to.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../e2e/cd_tree.h"
#include "app/CD_CFG.h"
#include "app/CD_EDIT.h"
#include "app/CD_EXE.h"
#include "app/ZUMBEL.h"
#include "catalog_screen.h"
#include "cd_files_fixture.h"
#include "file_size_limit.h"
#include "platform/devices/vga/vga.h"
#include "platform/dos/alloc.h"
#include "platform/dos/dir.h"
#include "platform/host/pc_keys.h"
#include "ui_machine.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class ScreenSave : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  void SetUp() override {
    m = std::make_unique<UiMachine>();
    ZUMBEL_init();
    CD_CFG1 = Cd_CFG{};
    graphics_on();
    // Every pixel its own mix of x and y, so that a block put back one place off shows.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) putpixel(x, y, (x * 7 + y * 13) & 0xFF);
  }
  void TearDown() override { m.reset(); }
  std::string tmp() const { return m->c / "ZUMBEL.TMP"; }
  std::vector<uint8_t> screen() const {
    const uint8_t* f = pc::vga_framebuffer();
    return std::vector<uint8_t>(f, f + 640 * 480);
  }
  void clear_dialog() {
    setfillstyle(SOLID_FILL, 0);
    bar(118, 160, 521, 335);
  }
};

TEST_F(ScreenSave, FourBlocksAtTheirOffsetsAndTheScreenBackExactly) {
  const auto before = screen();
  ASSERT_EQ(Salva_Pantalla_CFG(), 0);
  const std::string f = read_file(tmp());
  ASSERT_EQ(f.size(), 125622u);
  struct Block {
    size_t at;
    int x0, y0, x1, y1;
  } blocks[] = {{0, 118, 160, 320, 248},
                {36142, 320, 160, 521, 248},
                {72106, 118, 248, 320, 335},
                {107842, 320, 248, 521, 335}};
  for (const Block& b : blocks) {
    std::vector<char> img(QX_imagesize(static_cast<int16_t>(b.x0), static_cast<int16_t>(b.y0),
                                       static_cast<int16_t>(b.x1), static_cast<int16_t>(b.y1)));
    getimage(b.x0, b.y0, b.x1, b.y1, img.data());
    EXPECT_EQ(f.compare(b.at, img.size(), img.data(), img.size()), 0) << "block at " << b.at;
  }
  clear_dialog();
  ASSERT_EQ(Restaura_Pantalla_CFG(), 0);
  EXPECT_EQ(screen(), before);
  EXPECT_FALSE(fs::exists(tmp()));
  EXPECT_EQ(CD_CFG1.Exit_after_EXE, 0);
}

TEST_F(ScreenSave, NoFileOnCSetsExitAfterExeBothWays) {
  fs::create_directory(tmp());  // C:\ZUMBEL.TMP cannot be a file
  EXPECT_EQ(Salva_Pantalla_CFG(), 1);
  EXPECT_EQ(CD_CFG1.Exit_after_EXE, 1);
  CD_CFG1.Exit_after_EXE = 0;
  const auto before = screen();
  EXPECT_EQ(Restaura_Pantalla_CFG(), 1);
  EXPECT_EQ(CD_CFG1.Exit_after_EXE, 1);
  EXPECT_EQ(screen(), before);
}

TEST_F(ScreenSave, AFullDiskLeavesNoFileAndBringsNoGarbageBack) {
  {
    FileSizeLimit limit(40000);  // room for the first block only
    EXPECT_EQ(Salva_Pantalla_CFG(), 1);
  }
  EXPECT_EQ(CD_CFG1.Exit_after_EXE, 1);
  EXPECT_FALSE(fs::exists(tmp()));
}

TEST_F(ScreenSave, AShortFileIsNotDrawnPastWhatItHolds) {
  const auto before = screen();
  ASSERT_EQ(Salva_Pantalla_CFG(), 0);
  fs::resize_file(tmp(), 36142 + 100);  // block 2 cut short
  clear_dialog();
  const auto cleared = screen();
  EXPECT_EQ(Restaura_Pantalla_CFG(), 1);
  EXPECT_EQ(CD_CFG1.Exit_after_EXE, 1);
  EXPECT_FALSE(fs::exists(tmp()));
  // Block 1 came back; block 2's quadrant keeps what the screen had.
  for (int y = 160; y <= 248; y += 11) {
    EXPECT_EQ(px(200, y), before[y * 640 + 200]);
    EXPECT_EQ(px(400, y), cleared[y * 640 + 400]);
  }
}

TEST_F(ScreenSave, NoHeapForABlockSaysSoWithGraphicsClosed) {
  m->backend->echo = false;
  pc::alloc_fail_after(1);  // the first block's buffer comes, the resize for the second not
  EXPECT_EQ(Salva_Pantalla_CFG(), 1);
  pc::alloc_fail_after(0, 0);
  EXPECT_EQ(CD_CFG1.Exit_after_EXE, 1);
  EXPECT_NE(m->backend->console.find("No hay suficiente espacion en el HEAP o C:\\\n"),
            std::string::npos)
      << m->backend->console;
  EXPECT_FALSE(fs::exists(tmp()));
}

TEST(CurrentDirectory, DriveLetterRootAndPath) {
  TempDir cd, c;
  fs::create_directories(cd / "CATALOGO/SUB");
  Machine mach(cd.path(), c.path());
  char path[80];
  EXPECT_STREQ(current_directory(path), "E:\\");
  dos::chdir("\\catalogo\\sub");
  EXPECT_STREQ(current_directory(path), "E:\\CATALOGO\\SUB");
  setdisk(2);
  EXPECT_STREQ(current_directory(path), "C:\\");
}

using RunCycles = CatalogScreen;

TEST_F(RunCycles, RepeatedRunsGiveBackAllTheyTake) {
  CD_FILE r = record("PRUEBA", "RUNME");
  r.Typo.Ejecutable = 1;
  std::strcpy(r.Dir_P, "E:\\PROG");
  open_screen(catalog({r}));
  write_file(m->cd / "ZUMBEL2.IMG", e2e::pcx(5, 320, 200));
  for (int i = 0; i <= 9; ++i)
    write_file(m->cd / ("zumbel0" + std::to_string(i) + ".PCX"),
               e2e::pcx(static_cast<uint8_t>(10 + i)));
  write_file(m->c / "Zumbel.CFG", options_file(0));
  write_file(m->cd / "PROG/RUNME", "#!/bin/sh\nexit 0\n");
  fs::permissions(m->cd / "PROG/RUNME", fs::perms::owner_all);
  CD_CFG1 = Cd_CFG{};
  CD_in2 = r;  // the program picked in the list
  pc::HeapInUse after_first;
  for (int cycle = 1; cycle <= 12; ++cycle) {
    ASSERT_TRUE(pc::kbd_push(pc::key_for_char('\r')));  // the dialog's Enter
    Init_EXE(1);
    ASSERT_NE(m->backend->console.find("Regresando a ZUMBEL"), std::string::npos)
        << m->backend->console;
    if (cycle == 1) after_first = pc::far_heap_in_use();
  }
  EXPECT_EQ(pc::far_heap_in_use(), after_first);
  EXPECT_GT(after_first.blocks, 0u);
}

// Start-up and the way back from a child build the main screen with one routine: with every
// background the same picture (the way back draws one at random), the screen and palette the
// menu starts on after start-up are the ones the way back leaves, pixel for pixel.
using Rebuild = CatalogScreen;

TEST_F(Rebuild, TheWayBackBuildsTheScreenOfStartUp) {
  open_screen(catalog(numbered(3)));
  write_file(m->cd / "ZUMBEL2.IMG", e2e::pcx(5, 320, 200));
  for (int i = 0; i <= 9; ++i)
    write_file(m->cd / ("zumbel0" + std::to_string(i) + ".PCX"), e2e::pcx(10));
  Desmonta_Pantalla();
  CD_CFG1 = Cd_CFG{};
  Monta_Pantalla(false, -1, nullptr, true, 1);
  // What the menu draws as it starts.
  Imprime_Bordes(1, 1, 251);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  Inicializa_Apertura();
  pc::Snapshot start;
  pc::vga_snapshot(start);
  ASSERT_EQ(start.index.size(), 640u * 480u);
  ASSERT_GT(std::set<uint8_t>(start.index.begin(), start.index.end()).size(), 3u) << "a screen";

  Desmonta_Pantalla();
  char curdir[80] = "E:\\";
  Regresa_a_Zumbel(curdir, 1, false);
  pc::Snapshot back;
  pc::vga_snapshot(back);
  EXPECT_EQ(back.index, start.index);
  EXPECT_EQ(std::memcmp(back.palette, start.palette, sizeof start.palette), 0);
  EXPECT_EQ(True_Push, 1);
}

// The way back from a child when the heap has no room: for the button set, and for the animated
// pointer (only installing checks it).
using RebuildDeathTest = CatalogScreen;

TEST_F(RebuildDeathTest, NoHeapForTheButtonsOrThePointer) {
  open_screen(catalog(numbered(1)));
  write_file(m->cd / "ZUMBEL2.IMG", e2e::pcx(5, 320, 200));
  for (int i = 0; i <= 9; ++i)
    write_file(m->cd / ("zumbel0" + std::to_string(i) + ".PCX"),
               e2e::pcx(static_cast<uint8_t>(10 + i)));
  m->backend->echo = true;
  char curdir[80] = "E:\\";
  EXPECT_EXIT(
      {
        pc::kbd_push(pc::key_for_char(' '));  // the key the box of layout 112 waits for
        pc::alloc_fail_after(0);
        Regresa_a_Zumbel(curdir, 1, true);
      },
      ::testing::ExitedWithCode(112), "\n\rError en la CARGA DE BOTONES$");
  EXPECT_EXIT(
      {
        pc::alloc_fail_after(2);  // the button set's two blocks come; the pointer's first not
        Regresa_a_Zumbel(curdir, 1, true);
      },
      ::testing::ExitedWithCode(1), "Memoria_Insuficiente para el RATON\n\r$");
}

}  // namespace
