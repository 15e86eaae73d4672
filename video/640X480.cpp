// The planar transfer: Vuelca_Planos writes each row's four planes through the map mask, and
// VUELCA_PANTALLA_B runs it over 480 rows.
#include "video/640X480.h"

#include <cstdint>

#include "platform/bios/dos.h"

void Vuelca_Planos(const void* buffer, int filas) {
  const auto* origen = static_cast<const uint8_t*>(buffer);
  for (int fila = 0; fila < filas; ++fila) {
    const auto desplazamiento = static_cast<uint16_t>(80 * fila);
    for (int plano = 0; plano < 4; ++plano) {
      // Sequencer index 2, the map mask: only this plane takes the writes. A000h is resolved
      // again after it, as the card's window has moved.
      outport(0x3C4, static_cast<uint16_t>((0x11 << plano) << 8 | 0x02));
      auto* destino = static_cast<volatile uint8_t*>(MK_FP(0xA000, desplazamiento));
      for (int i = 0; i < 80; ++i) {
        // The card's latches are loaded by a read before each write, as the transfer did.
        (void)destino[i];
        destino[i] = *origen++;
      }
    }
  }
}

void VUELCA_PANTALLA_B(const void* buffer) { Vuelca_Planos(buffer, 480); }
