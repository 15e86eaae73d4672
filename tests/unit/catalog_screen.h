// The main screen with a catalog open, as the menu starts it: for the browser's and printing's
// tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CD_EDIT.h"
#include "app/ZUMBEL.h"
#include "ui_machine.h"

namespace testing_support {

class CatalogScreen : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  // catalog_file: the bytes of DATOS\CD_D01.dat; printer: the --printer sink, or none.
  void open_screen(const std::string& catalog_file, const std::string& printer = "") {
    m = std::make_unique<UiMachine>(true, printer);
    write_file(m->cd / "DATOS/CD_D01.dat", catalog_file);
    ZUMBEL_init();
    graphics_on();
    Fichero_cd_img(0);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    Inicializa_Apertura();
  }
  void TearDown() override {
    Cierra_Ficha_CD_in();
    m.reset();
  }
};

}  // namespace testing_support
