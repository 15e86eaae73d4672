// Speech on COM1 through INT 14h: Frase_Nueva and Frase_Anade put a text together word by word,
// Voz_Presente asks the line for a synthesiser, and Habla cuts what it says and sends the text.
#include "app/CD_VOZ.h"

#include "platform/bios/dos.h"

namespace {

constexpr int kCOM1 = 0;
constexpr unsigned char kCAN = 0x18;  // the synthesiser falls silent and empties its buffer
constexpr unsigned char kCR = 0x0D;   // it speaks the line

void Envia(unsigned char c) {
  REGS r{};
  r.h.ah = 0x01;
  r.h.al = c;
  r.x.dx = kCOM1;
  int86(0x14, &r, &r);
}

}  // namespace

void Frase_Nueva(Frase* f) {
  f->Largo = 0;
  f->Texto[0] = 0;
}

void Frase_Anade(Frase* f, const char* Pieza) {
  const int Limite = static_cast<int>(sizeof f->Texto) - 1;
  for (const char* p = Pieza; *p && f->Largo < Limite; ++p) {
    if (*p == ' ' || *p == '\t') continue;
    // A word: one blank before it unless it starts the text or follows a letter of it.
    if (f->Largo > 0 && (p == Pieza || p[-1] == ' ' || p[-1] == '\t')) {
      f->Texto[f->Largo++] = ' ';
      if (f->Largo >= Limite) break;
    }
    f->Texto[f->Largo++] = *p;
  }
  f->Texto[f->Largo] = 0;
}

int Voz_Presente() {
  REGS r{};
  r.h.ah = 0x03;
  r.x.dx = kCOM1;
  int86(0x14, &r, &r);
  return (r.h.al & 0x30) == 0x30 ? 1 : 0;
}

void Habla(const Frase* f) { Habla(f->Texto); }

void Habla(const char* Texto) {
  if (!Voz_Presente()) return;
  Envia(kCAN);
  Frase f;
  Frase_Nueva(&f);
  Frase_Anade(&f, Texto);
  if (f.Largo == 0) return;
  for (int i = 0; i < f.Largo; ++i) Envia(static_cast<unsigned char>(f.Texto[i]));
  Envia(kCR);
}
