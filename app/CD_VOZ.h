// Speech for blind users: what the screen shows, sent as text to the speech synthesiser on
// COM1 (INT 14h). Each text cuts what is being spoken, so a new screen or a new row is heard at
// once and nothing stale waits behind it. Without a synthesiser on the line nothing is sent.
// No globals: there is nothing to set back at load.
#pragma once

// A text to speak, put together from the pieces a screen shows: the blanks that lay the
// pieces out are dropped, one blank goes between words.
struct Frase {
  char Texto[1200];
  int Largo;
};

void Frase_Nueva(Frase* f);
void Frase_Anade(Frase* f, const char* Pieza);

// 1 when a synthesiser is on COM1 and ready (DSR and CTS).
int Voz_Presente();

// Stops what is being spoken and says f (or Texto); an empty text only stops it.
void Habla(const Frase* f);
void Habla(const char* Texto);
