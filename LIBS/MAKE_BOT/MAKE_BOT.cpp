// The button set and the drawing of buttons: at rest, pressed, marked.
#include "LIBS/MAKE_BOT/MAKE_BOT.h"

#include <array>

#include "platform/bgi/graphics.h"
#include "platform/devices/offer.h"
#include "platform/dos/alloc.h"

// Draws bevelled buttons and owns the one set they come from. The buttons of all sequences lie end
// to end in one array, and P_Sec turns a sequence number into its first index. Imprime_Secuencia
// paints a sequence and then offers it to the platform. A press runs in a fixed order over shared
// state: Push is set, Imprime_Boton_i keeps the face in arrow, Deprime_Image puts it back and
// frees it, and Imprime_Boton restores the bevel.
Make_Boton* Botones = nullptr;
int16_t* n_Botones_Secuencia = nullptr;
int16_t Secuencias = 0;
uint8_t memoria_asignada = 0;
Make_Boton Bot_Static;

// MAKE_BOT_init repeats these five values, so a change must be made in both places.
uint8_t NEGRO = 240;
uint8_t BLANCO = 255;
uint8_t GRIS_CLARO = 253;
uint8_t AZUL = 250;
uint8_t UNKNOW = 249;

uint8_t True_Push = 0;
uint8_t Push = 0;
void* arrow = nullptr;

void MAKE_BOT_raton_init();
void MAKE_BOT_sec_init();

void MAKE_BOT_init() {
  // Must run before the resets below: it frees only while memoria_asignada is still 1, and
  // clearing the pointers first would lose the blocks.
  Libera_Memoria();
  Botones = nullptr;
  n_Botones_Secuencia = nullptr;
  Secuencias = 0;
  memoria_asignada = 0;
  Bot_Static = Make_Boton{};
  NEGRO = 240;
  BLANCO = 255;
  GRIS_CLARO = 253;
  AZUL = 250;
  UNKNOW = 249;
  True_Push = 0;
  Push = 0;
  farfree(arrow);
  arrow = nullptr;
  MAKE_BOT_raton_init();
  MAKE_BOT_sec_init();
}

// Adds up the sizes of the first numero sequences. With sizes 24 and 10, P_Sec(0) is 0 and
// P_Sec(1) is 24. Nothing is checked here, so callers test the set and the range first.
int P_Sec(int numero) {
  int indice = 0;
  for (int s = 0; s < numero; ++s) indice += n_Botones_Secuencia[s];
  return indice;
}

void Libera_Memoria() {
  if (memoria_asignada != 1) return;
  if (n_Botones_Secuencia) farfree(n_Botones_Secuencia);
  if (Botones) farfree(Botones);
  n_Botones_Secuencia = nullptr;
  Botones = nullptr;
  memoria_asignada = 0;
  // Runs after the flag is cleared, so the platform stops offering buttons whose records are gone.
  Ofrece_Secuencia(0);
}

void Ofrece_Secuencia(int Sec_num) {
  // Secuencias counts from 0 while Sec_num counts from 1, hence the upper limit of Secuencias + 1.
  if (!memoria_asignada || !Botones || !n_Botones_Secuencia || Sec_num < 1 ||
      Sec_num > Secuencias + 1) {
    pc::offer_none();
    return;
  }
  pc::OfferedButton o[pc::kOfferMax];
  const int primero = P_Sec(Sec_num - 1);
  // The local array holds kOfferMax entries; buttons beyond that are still drawn but not offered.
  const int n = n_Botones_Secuencia[Sec_num - 1] < pc::kOfferMax ? n_Botones_Secuencia[Sec_num - 1]
                                                                 : pc::kOfferMax;
  for (int i = 0; i < n; ++i) {
    const Make_Boton& b = Botones[primero + i];
    // A circular button by the square around it.
    if (b.Down < 0)
      o[i] = {static_cast<int16_t>(b.Left - b.Right),
              static_cast<int16_t>(b.Up - b.Right),
              static_cast<int16_t>(b.Left + b.Right),
              static_cast<int16_t>(b.Up + b.Right),
              b.Isc,
              b.Sc};
    else
      o[i] = {b.Left, b.Up, b.Right, b.Down, b.Isc, b.Sc};
  }
  pc::offer_buttons(o, n);
}

