// A catalog file (DATOS\CD_D01.dat) through the catalog browser: opened as the list opens it,
// every record read down the list and one past its end, the detail panel of the first page's
// programs with their comments scrolled through, the list moved on and back, and printed.
#include <cstring>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "app/CD_EDIT.h"
#include "fuzz/harness.h"

namespace {

// Termina_Campos's promise: no text field of a record read from a file runs into the next.
template <size_t N>
void terminated(const char (&field)[N]) {
  if (!std::memchr(field, 0, N)) __builtin_trap();
}

void check_record(const CD_FILE& r) {
  terminated(r.Nombre);
  for (const auto& linea : r.Comentario) terminated(linea);
  terminated(r.N_Img);
  terminated(r.Dir_P);
  terminated(r.N_Install);
  terminated(r.N_Exe);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("DATOS/CD_D01.DAT", data, size);
  fuzz::run([size] {
    fuzz::graphics_on();
    Items_for = 1;
    Item_select = 1;
    Inicializa_Apertura();
    if (!Fichero_Abierto) return;
    check_record(CD_in1);

    // Down the whole list and one past its end; the header's count is the file's word, so the
    // walk also stops a record past what the file holds.
    const long en_fichero = (static_cast<long>(size) - kCabeceraSize) / kRecordSize;
    const long ultimo = static_cast<long>(CD_cabecera.Records) + 2;
    CurrRowCD_in = 1;
    for (long top = 1; top <= ultimo && top <= en_fichero + 1; ++top) {
      CurrTopLineCD_in = static_cast<uint16_t>(top);
      GetLineCD_in();
      check_record(CD_in1);
    }

    // The detail panel of each program on the first page, then the last one's comment scrolled
    // from the top, to the last page of its lines and on into the report.
    CurrTopLineCD_in = 1;
    const long filas = en_fichero < 10 ? en_fichero : 10;
    for (int fila = 1; fila <= filas; ++fila) {
      CurrRowCD_in = static_cast<uint8_t>(fila);
      GetLineCD_in();
      check_record(CD_in1);
      std::memcpy(&CD_in2, &CD_in1, sizeof CD_in2);
      Muestra_Comentario(1);
    }
    for (int desde : {0, 10, 11, 15}) {
      CurrRowCD_in2 = static_cast<uint8_t>(desde);
      Muestra_Comentario(2);
    }
    CurrRowCD_in = 1;
    PrintWholeScreenCD_in();
    Mueve_Abajo_CD_in();
    Mueve_Abajo_CD_in();
    Mueve_Arriba_CD_in();
    Imprime_Lista(0);
    Cierra_Ficha_CD_in();
  });
  return 0;
}
