// Sample playback: InitSB chooses the device, Load_Snd reads the bank's directory, PlayWav and
// PlayLongWav play a clip from the timer routine Nuestra8 at the rate ProgFrec sets, and Sonido
// plays one of the 19 effects.
#include "sound/VOCPLAY.h"

#include <cstring>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosio.h"
#include "platform/dos/environ.h"
#include "platform/dos/rtl.h"
#include "sound/DAC.h"
#include "sound/SB.h"
#include "sound/SPEAKER.h"

CD_SND CD_Snd[kEfectos];
std::atomic<char> FinVoz{1};
std::atomic<char*> pMuestra{nullptr};
std::atomic<int32_t> Tamanyo{0};
char* pWav = nullptr;
int32_t T_Real = 0;
unsigned Divisor = 0;
unsigned Frec = 0;
interrupt_handler Antigua8 = nullptr;
void (*ByteAlDAC)(unsigned char) = nullptr;
char Wav_Mem = 0;
char Init = 0;
char SB_SPK = 0;
char Old_File[80] = "";
int32_t Old_Pos = -1;

namespace {

constexpr unsigned long kRelojPIT = 1193180;
constexpr int32_t kCabeceraClip = 32;
constexpr int32_t kBloque = 4096;

// Reads the clip's header: the rate (below 2000: por_defecto) between skipped bytes.
void Lee_Cabecera_Clip(dos::FILE* f, unsigned por_defecto) {
  unsigned char basura[24];
  unsigned char frec[2] = {0, 0};
  dos::fread(basura, 1, 24, f);
  dos::fread(frec, 1, 2, f);
  dos::fread(basura, 1, 6, f);
  Frec = static_cast<unsigned>(frec[0] | (frec[1] << 8));
  if (Frec < 2000) Frec = por_defecto;
}

// The samples of a clip cannot run past the file: a length or position beyond its end is cut
// to the data there is, so nothing is played from memory that was never read.
int32_t Muestras_En_Fichero(dos::FILE* f, int32_t pos, int64_t muestras) {
  long largo = filelength(dos::fileno(f));
  long quedan = largo - static_cast<long>(pos) - kCabeceraClip;
  if (pos < 0 || quedan < 1 || muestras < 1) return 0;
  return static_cast<int32_t>(muestras < quedan ? muestras : quedan);
}

// In a width where no length from the bank's directory wraps when the header is taken off: one
// below the header's 32 bytes (as any other than -1 that reads as negative) has no samples.
int64_t Largo_Clip(dos::FILE* f, int32_t len) {
  return static_cast<int64_t>(len == -1 ? filelength(dos::fileno(f)) : len) - kCabeceraClip;
}

// Opens the clip and stands at its start: its samples in *muestras (length -1: the whole
// file). nullptr, with the file closed and T_Real 0, when it cannot be opened or is empty.
dos::FILE* Abre_Clip(const char* nombre, int32_t pos, int32_t len, int32_t* muestras) {
  dos::FILE* f = dos::fopen(nombre, "rb");
  if (!f) return nullptr;
  *muestras = Muestras_En_Fichero(f, pos, Largo_Clip(f, len));
  if (*muestras < 1) {
    T_Real = 0;
    dos::fclose(f);
    return nullptr;
  }
  dos::fseek(f, pos, DOS_SEEK_SET);
  T_Real = *muestras;
  return f;
}

// Steps 2 and 3 of a playback: the device, the routine on interrupt 8, the timer at the
// clip's rate; playing from the last line on. False for an unknown device.
bool Arranca_Reproduccion() {
  FinVoz = 1;
  switch (SB_SPK) {
    case 0:
      InitSpeaker();
      ByteAlDAC = SpkSendByte;
      break;
    case 1: ByteAlDAC = SBSendByte; break;
    case 2:
      InitDAC();
      ByteAlDAC = LPT1DAC;
      break;
    default: return false;
  }
  Antigua8 = getvect(8);
  setvect(8, Nuestra8);
  ProgFrec(&Frec);
  FinVoz = 0;
  return true;
}

void Para_Reproduccion() {
  ProgTimer0(0);
  CloseSpeaker();
  setvect(8, Antigua8);
}

void Descarta_Teclas() {
  while (kbhit()) getch();
}

}  // namespace

void VOCPLAY_init() {
  std::memset(CD_Snd, 0, sizeof CD_Snd);
  FinVoz = 1;
  pMuestra = nullptr;
  Tamanyo = 0;
  pWav = nullptr;
  T_Real = 0;
  Divisor = 0;
  Frec = 0;
  Antigua8 = nullptr;
  ByteAlDAC = nullptr;
  Wav_Mem = 0;
  Init = 0;
  SB_SPK = 0;
  Old_File[0] = 0;
  Old_Pos = -1;
}

int InitSB() {
  if (!Init) {
    dos::atexit(DeInitSB);
    Init = 1;
  }
  // Left open to us: the DAC on the parallel port is chosen by the DOS environment
  // (SONIDO=DAC, which --sound-card lpt sets), as DOS sound programs are told of
  // their card; otherwise a Sound Blaster, or the speaker.
  const char* eleccion = dos::getenv("SONIDO");
  if (eleccion && stricmp(eleccion, "DAC") == 0) {
    SB_SPK = 2;
    return SB_SPK;
  }
  SB_SPK = SBDetect() != -1 ? 1 : 0;
  return SB_SPK;
}

void DeInitSB() {
  if (Wav_Mem) {
    farfree(pWav);
    pWav = nullptr;
    Wav_Mem = 0;
  }
}

