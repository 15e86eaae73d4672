// The background loader: Inicializa_Dibujo picks and checks the PCX file (a random zumbel0N.PCX,
// a numbered one or a named one), and dibujo_640_x_480_256_c decodes it bank by bank.
#include "video/CD_PCX.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/bgi/graphics.h"
#include "platform/bios/dos.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "video/SUPERVGA.h"

int ancho;
int alto;
char bits_pixel;
unsigned char* dir_vga;

static const long kPixelesPantalla = 640L * 480L;

void CD_PCX_init() {
  ancho = 0;
  alto = 0;
  bits_pixel = 0;
  dir_vga = nullptr;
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
  if (handle == nullptr)
    Error_Dibujo("No se encontró el archivo especificado: Imagen Background"_cp);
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

// The decoder's place in the frame buffer: the write position in the window, the bank, and how
// many bytes the window still takes before its 16-bit offset wraps past FFFFh or the screen ends
// (bank 4 holds the last 45,056 bytes on screen; bytes past them are dropped).
struct Ventana {
  unsigned char* dir;
  int banco;
  long quedan;
};

static const long kUltimoBanco = kPixelesPantalla / 0x10000L;
static const long kBytesUltimoBanco = kPixelesPantalla % 0x10000L;

static long Bytes_Del_Banco(int banco) {
  return banco < kUltimoBanco ? 0x10000L : kBytesUltimoBanco;
}

// The window is full: at a wrap of the offset, the next bank is selected and the position goes
// back to the start of the window; at the end of the screen nothing more is taken.
static void Fin_Ventana(Ventana& v) {
  if (v.banco >= kUltimoBanco) return;
  CHANGE_BANK(++v.banco);
  v.dir = static_cast<unsigned char*>(MK_FP(0xA000, 0));
  v.quedan = Bytes_Del_Banco(v.banco);
}

static inline void Pon_Pixeles(Ventana& v, unsigned char color, long cuenta) {
  while (cuenta > 0 && v.quedan > 0) {
    long n = cuenta < v.quedan ? cuenta : v.quedan;
    std::memset(v.dir, color, static_cast<size_t>(n));
    v.dir += n;
    cuenta -= n;
    v.quedan -= n;
    if (v.quedan == 0) Fin_Ventana(v);
  }
}

// Bytes of the file through a block buffer: one call into the file layer per block instead of
// one per byte, which costs more than the decoding itself.
static const size_t kBloque = 4096;

struct Lector {
  dos::FILE* f;
  unsigned char* bloque;
  size_t pos, fin;
};

static inline int Lee_Byte(Lector& l) {
  if (l.pos == l.fin) {
    l.fin = dos::fread(l.bloque, 1, kBloque, l.f);
    l.pos = 0;
    if (l.fin == 0) return -1;
  }
  return l.bloque[l.pos++];
}

// A stretch of the file decoded while the block holds kHolgura more bytes and the window 64
// more, every byte stored once or more but only inside its own run, with the run's value:
// a single pixel or a run of up to 3 in three byte stores (first, middle, last), 4 to 15 in
// four 4-byte stores and 16 to 63 in four 16-byte stores, the inner ones moved to stay inside
// (the stores overlap where the run is shorter than they span). A single pixel is a run of one,
// and the choice between the two takes masks, not a jump that a picture's mix of runs and
// pixels would make the processor guess wrong; the next byte is read before this one is tested.
static const size_t kHolgura = 3;

static inline void Pon_Racha_Larga(unsigned char* d, unsigned valor, unsigned n) {
  const uint64_t ocho = 0x0101010101010101ull * valor;
  if (n < 16) {
    const unsigned b = n < 8 ? n - 4 : 4, c = n < 8 ? 0 : n - 8;
    std::memcpy(d, &ocho, 4);
    std::memcpy(d + b, &ocho, 4);
    std::memcpy(d + c, &ocho, 4);
    std::memcpy(d + n - 4, &ocho, 4);
  } else {
    unsigned char v[16];
    std::memcpy(v, &ocho, 8);
    std::memcpy(v + 8, &ocho, 8);
    const unsigned b = n < 32 ? n - 16 : 16, c = n < 32 ? 0 : n - 32;
    std::memcpy(d, v, 16);
    std::memcpy(d + b, v, 16);
    std::memcpy(d + c, v, 16);
    std::memcpy(d + n - 16, v, 16);
  }
}

static void Tramo_Ancho(Lector& l, Ventana& v, int& resto) {
  const unsigned char* p = l.bloque + l.pos;
  const unsigned char* const tope = l.bloque + l.fin - kHolgura;
  unsigned char* dir = v.dir;
  unsigned char* const fin = v.dir + v.quedan - 64;
  int r = resto;
  unsigned b = p[0];
  while (r > 0 && p <= tope && dir <= fin) {
    const unsigned siguiente = p[1], despues = p[2];
    const unsigned racha = (0xC0u - b) >> 31;  // b > C0h
    const unsigned todo = 0u - racha;
    const unsigned valor = b ^ ((b ^ siguiente) & todo);
    const unsigned cuenta = 1 + (((b & 0x3F) - 1) & todo);
    if (cuenta < 4) {
      const auto c = static_cast<unsigned char>(valor);
      dir[0] = c;
      dir[cuenta >> 1] = c;
      dir[cuenta - 1] = c;
    } else {
      Pon_Racha_Larga(dir, valor, cuenta);
    }
    dir += cuenta;
    r -= static_cast<int>(cuenta);
    p += 1 + racha;
    b = siguiente ^ ((siguiente ^ despues) & todo);
  }
  l.pos = static_cast<size_t>(p - l.bloque);
  v.quedan -= dir - v.dir;
  v.dir = dir;
  resto = r;
  if (v.quedan == 0) Fin_Ventana(v);
}

void dibujo_640_x_480_256_c(dos::FILE* handle) {
  int b, valor, i, fila, resto = 0;
  Ventana v{nullptr, 0, Bytes_Del_Banco(0)};
  unsigned char bloque[kBloque];
  Lector l{handle, bloque, 0, 0};

  dos::fseek(handle, 128, DOS_SEEK_SET);
  CHANGE_BANK(v.banco);
  v.dir = static_cast<unsigned char*>(MK_FP(0xA000, 0));

  // The row counters live in registers while decoding; ancho and alto get their final values.
  for (fila = 480; fila > 0; fila--) {
    resto = 640;
    while (resto > 0) {
      if (l.fin - l.pos >= kHolgura && v.quedan >= 64) {
        Tramo_Ancho(l, v, resto);
        continue;
      }
      if (l.pos == l.fin) {
        l.fin = dos::fread(l.bloque, 1, kBloque, l.f);
        l.pos = 0;
        if (l.fin == 0) break;  // the file ends early: the rest of the screen stays as it was
      }
      b = l.bloque[l.pos];
      if (b > 0xC0) {
        l.pos++;
        valor = Lee_Byte(l);
        if (valor < 0) break;
        Pon_Pixeles(v, static_cast<unsigned char>(valor), b & 0x3F);
        resto -= b & 0x3F;
        continue;
      }
      // A stretch of single pixels, as far as the block, the row and the window go: copied in
      // one loop instead of a call per byte.
      const unsigned char* origen = l.bloque + l.pos;
      long tope = std::min<long>(resto, static_cast<long>(l.fin - l.pos));
      if (v.quedan > 0) tope = std::min(tope, v.quedan);
      long n = 0;
      if (v.quedan > 0) {
        while (n < tope && origen[n] <= 0xC0) {
          v.dir[n] = origen[n];
          ++n;
        }
        v.dir += n;
        v.quedan -= n;
        if (v.quedan == 0) Fin_Ventana(v);
      } else {
        while (n < tope && origen[n] <= 0xC0) ++n;  // past the screen: read, not stored
      }
      l.pos += static_cast<size_t>(n);
      resto -= static_cast<int>(n);
    }
    if (resto > 0) break;
  }
  ancho = resto;
  alto = fila;
  dir_vga = v.dir;

  Lee_Byte(l);  // the palette marker, whatever it holds
  for (i = 0; i < 768; i++) {
    b = Lee_Byte(l);
    if (b < 0) b = 0;  // a palette cut short is black
    if (i < 720)
      dac[i] = static_cast<char>(b >> 2);
    else
      newdac[i] = static_cast<char>(b >> 2);
  }
  dos::fclose(handle);
}
