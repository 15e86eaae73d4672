// The button toolkit: the one button set in memory, grouped in sequences; drawing a button at
// rest, pressed or marked; waiting for a key or a click over a sequence; the mouse driver and
// the toolkit's animated pointer.
#pragma once

#include <cstdint>

// One button. A negative Down marks a circular button: (Left, Up) is then its centre and
// Right its radius.
struct Make_Boton {
  int16_t Up;
  int16_t Left;
  int16_t Down;
  int16_t Right;
  uint8_t Cdf;  // face colour
  uint8_t Cb1;  // lit bevel
  uint8_t Cb2;  // shaded bevel
  uint8_t Ab;   // bevel width; 2 or more also draws the black outline
  uint8_t Pb;   // 2: lit edges top and right; otherwise top and left
  uint8_t Isc;  // hot key: upper-case character code, or 0 for an extended key
  uint8_t Sc;   // hot key: second code of an extended key, or 0
};

// The button set (built by screen layout 0).
extern Make_Boton* Botones;
extern int16_t* n_Botones_Secuencia;  // buttons per sequence, entry s for sequence s + 1
extern int16_t Secuencias;            // number of the last sequence, counted from 0
extern uint8_t memoria_asignada;      // 1 while the set's blocks are held
extern Make_Boton Bot_Static;         // scratch record for frames and boxes

// Named colours.
extern uint8_t NEGRO;       // 240, the outline of every button
extern uint8_t BLANCO;      // 255
extern uint8_t GRIS_CLARO;  // 253
extern uint8_t AZUL;        // 250
extern uint8_t UNKNOW;      // 249

// The pressed look.
extern uint8_t True_Push;  // 1: the pressed face is saved and moved
extern uint8_t Push;       // 1 while arrow holds the pressed button's face
extern void* arrow;        // the face image, a BGI image buffer

int P_Sec(int numero);
void Libera_Memoria();

void Imprime_Boton(int D_Bord, Make_Boton Bot_Imp);
void Imprime_Boton_i(Make_Boton Bot_Imp);
void Deprime_Image(Make_Boton Bot_Imp);
void Imprime_Secuencia(int Sec_num);
// Tells the platform the buttons the screen offers now: those of sequence Sec_num, or none for
// a sequence the set does not hold (0). Drawing a sequence and waiting over it offer it, a
// wait over no sequence and the set's release offer none.
void Ofrece_Secuencia(int Sec_num);
void Imprime_Bordes(int Sec_num, int Boton, int Color);

// 1..n the button chosen; 0 a click outside every button; -1 an extended key that is no hot
// key (its second code pushed back); -2 an ordinary key that is no hot key (pushed back).
int Comprueba_Secuencia(int Sec_num);
// 0 a key waits and no mouse button is down; 1 right only; 2 left only; 3 both.
int Espera_Tecla_o_Raton();
int Espera_TeclaRaton();
void Anclar_Raton();

// The mouse and the pointer.
extern uint8_t raton;         // 0 no mouse, 255 present
extern uint8_t PunteroRaton;  // 100 animated pointer, 1 arrow cursor, 0 driver's default
extern int16_t x_raton;
extern int16_t y_raton;
extern uint16_t dir_raton[64];  // screen mask (words 0-15) and cursor mask (16-31)
extern uint8_t* P_Raton1;       // the four 20 x 20 frames, 484-byte blocks
extern uint8_t* P_Raton2;
extern uint8_t* P_Raton3;
extern uint8_t* P_Raton4;
extern void* Pantalla;  // the screen under the animated pointer

constexpr int kFrameRaton = 484;

void inicializa_raton_grafico(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void activa_raton();
void desactiva_raton();
void Carga_Puntero();
int Carga_Puntero_Animado();
void Libera_Raton_Animado();
uint32_t QX_imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom);

// The animation step of one wait: advances Vez_Raton and gives the frame to draw (1-4).
int Avanza_Vez_Raton(uint8_t& Vez_Raton);

// The toolkit's globals back to their values at load, freeing whatever blocks they hold.
void MAKE_BOT_init();