namespace {

// The four bevel polygons of a rectangle, seven points each, the last repeating the first.
enum Poligono { TR, TL, BL, BR };

// Each shape is a band Ab pixels wide along two adjoining edges, cut diagonally at its ends. TR
// and BL, or TL and BR, therefore close the whole ring without covering the face.
void Dibuja_Poligono(Poligono p, const Make_Boton& b, int color) {
  const int L = b.Left, U = b.Up, R = b.Right, D = b.Down, a = b.Ab;
  std::array<int, 14> pts{};
  switch (p) {
    case TR: pts = {L, U, R, U, R, D, R - a, D - a, R - a, U + a, L + a, U + a, L, U}; break;
    case TL: pts = {L, U, R, U, R - a, U + a, L + a, U + a, L + a, D - a, L, D, L, U}; break;
    case BL:
      pts = {L + a, U + a, L + a, D - a, R - a, D - a, R, D, L, D, L, U, L + a, U + a};
      break;
    case BR: pts = {R, U, R, D, L, D, L + a, D - a, R - a, D - a, R - a, U + a, R, U}; break;
  }
  setcolor(color);
  setfillstyle(SOLID_FILL, color);
  setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
  fillpoly(7, pts.data());
}

// Sets no line style of its own: it relies on the one left by the bevel drawn just before.
void Contorno_Negro(const Make_Boton& b) {
  if (b.Ab < 2) return;
  setcolor(NEGRO);
  setfillstyle(EMPTY_FILL, b.Cdf);
  if (b.Down < 0)
    circle(b.Left, b.Up, b.Right);
  else
    rectangle(b.Left, b.Up, b.Right, b.Down);
}

// The bevel ring of a circular button: the lit half from st to en, the shaded half from en
// on through 0 degrees to st, each Ab pixels deep.
void Anillo(const Make_Boton& b) {
  // BGI angles run counter-clockwise from three o'clock, so 60 to 240 lights the upper left; a Pb
  // above 0 turns the split 60 degrees further.
  int st = 60, en = 240;
  if (b.Pb > 0) {
    st = 120;
    en = 300;
  }
  setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
  setcolor(b.Cb1);
  setfillstyle(SOLID_FILL, b.Cb1);
  // Each pass goes one pixel inwards and one degree on: radius 20 with Ab 3 gives radii 20, 19 and
  // 18, starting at 60, 61 and 62 degrees.
  for (int i = 0; i < b.Ab; ++i) arc(b.Left, b.Up, st + i, en + i, b.Right - i);
  setcolor(b.Cb2);
  setfillstyle(SOLID_FILL, b.Cb2);
  for (int i = 0; i < b.Ab; ++i) arc(b.Left, b.Up, en + i, st + i, b.Right - i);
}

// The face rectangle, inside the bevel.
struct Cara {
  int left, top, right, bottom;
};
// For rectangular buttons only. Left 10, Right 50 and Ab 2 give a face from 13 to 47, one pixel
// clear of the bevel's inner edge.
Cara Cara_de(const Make_Boton& b) {
  return {b.Left + b.Ab + 1, b.Up + b.Ab + 1, b.Right - b.Ab - 1, b.Down - b.Ab - 1};
}

// Both numbers count from 1; null means no set or a number out of range. With sizes 24 and 10,
// button 4 of sequence 2 is entry 27. The pointer is valid only until the set is released.
const Make_Boton* Boton_de(int Sec_num, int Boton) {
  if (!memoria_asignada || !Botones || !n_Botones_Secuencia) return nullptr;
  if (Sec_num < 1 || Sec_num > Secuencias + 1) return nullptr;
  if (Boton < 1 || Boton > n_Botones_Secuencia[Sec_num - 1]) return nullptr;
  return &Botones[P_Sec(Sec_num - 1) + Boton - 1];
}

}  // namespace

