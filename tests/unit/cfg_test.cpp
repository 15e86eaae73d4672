// The options file C:\Zumbel.CFG: made with the defaults when missing, the option word read and
// written in place, short files and a missing C: leaving the options as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "app/CD_CFG.h"
#include "app/ZUMBEL.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

// Each test has its own CD and C: directories. The options live in the global CD_CFG1, so tests
// preset it after boot() and then call Abre_Ficha_CD_CFG, with 0 to read the file or 1 to write
// it; CFG tells whether that worked.
class OptionsFile : public ::testing::Test {
 protected:
  TempDir cd, c;
  // Declared after the directories, so it is destroyed before they are.
  std::unique_ptr<Machine> machine;
  void boot(const std::string& c_dir) {
    machine = std::make_unique<Machine>(cd.path(), c_dir);
    ZUMBEL_init();
  }
  std::string cfg_path() { return c / "Zumbel.CFG"; }
};

TEST_F(OptionsFile, MissingFileIsCreatedWithDefaultsAndReadBack) {
  boot(c.path());
  Abre_Ficha_CD_CFG(0);
  EXPECT_EQ(CFG, 1);
  EXPECT_EQ(Cd_CFG_word(CD_CFG1), 0x000D);
  std::string f = read_file(cfg_path());
  ASSERT_EQ(f.size(), 149u);
  const std::string title = "\r \n \a - ZUMBEL - \r \n Fichero de Configuraci\xA2n \r \n";
  ASSERT_EQ(title.size(), 49u);
  EXPECT_EQ(f.substr(0, 49), title);
  EXPECT_EQ(f.substr(49, 21), std::string(21, '\0'));
  // The signature line ends with CR, LF, BEL and SUB, blank-separated, then zeros.
  std::string sig = f.substr(70, 70);
  // The eight bytes matched here are why the zeros are checked from end + 8.
  auto end = sig.find(" \r \n \a \x1A");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(sig.substr(end + 8), std::string(70 - end - 8, '\0'));
  EXPECT_EQ(f[140], 1);
  EXPECT_EQ(f[141], 0);
  EXPECT_EQ(f[142], 1);
  EXPECT_EQ(f.substr(143, 4), std::string(4, '\0'));
  // The word is stored low byte first; the explicit length keeps its zero byte in the string.
  EXPECT_EQ(f.substr(147), std::string("\x0D\x00", 2));
}

TEST_F(OptionsFile, ReadReplacesEveryBitOfTheWord) {
  std::string f(147, 'h');
  f += std::string("\x02\x00", 2);
  write_file(cfg_path(), f);
  boot(c.path());
  // All bits start set, so one the read failed to clear would show.
  CD_CFG1 = Cd_CFG_from_word(0xFFFF);
  Abre_Ficha_CD_CFG(0);
  EXPECT_EQ(CFG, 1);
  EXPECT_EQ(Cd_CFG_word(CD_CFG1), 0x0002);
  EXPECT_EQ(CD_CFG1.With_Out_Sound, 1);
}

TEST_F(OptionsFile, WriteChangesOnlyTheTwoOptionBytes) {
  std::string f;
  // Multiples of 7 modulo 256 do not repeat within 147 bytes (37 gives 259, stored as 3), so a
  // shifted byte would show.
  for (int i = 0; i < 147; ++i) f += static_cast<char>(i * 7);
  f += std::string("\x0D\x00", 2);
  write_file(cfg_path(), f);
  boot(c.path());
  CD_CFG1 = Cd_CFG_from_word(0x0023);
  Abre_Ficha_CD_CFG(1);
  EXPECT_EQ(CFG, 1);
  std::string after = read_file(cfg_path());
  EXPECT_EQ(after.substr(0, 147), f.substr(0, 147));
  EXPECT_EQ(after.substr(147), std::string("\x23\x00", 2));
}

TEST_F(OptionsFile, ShortFilesLeaveCfgZeroAndAreNeverRewritten) {
  // The word takes bytes 147 and 148: a file of 147 bytes has none of it, one of 148 only its low
  // half.
  for (size_t size : {100u, 147u, 148u}) {
    std::string f(size, 'z');
    write_file(cfg_path(), f);
    boot(c.path());
    CD_CFG1 = Cd_CFG_from_word(0x0002);
    Abre_Ficha_CD_CFG(0);
    EXPECT_EQ(CFG, 0) << size;
    EXPECT_EQ(Cd_CFG_word(CD_CFG1), 0x0002) << size;
    Abre_Ficha_CD_CFG(1);
    EXPECT_EQ(CFG, 0) << size;
    EXPECT_EQ(read_file(cfg_path()), f) << size;
  }
}

TEST_F(OptionsFile, NoDriveCLeavesTheOptionsAsTheyWere) {
  // This directory is never created.
  boot((c / "not-there").c_str());
  CD_CFG1 = Cd_CFG_from_word(0x0002);
  Abre_Ficha_CD_CFG(0);
  EXPECT_EQ(CFG, 0);
  EXPECT_EQ(Cd_CFG_word(CD_CFG1), 0x0002);
}

TEST_F(OptionsFile, DefaultsKeepTheUnusedHighBits) {
  boot(c.path());
  CD_CFG1 = Cd_CFG_from_word(0xFFFF);
  Poner_a_cero_estructura_actual_C();
  // 0xFC00 | 0x000D: the low ten bits take the defaults, the top six stay set.
  EXPECT_EQ(Cd_CFG_word(CD_CFG1), 0xFC0D);
}

}  // namespace
