// The extended-memory client over the emulated XMS driver: error texts, no driver, allocation,
// and data parked and brought back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/ZUMBEL.h"
#include "platform/dos/cp850.h"
#include "test_machine.h"
#include "xms/XMSSUPP.h"

using namespace testing_support;

namespace {

// Checks the XMS client through what it leaves in an XmsSupp structure: the flags, the error text
// and the block that describes a move. Every test calls boot first, which builds the emulated
// machine with a chosen amount of extended memory, and all but the error-text test then run
// InitXms before other operations. After that come AllocXms, SetConPntr and the moves, in that
// order. Tests clear lError between calls so that each check speaks for the last call alone.
class Xms : public ::testing::Test {
 protected:
  // Declared before machine so that it is destroyed after it: members go in reverse order, and the
  // machine was given this directory's path.
  TempDir cd;
  std::unique_ptr<Machine> machine;
  // kb is the extended memory the machine offers. With 0 the client finds no driver; with 16384 it
  // reports that many KB free.
  void boot(unsigned kb) {
    machine = std::make_unique<Machine>(cd.path(), "", kb);
    ZUMBEL_init();
  }
  XmsSupp bank{};
};

// lError becomes 1 for every code, even 0x00, whose text begins with OK. A code without a text of
// its own is shown in hex and in decimal.
TEST_F(Xms, EveryErrorCodeHasItsText) {
  boot(0);
  struct Case {
    unsigned code;
    const char* text;
  } cases[] = {
      {0x80, "Función no implemetada."_cp},
      {0x81, "VDISK Detectado."_cp},
      {0x82, "Error en línea A20."_cp},
      {0x8E, "Error general de controlador."_cp},
      {0x8F, "Error irrecuperable."_cp},
      {0x90, "HMA no existe ."_cp},
      {0x91, "HMA en uso."_cp},
      {0x92, "DX menor al parámetro /HMAMIN."_cp},
      {0x93, "HMA no asignado."_cp},
      {0x94, "Línea A20 activa."_cp},
      {0xA0, "No hay suficente memoria libre."_cp},
      {0xA1, "Handles XMS agotados."_cp},
      {0xA2, "Handle no válido."_cp},
      {0xA3, "Handle fuente no válido."_cp},
      {0xA4, "Offset fuente no válido."_cp},
      {0xA5, "Handle destino no válido."_cp},
      {0xA6, "Offset destino no válido."_cp},
      {0xA7, "Tamaño para MOVE no válido ."_cp},
      {0xA8, "Se ha producido Solapamiento en la función MOVE."_cp},
      {0xA9, "Se detecto error de paridad."_cp},
      {0xAA, "No se bloqueo el EMB ."_cp},
      {0xAB, "EMB ya bloqueado."_cp},
      {0xAC, "Bloqueo por desbordamiento del contador."_cp},
      {0xAD, "No se bloqueo el EMB."_cp},
      {0xFE, "No se Reservo Memoria XMS."_cp},
      {0xFF, "Controlador XMS ausente."_cp},
      {0x83, "OK. 83 131"},
      {0x00, "OK. 0 0"},
      {0xC1, "OK. C1 193"},
  };
  for (const auto& k : cases) {
    bank.lError = 0;
    // As a signed char, 0x83 is -125, yet the expected text says 131: the client has to read the
    // byte as unsigned.
    GetXmsErr(static_cast<char>(k.code), &bank);
    // The unary plus passes a promoted copy of the field, so that a one-byte value is printed as a
    // number on failure, not as a character.
    EXPECT_EQ(+bank.lError, 1) << k.code;
    EXPECT_STREQ(bank.cError, k.text) << std::hex << k.code;
  }
}

TEST_F(Xms, WithoutADriverEveryOperationReportsItAbsent) {
  boot(0);
  InitXms(&bank);
  EXPECT_EQ(+bank.Present, 0);
  EXPECT_STREQ(bank.cError, "Controlador XMS ausente.");
  // The plus turns each lambda into a plain function pointer. Without it every lambda has its own
  // type and the braced list cannot be deduced.
  for (auto op : {+[](XmsSupp* b) { AllocXms(64, b); }, +[](XmsSupp* b) { FreeXms(b); },
                  +[](XmsSupp* b) { Move2Xms(b); }, +[](XmsSupp* b) { Move2Con(b); },
                  +[](XmsSupp* b) { GetXmsFree(b); }}) {
    // InitXms has already left this same error and text, so both are wiped to show that each
    // operation reports by itself.
    bank.lError = 0;
    std::strcpy(bank.cError, "");
    op(&bank);
    EXPECT_EQ(+bank.lError, 1);
    EXPECT_STREQ(bank.cError, "Controlador XMS ausente.");
  }
  machine->console.clear();
  GetInfo(&bank);
  EXPECT_EQ(machine->console,
            "┌─────────────────────────────────────────────────────────┐\n"
            "│                                                         │\n"
            "│   Ver. XMS. \t\t0.00.\t\t\t\t  │\n"
            "│   Rev. XMS. \t     \t0.00.\t\t\t\t  │\n"
            "│   HMA \t       \tAusente.\t\t\t  │\n"
            "│   Memoria Libre      \t   0 Ks.\t\t\t  │\n"
            "│   Tamaño Max. Bloque \t   0 Ks.\t\t\t  │\n"
            "└─────────────────────────────────────────────────────────┘\n\n\n");
}

TEST_F(Xms, DriverFoundGivesVersionAndFreeMemory) {
  boot(16384);
  InitXms(&bank);
  EXPECT_EQ(+bank.lError, 0);
  EXPECT_EQ(+bank.Present, 1);
  EXPECT_EQ(+bank.HiVerXms, 3);
  EXPECT_EQ(+bank.LoVerXms, 0);
  EXPECT_EQ(+bank.TotXmsFree, 16384);
  EXPECT_EQ(+bank.BigBlock, 16384);
  machine->console.clear();
  GetInfo(&bank);
  EXPECT_NE(machine->console.find("│   Ver. XMS. \t\t3.00.\t\t\t\t  │\n"), std::string::npos);
  EXPECT_NE(machine->console.find("│   Memoria Libre      \t16384 Ks.\t\t\t  │\n"),
            std::string::npos);
}

// The driver is present here but no block is reserved, which has its own error, distinct from that
// of an absent driver.
TEST_F(Xms, MovesBeforeAllocationMoveNothing) {
  boot(16384);
  InitXms(&bank);
  char buf[16] = "intacto";
  SetConPntr(buf, &bank);
  Move2Xms(&bank);
  EXPECT_STREQ(bank.cError, "No se Reservo Memoria XMS.");
  bank.lError = 0;
  Move2Con(&bank);
  EXPECT_EQ(+bank.lError, 1);
  EXPECT_STREQ(bank.cError, "No se Reservo Memoria XMS.");
  EXPECT_STREQ(buf, "intacto");
  FreeXms(&bank);
  EXPECT_STREQ(bank.cError, "No se Reservo Memoria XMS.");
}

// Of 100 KB the first block takes 64, leaving 36, so a second request for 64 is refused.
TEST_F(Xms, AllocationPreparesTheMoveAndRefusalsGiveTheDriverCode) {
  boot(100);
  InitXms(&bank);
  AllocXms(64, &bank);
  EXPECT_EQ(+bank.lError, 0);
  EXPECT_EQ(+bank.Reserved, 1);
  EXPECT_EQ(+bank.ThisXMSBlock.Len, 65536u);
  // In XMS a handle of 0 means conventional memory, so the block stands ready for a move outwards.
  EXPECT_EQ(+bank.ThisXMSBlock.SrcHandle, 0);
  EXPECT_NE(+bank.ThisXMSBlock.DstHandle, 0);
  EXPECT_EQ(+bank.ThisXMSBlock.DstDesp, 0u);

  XmsSupp second{};
  InitXms(&second);
  AllocXms(64, &second);
  EXPECT_EQ(+second.lError, 1);
  EXPECT_EQ(+second.Reserved, 0);
  EXPECT_STREQ(second.cError, "No hay suficente memoria libre.");
}

TEST_F(Xms, DataGoesOutAndComesBackAndTheStructureIsKept) {
  boot(16384);
  InitXms(&bank);
  AllocXms(64, &bank);
  std::vector<char> window(65536);
  // The bytes run 7, 38, 69 and so on. As 31 is odd, each run of 256 holds every byte value once.
  for (size_t i = 0; i < window.size(); ++i) window[i] = static_cast<char>(i * 31 + 7);
  std::vector<char> original = window;
  SetConPntr(window.data(), &bank);
  Move2Xms(&bank);
  EXPECT_EQ(+bank.lError, 0);
  // Wiped so that the match below can come only from the data brought back.
  std::fill(window.begin(), window.end(), 0);
  _XMSBlock before = bank.ThisXMSBlock;
  Move2Con(&bank);
  EXPECT_EQ(+bank.lError, 0);
  EXPECT_EQ(window, original);
  EXPECT_EQ(std::memcmp(&before, &bank.ThisXMSBlock, sizeof before), 0);

  // A failed move (odd length) also leaves the structure as it was.
  bank.ThisXMSBlock.Len = 3;
  // Taken again because Len has just been changed.
  before = bank.ThisXMSBlock;
  Move2Con(&bank);
  EXPECT_STREQ(bank.cError, "Tamaño para MOVE no válido ."_cp);
  EXPECT_EQ(std::memcmp(&before, &bank.ThisXMSBlock, sizeof before), 0);

  bank.lError = 0;
  FreeXms(&bank);
  EXPECT_EQ(+bank.lError, 0);
  FreeXms(&bank);  // the handle is gone now: the driver refuses it
  EXPECT_STREQ(bank.cError, "Handle no válido."_cp);
}

// The host's memory resident in this process, in KB.
long resident_kb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  // With pages of 4096 bytes, 500 pages make 2000 KB. A failed reading gives -1, which the
  // caller's check for a positive start rejects.
  return ok ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The program parks its lists in a block of megabytes and uses a little of it: the host spends
// memory only on what is written.
TEST_F(Xms, ALargeBlockCostsTheHostOnlyWhatIsWritten) {
  boot(16384);
  InitXms(&bank);
  const long before = resident_kb();
  ASSERT_GT(before, 0);
  AllocXms(16000, &bank);
  ASSERT_EQ(+bank.lError, 0);
  std::vector<char> window(4096, 'x');
  SetConPntr(window.data(), &bank);
  // The window has only 4096 bytes; a move of the whole block's length would read past its end.
  bank.ThisXMSBlock.Len = 4096;
  Move2Xms(&bank);
  ASSERT_EQ(+bank.lError, 0);
  EXPECT_LT(resident_kb() - before, 2048);
  FreeXms(&bank);
}

}  // namespace