int Load_Snd() {
  dos::FILE* f = dos::fopen("ZUMBEL.SND", "rb");
  if (!f) return 0;
  Cabecera cabecera;
  dos::fread(&cabecera, sizeof cabecera, 1, f);
  dos::fread(CD_Snd, sizeof(CD_SND), kEfectos, f);
  dos::fclose(f);
  return 1;
}

void ProgTimer0(unsigned divisor) {
  disable();
  outportb(0x43, 0x36);  // channel 0, low then high byte, mode 3, binary
  outportb(0x40, static_cast<uint8_t>(divisor & 0xFF));
  outportb(0x40, static_cast<uint8_t>((divisor >> 8) & 0xFF));
  enable();
}

void ProgFrec(unsigned* frecuencia) {
  if (*frecuencia == 0) return;  // no rate to divide by: the timer is left as it is
  Divisor = static_cast<unsigned>(kRelojPIT / *frecuencia);
  if (Divisor == 0) Divisor = 1;
  *frecuencia = static_cast<unsigned>(kRelojPIT / Divisor);
  ProgTimer0(Divisor);
}

void Nuestra8() {
  if (FinVoz == 0) {
    char* p = pMuestra.load();
    ByteAlDAC(static_cast<unsigned char>(*p));
    pMuestra = p + 1;
    if (--Tamanyo <= 1) FinVoz = 1;
  }
  outportb(0x20, 0x20);
}

int Condicion_S00() {
  REGS r{};
  r.x.ax = 3;
  int86(0x33, &r, &r);
  if (peek(0x40, 0x1A) != peek(0x40, 0x1C)) return 1;
  return (r.x.bx & 1) ? 1 : 0;
}

int CargaWav(const char* nombre, int32_t pos, int32_t len) {
  if (Wav_Mem) {
    farfree(pWav);
    pWav = nullptr;
    Wav_Mem = 0;
  }
  int32_t muestras = 0;
  dos::FILE* f = Abre_Clip(nombre, pos, len, &muestras);
  if (!f) return 2;
  pWav = static_cast<char*>(farmalloc(static_cast<unsigned long>(muestras) + kCabeceraClip));
  if (!pWav) {
    dos::fclose(f);
    return 3;
  }
  Wav_Mem = 1;
  Lee_Cabecera_Clip(f, 11025);
  T_Real = static_cast<int32_t>(dos::fread(pWav, 1, static_cast<size_t>(muestras), f));
  Tamanyo = T_Real;
  pMuestra = pWav;
  dos::fclose(f);
  return T_Real > 0 ? 1 : 2;
}

int PlayWav(const char* fichero, int32_t pos, int32_t len) {
  bool reusar = Wav_Mem && (len == -1 ? stricmp(fichero, Old_File) == 0 : pos == Old_Pos);
  if (reusar) {
    pMuestra = pWav;
    Tamanyo = T_Real;
  } else {
    if (CargaWav(fichero, pos, len) != 1) {
      Old_File[0] = 0;
      return -1;
    }
    if (len == -1) {
      std::strncpy(Old_File, fichero, sizeof Old_File - 1);
      Old_File[sizeof Old_File - 1] = 0;
    } else {
      Old_Pos = pos;
    }
  }
  if (!Arranca_Reproduccion()) return -1;
  while (FinVoz == 0 && !Condicion_S00()) {
  }
  Para_Reproduccion();
  return 0;
}

int PlayLongWav(const char* fichero, int32_t pos, int32_t len) {
  DeInitSB();
  int32_t muestras = 0;
  dos::FILE* f = Abre_Clip(fichero, pos, len, &muestras);
  if (!f) return 2;
  int32_t n = muestras / kBloque;
  int32_t r = muestras - kBloque * n;
  pWav = static_cast<char*>(farmalloc(2 * kBloque));
  if (!pWav) {
    dos::fclose(f);
    return 3;
  }
  Wav_Mem = 1;
  pMuestra = pWav;
  Lee_Cabecera_Clip(f, 8050);
  if (n > 0) {
    dos::fread(pWav, 1, kBloque, f);
    Tamanyo = kBloque;
  } else {
    dos::fread(pWav, 1, static_cast<size_t>(r), f);
    Tamanyo = r;
  }
  if (!Arranca_Reproduccion()) {
    dos::fclose(f);
    DeInitSB();
    return -1;
  }
  bool primera = true;  // the half playing now
  bool parar = false;
  while (n > 0) {
    --n;
    char* llenar = primera ? pWav + kBloque : pWav;
    if (n > 0)
      dos::fread(llenar, 1, kBloque, f);
    else if (r > 0)
      dos::fread(llenar, 1, static_cast<size_t>(r), f);
    while (FinVoz == 0) {
      if (Condicion_S00()) {
        parar = true;
        break;
      }
    }
    if (parar) {
      FinVoz = 1;
      break;
    }
    if (n > 0 || r > 0) {
      // From the first half on into the second where the routine stopped; the second half
      // starts the buffer again.
      if (!primera) pMuestra = pWav;
      primera = !primera;
      Tamanyo = n > 0 ? kBloque : r;
      FinVoz = 0;
    }
  }
  if (!parar) {
    while (FinVoz == 0 && !Condicion_S00()) {
    }
  }
  Para_Reproduccion();
  dos::fclose(f);
  DeInitSB();
  return 0;
}

void Sonido(char n) {
  if (CD_CFG1.With_Out_Sound || Sonido_Anulado) return;
  if (n < 0 || n >= kEfectos) return;
  Descarta_Teclas();
  const CD_SND& e = CD_Snd[static_cast<int>(n)];
  int32_t pos = static_cast<int32_t>(e.Pos);
  int32_t len = static_cast<int32_t>(e.Len);
  if (PlayWav("ZUMBEL.SND", pos, len) == -1) PlayLongWav("ZUMBEL.SND", pos, len);
  Descarta_Teclas();
}
