#include "video/CD_PCX.h"

#include <cstring>

#include "platform/cp850.h"
#include "platform/dos.h"
#include "platform/dosio.h"
#include "platform/graphics.h"
#include "platform/rtl.h"
#include "video/SUPERVGA.h"

int ancho;
int alto;
char bits_pixel;
unsigned char* dir_vga;

// The decoder's place in the frame buffer: bank, 16-bit offset in the window, and how many
// bytes have been written (those past the screen's last are dropped).
static int banco;
static unsigned short desplazamiento;
static long escritos;

static const long kPixelesPantalla = 640L * 480L;

void CD_PCX_init() {
  ancho = 0;
  alto = 0;
  bits_pixel = 0;
  dir_vga = nullptr;
  banco = 0;
  desplazamiento = 0;
  escritos = 0;
}

[[noreturn]] static void Error_Dibujo(const char* mensaje) {
  restorecrtmode();
  dos::printf("%s", mensaje);
  dos::exit(1);
}

void Inicializa_Dibujo(int L_Imagen, const char* N_Imagen2) {
  char nombre[80] = "zumbel0";
  dos::FILE* handle;
  int Xmin, Ymin, Xmax, Ymax;

  randomize();
  if (L_Imagen == -1) {
    nombre[7] = static_cast<char>('0' + random(9));
    std::strcpy(nombre + 8, ".PCX");
  } else if (L_Imagen == -2) {
    // A name that does not fit the buffer cannot be the name of a file here.
    if (std::strlen(N_Imagen2) > sizeof nombre - 1)
      Error_Dibujo("No se encontró el archivo especificado: Imagen Background"_cp);
    std::strcpy(nombre, N_Imagen2);
  } else {
    nombre[7] = static_cast<char>('0' + L_Imagen);
    std::strcpy(nombre + 8, ".PCX");
  }

  handle = dos::fopen(nombre, "rb");
  if (handle == nullptr) Error_Dibujo("No se encontró el archivo especificado: Imagen Background"_cp);
  if (dos::fgetc(handle) != 0x0A) Error_Dibujo("El archivo especificado no es un fichero PCX");
  dos::getw(handle);
  bits_pixel = static_cast<char>(dos::fgetc(handle));
  Xmin = dos::getw(handle);
  Ymin = dos::getw(handle);
  Xmax = dos::getw(handle);
  Ymax = dos::getw(handle);
  // Sizes in 16-bit arithmetic, as the header's words are.
  ancho = static_cast<short>(Xmax - Xmin + 1);
  alto = static_cast<short>(Ymax - Ymin + 1);
  if (ancho != 640 || alto != 480 || bits_pixel != 8)
    Error_Dibujo("El fichero especificado no es un dibujo de 640 x 480 en 256 colores");
  dibujo_640_x_480_256_c(handle);
}

// One byte at the write position, then on to the next; when the offset wraps past the end of
// the window, the next bank is selected.
static inline void Pon_Pixel(unsigned char color) {
  if (escritos >= kPixelesPantalla) return;
  *dir_vga++ = color;
  ++escritos;
  if (++desplazamiento == 0) {
    CHANGE_BANK(++banco);
    dir_vga = static_cast<unsigned char*>(MK_FP(0xA000, 0));
  }
}

void dibujo_640_x_480_256_c(dos::FILE* handle) {
  int b, cuenta, valor, i;
  unsigned char paleta[768];

  dos::fseek(handle, 128, DOS_SEEK_SET);
  banco = 0;
  desplazamiento = 0;
  escritos = 0;
  CHANGE_BANK(banco);
  dir_vga = static_cast<unsigned char*>(MK_FP(0xA000, 0));

  for (alto = 480; alto > 0; alto--) {
    ancho = 640;
    while (ancho > 0) {
      b = dos::fgetc(handle);
      if (b < 0) break;  // the file ends early: the rest of the screen stays as it was
      if (b > 0xC0) {
        cuenta = b & 0x3F;
        valor = dos::fgetc(handle);
        if (valor < 0) break;
        for (i = 0; i < cuenta; i++) Pon_Pixel(static_cast<unsigned char>(valor));
        ancho -= cuenta;
      } else {
        Pon_Pixel(static_cast<unsigned char>(b));
        ancho--;
      }
    }
    if (ancho > 0) break;
  }

  dos::fgetc(handle);  // the palette marker, whatever it holds
  std::memset(paleta, 0, sizeof paleta);
  dos::fread(paleta, 1, sizeof paleta, handle);
  for (i = 0; i < 720; i++) dac[i] = static_cast<char>(paleta[i] >> 2);
  for (i = 720; i < 768; i++) newdac[i] = static_cast<char>(paleta[i] >> 2);
  dos::fclose(handle);
}