// With D_Bord 0 only the bevel and outline are redrawn, so text or pictures on the face survive.
void Imprime_Boton(int D_Bord, Make_Boton Bot_Imp) {
  if (Bot_Imp.Down >= 0) {
    if (Bot_Imp.Pb == 2) {
      Dibuja_Poligono(TR, Bot_Imp, Bot_Imp.Cb1);
      Dibuja_Poligono(BL, Bot_Imp, Bot_Imp.Cb2);
    } else {
      Dibuja_Poligono(TL, Bot_Imp, Bot_Imp.Cb1);
      Dibuja_Poligono(BR, Bot_Imp, Bot_Imp.Cb2);
    }
    if (D_Bord != 0) {
      Cara c = Cara_de(Bot_Imp);
      setcolor(Bot_Imp.Cdf);
      setfillstyle(SOLID_FILL, Bot_Imp.Cdf);
      bar(c.left, c.top, c.right, c.bottom);
    }
    // Comes last because the bevel polygons run along the same outer edge and would paint over the
    // outline.
    Contorno_Negro(Bot_Imp);
    return;
  }
  Anillo(Bot_Imp);
  if (D_Bord != 0) {
    setcolor(Bot_Imp.Cdf);
    setfillstyle(SOLID_FILL, Bot_Imp.Cdf);
    pieslice(Bot_Imp.Left, Bot_Imp.Up, 0, 360, Bot_Imp.Right - Bot_Imp.Ab);
  }
  Contorno_Negro(Bot_Imp);
}

void Imprime_Boton_i(Make_Boton Bot_Imp) {
  if (Bot_Imp.Down < 0) {
    Anillo(Bot_Imp);
    Contorno_Negro(Bot_Imp);
    return;
  }
  const bool estilo2 = Bot_Imp.Pb == 2;
  Dibuja_Poligono(estilo2 ? TR : TL, Bot_Imp, Bot_Imp.Cb2);
  Cara c = Cara_de(Bot_Imp);
  uint32_t size = QX_imagesize(static_cast<int16_t>(c.left), static_cast<int16_t>(c.top),
                               static_cast<int16_t>(c.right), static_cast<int16_t>(c.bottom));
  if (True_Push == 1) {
    // Only one face is ever held: a press left without its release gives its image up.
    farfree(arrow);
    // If memory runs out, Push falls to 0: the press is then shown by the bevel alone, and the
    // caller skips Deprime_Image.
    arrow = farmalloc(size);
    if (!arrow)
      Push = 0;
    else
      getimage(c.left, c.top, c.right, c.bottom, arrow);
  }
  if (Push == 1 && True_Push == 1) {
    const int a2 = 2 * Bot_Imp.Ab;
    // The face normally starts at Ab + 1 from the corner. With Ab 3 it moves from 4 to 6, down and
    // right, or down and left to 1 for style 2, covering part of the far bevel.
    putimage(estilo2 ? Bot_Imp.Left + 1 : Bot_Imp.Left + a2, Bot_Imp.Up + a2, arrow, COPY_PUT);
  } else {
    Dibuja_Poligono(estilo2 ? BL : BR, Bot_Imp, Bot_Imp.Cb1);
  }
  Contorno_Negro(Bot_Imp);
}

// Needs the same button that was pressed, as arrow records no position. The bevel the moved face
// covered is left to the Imprime_Boton call that follows.
void Deprime_Image(Make_Boton Bot_Imp) {
  if (!arrow) return;
  putimage(Bot_Imp.Left + Bot_Imp.Ab + 1, Bot_Imp.Up + Bot_Imp.Ab + 1, arrow, COPY_PUT);
  farfree(arrow);
  arrow = nullptr;
}

void Imprime_Secuencia(int Sec_num) {
  if (!memoria_asignada || Sec_num < 1 || Sec_num > Secuencias + 1) return;
  const int primero = P_Sec(Sec_num - 1);
  // Faces are filled here, so anything shown on them has to be drawn afterwards.
  for (int i = 0; i < n_Botones_Secuencia[Sec_num - 1]; ++i) Imprime_Boton(1, Botones[primero + i]);
  Ofrece_Secuencia(Sec_num);
}

// A negative Color brings back the button's own bevel; any other paints the whole ring in that
// colour, leaving the face alone.
void Imprime_Bordes(int Sec_num, int Boton, int Color) {
  const Make_Boton* p = Boton_de(Sec_num, Boton);
  if (!p) return;
  const Make_Boton b = *p;
  if (Color < 0) {
    Imprime_Boton(0, b);
    return;
  }
  if (b.Down >= 0) {
    Dibuja_Poligono(TR, b, Color);
    Dibuja_Poligono(BL, b, Color);
    Contorno_Negro(b);
    return;
  }
  setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
  setcolor(Color);
  setfillstyle(SOLID_FILL, Color);
  for (int i = 0; i < b.Ab; ++i) circle(b.Left, b.Up, b.Right - i);
  Contorno_Negro(b);
}
