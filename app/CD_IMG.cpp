// Every screen of the system described in code: the button set, then, layout by layout, the
// boxes and texts drawn in the order given here (a later one overdraws an earlier one).
#include "app/CD_IMG.h"

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_VOZ.h"
#include "platform/bgi/graphics.h"
#include "platform/dos/alloc.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"

namespace {

bool Primera_Vez = true;

// A button as the tables read: Left, Up, Right, Down, face, lit and shaded bevel, bevel width,
// style, and the second code of its extended hot key.
constexpr Make_Boton B(int16_t Left, int16_t Up, int16_t Right, int16_t Down, uint8_t Cdf,
                       uint8_t Cb1, uint8_t Cb2, uint8_t Ab, uint8_t Pb, uint8_t Sc = 0) {
  return Make_Boton{Up, Left, Down, Right, Cdf, Cb1, Cb2, Ab, Pb, 0, Sc};
}

constexpr int kSecuencias = 3;
constexpr int16_t kCuenta[kSecuencias + 1] = {24, 10, 2, 2};
constexpr int kReservados = 40;

// clang-format off
constexpr Make_Boton kBotones[] = {
    // Sequence 1: the main screen.
    B(508, 8, 562, 62, 253, 255, 254, 3, 1, 32),      // Alt+D   DOS catalog
    B(573, 8, 627, 62, 253, 255, 254, 3, 1, 17),      // Alt+W   Windows catalog
    B(573, 73, 627, 127, 253, 255, 254, 3, 1, 120),   // Alt+1   the catalog of the icon
    B(508, 73, 562, 99, 253, 255, 254, 2, 1, 75),     // Left    previous icon
    B(508, 103, 562, 127, 253, 255, 254, 2, 1, 77),   // Right   next icon
    B(13, 235, 198, 255, 253, 255, 254, 2, 1, 104),   // Alt+F1  list rows 1 to 10
    B(13, 258, 198, 278, 253, 255, 254, 2, 1, 105),
    B(13, 281, 198, 301, 253, 255, 254, 2, 1, 106),
    B(13, 304, 198, 324, 253, 255, 254, 2, 1, 107),
    B(13, 327, 198, 347, 253, 255, 254, 2, 1, 108),
    B(13, 350, 198, 370, 253, 255, 254, 2, 1, 109),
    B(13, 373, 198, 393, 253, 255, 254, 2, 1, 110),
    B(13, 396, 198, 416, 253, 255, 254, 2, 1, 111),
    B(13, 419, 198, 439, 253, 255, 254, 2, 1, 112),
    B(13, 442, 198, 462, 253, 255, 254, 2, 1, 113),   // Alt+F10
    B(390, 420, 505, 446, 253, 255, 254, 2, 2, 23),   // Alt+I   Instalar
    B(510, 420, 630, 446, 253, 255, 254, 2, 2, 46),   // Alt+C   Configurar
    B(390, 449, 505, 475, 253, 255, 254, 2, 2, 18),   // Alt+E   Ejecutar
    B(510, 449, 630, 475, 253, 255, 254, 2, 2, 31),   // Alt+S   Salir
    B(210, 370, 235, 420, 253, 255, 254, 2, 1, 72),   // Up      list one line up
    B(210, 425, 235, 470, 253, 255, 254, 2, 1, 80),   // Down    list one line down
    B(360, 310, 385, 360, 253, 255, 254, 2, 1, 73),   // PgUp    comment back
    B(360, 365, 385, 415, 253, 255, 254, 2, 1, 81),   // PgDn    comment forward
    B(360, 210, 385, 305, 253, 255, 254, 2, 1, 47),   // Alt+V   Ver Imagen
    // Sequence 2: the options dialog.
    B(547, 390, 623, 410, 253, 255, 254, 2, 2, 46),   // Alt+C   Cancelar
    B(471, 390, 545, 410, 253, 255, 254, 2, 2, 31),   // Alt+S   Salvar
    B(396, 390, 469, 410, 253, 255, 254, 2, 2, 30),   // Alt+A   Anterior
    B(396, 149, 411, 165, 253, 255, 254, 1, 2, 32),   // Alt+D   the six option boxes
    B(396, 170, 411, 186, 253, 255, 254, 1, 2, 18),   // Alt+E
    B(396, 191, 411, 207, 253, 255, 254, 1, 2, 23),   // Alt+I
    B(396, 212, 411, 228, 253, 255, 254, 1, 2, 24),   // Alt+O
    B(396, 233, 411, 249, 253, 255, 254, 1, 2, 33),   // Alt+F
    B(396, 254, 411, 270, 253, 255, 254, 1, 2, 49),   // Alt+N
    B(396, 275, 623, 310, 253, 255, 254, 3, 2, 50),   // Alt+M   Imprimir
    // Sequence 3: the run dialog.
    B(123, 165, 516, 185, 240, 255, 254, 2, 1, 18),   // Alt+E   the title bar: run
    B(500, 190, 516, 330, 253, 255, 254, 2, 1, 46),   // Alt+C   the cancel bar
    // Sequence 4: the install dialog, sunk into its frames.
    B(204, 274, 276, 291, 253, 254, 255, 2, 1, 30),   // Alt+A   Aceptar
    B(364, 274, 436, 291, 253, 254, 255, 2, 1, 46),   // Alt+C   Cancelar
};
// clang-format on
static_assert(sizeof kBotones / sizeof kBotones[0] == 24 + 10 + 2 + 2);

struct Caja {
  Make_Boton b;
  int D_Bord;
};

struct Texto {
  uint8_t color;
  int16_t x, y;
  uint8_t size;
  uint8_t dir;
  const char* texto;
};

constexpr uint8_t H = HORIZ_DIR;
constexpr uint8_t V = VERT_DIR;

void Dibuja(const Caja& c) {
  Bot_Static = c.b;
  Imprime_Boton(c.D_Bord, Bot_Static);
}

void Dibuja(const Texto& t) {
  settextstyle(SMALL_FONT, t.dir, t.size);
  setcolor(t.color);
  outtextxy(t.x, t.y, t.texto);
}

template <typename T, int N>
void Dibuja_Todo(const T (&tabla)[N]) {
  for (const T& item : tabla) Dibuja(item);
}

// Layout 1: the frames of the list panel and of the black comment panel.
constexpr Caja kMarcosPrincipal_[] = {
    {B(6, 225, 205, 470, 0, 56, 63, 1, 2), 0},
    {B(9, 228, 202, 467, 0, 63, 56, 1, 2), 0},
    {B(390, 135, 630, 415, 0, 56, 63, 1, 2), 0},
    {B(393, 138, 627, 412, 240, 63, 56, 1, 2), 1},
};

// Layout 2: the labels of the main screen's buttons 16 to 19 and 24.
// clang-format off
constexpr Texto kTextosPrincipal_[] = {
    {255, 390, 426, 6, H, "  _"},
    {0, 389, 425, 6, H, "  _"},
    {255, 391, 424, 6, H, "  Instalar"},
    {0, 390, 423, 6, H, "  Instalar"},
    {255, 516, 426, 6, H, " _"},
    {0, 515, 425, 6, H, " _"},
    {255, 516, 424, 6, H, " Configurar"},
    {0, 515, 423, 6, H, " Configurar"},
    {255, 391, 453, 6, H, "  _"},
    {0, 390, 452, 6, H, "  _"},
    {255, 391, 451, 6, H, "  Ejecutar"},
    {0, 390, 450, 6, H, "  Ejecutar"},
    {255, 511, 453, 6, H, "    _"},
    {0, 511, 452, 6, H, "    _"},
    {255, 511, 451, 6, H, "    Salir"},
    {0, 510, 450, 6, H, "    Salir"},
    {255, 364, 289, 6, V, "_"},
    {0, 363, 288, 6, V, "_"},
    {255, 364, 219, 5, V, "Ver Imagen"},
    {0, 363, 218, 5, V, "Ver Imagen"},
};
// clang-format on

// Layout 4: the labels of the six options, right of their check boxes.
constexpr Texto kOpcionesTextos_[] = {
    {251, 413, 149, 5, H, "       _"},
    {254, 412, 148, 5, H, "       _"},
    {255, 414, 148, 5, H, " Salir despues de EJECUTAR."},
    {254, 413, 147, 5, H, " Salir despues de EJECUTAR."},
    {251, 413, 170, 5, H, "  _"},
    {254, 412, 169, 5, H, "  _"},
    {255, 414, 169, 5, H, " Desactivar Sonidos."},
    {254, 413, 168, 5, H, " Desactivar Sonidos."},
    {251, 413, 191, 5, H, " _"},
    {254, 412, 190, 5, H, " _"},
    {255, 414, 190, 5, H, " Instalacion Automática"_cp},
    {254, 413, 189, 5, H, " Instalacion Automática"_cp},
    {251, 413, 212, 5, H, "  _"},
    {254, 412, 211, 5, H, "  _"},
    {255, 414, 211, 5, H, " Comprobar espacio libre"},
    {254, 413, 210, 5, H, " Comprobar espacio libre"},
    {251, 413, 230, 5, H, " _"},
    {254, 412, 229, 5, H, " _"},
    {255, 414, 229, 5, H, " Formatear al Instalar"},
    {254, 413, 228, 5, H, " Formatear al Instalar"},
    {255, 414, 242, 4, H, " ( solo en unidades A: y B: )"},
    {254, 413, 241, 4, H, " ( solo en unidades A: y B: )"},
    {251, 413, 254, 5, H, "   _"},
    {254, 412, 253, 5, H, "   _"},
    {255, 414, 253, 5, H, " Sin imagen de Fondo"},
    {254, 413, 252, 5, H, " Sin imagen de Fondo"},
};

// Layout 5: the labels of the options dialog's buttons 1, 2, 3 and 10.
constexpr Texto kOpcionesBotones_[] = {
    {251, 547, 392, 5, H, " _"},
    {0, 547, 391, 5, H, " _"},
    {255, 547, 391, 5, H, " Cancelar"},
    {0, 546, 390, 5, H, " Cancelar"},
    {251, 471, 392, 5, H, "  _"},
    {0, 470, 391, 5, H, "  _"},
    {255, 471, 391, 5, H, "  Salvar"},
    {0, 470, 390, 5, H, "  Salvar"},
    {251, 396, 392, 5, H, " _"},
    {0, 395, 391, 5, H, " _"},
    {255, 396, 391, 5, H, " Anterior"},
    {0, 395, 390, 5, H, " Anterior"},
    {251, 394, 278, 5, H, "   _"},
    {0, 393, 277, 5, H, "   _"},
    {255, 396, 277, 5, H, "  Imprimir icono actual sin"},
    {0, 395, 276, 5, H, "  Imprimir icono actual sin"},
    {255, 396, 291, 5, H, "  incluir los comentarios."},
    {0, 395, 290, 5, H, "  incluir los comentarios."},
};

// Layout 10: the run dialog's box.
constexpr Caja kEjecutarMarco_[] = {
    {B(118, 160, 521, 335, 253, 255, 254, 2, 2), 1},
};

// Layout 11: the upright cancel bar's label, the title and the note of the run dialog.
constexpr Texto kEjecutarTextos_[] = {
    {255, 504, 190, 4, V, "   _               "},
    {240, 503, 191, 4, V, "   _               "},
    {255, 501, 190, 4, V, "<- CANCELAR ->     "},
    {240, 502, 191, 4, V, "<- CANCELAR ->     "},
    {252, 123, 165, 6, H, "         Ejecutar desde el CDROM"},
    {240, 123, 190, 4, H, "NOTA IMPORTANTE:"},
    {240, 123, 200, 4, H, "  Hay cuatro circunstancias por las que los programas incluidos"},
    {240, 123, 210, 4, H, "  en este CDROM podrían NO FUNCIONAR si se ejcutan directamente"_cp},
    {240, 123, 220, 4, H, "  usando la opción EJECUTAR:"_cp},
    {251, 121, 220, 4, H, "                   EJECUTAR"},
    {240, 123, 230, 4, H, "   Programas con requerimientos de memoria superior  al espacio"},
    {240, 123, 240, 4, H, "   libre dejado por los drivers de acceso al CDROM."},
    {240, 123, 250, 4, H, "   Programas que nesecitan escribir algún tipo de configuración"_cp},
    {240, 123, 260, 4, H, "   u otros datos en el propio disco."},
    {240, 123, 270, 4, H, "   Programas con animaciones o accesos muy rápidos a disco duro"_cp},
    {240, 123, 280, 4, H, "   Programas cuyos nombres incluyan carácteres no aceptados por"_cp},
    {240, 123, 290, 4, H, "   el estandar ISO."},
    {240, 123, 300, 4, H, "  Si  por  cualquiera de las causas anteriores no funcionase el"},
    {240, 123, 310, 4, H, "  programa elegido: recomendamos proceda a su INSTALACION a HD."},
    {251, 120, 310, 4, H, "                                              INSTALACION"},
    {240, 123, 320, 4, H, "  usando la opción correspondiente."_cp},
};

// Layout 20: the install dialog, its prompt drawn between the inner box and the input field.
constexpr Caja kInstalarCajas[] = {
    {B(200, 212, 440, 267, 251, 255, 254, 2, 1), 1},  // outer box
    {B(205, 217, 435, 262, 253, 254, 255, 2, 1), 1},  // inner box
    {B(210, 240, 430, 257, 240, 255, 254, 2, 1), 1},  // input field
    {B(200, 270, 280, 295, 251, 255, 254, 2, 1), 1},  // frame of the accept button
    {B(360, 270, 440, 295, 251, 255, 254, 2, 1), 1},  // frame of the cancel button
};
constexpr Texto kInstalarPregunta = {240, 210, 222, 5, H, "Iniciar instalación en:"_cp};

// Layout 21: the labels of the install dialog's buttons.
constexpr Texto kInstalarTextos_[] = {
    {255, 200, 274, 5, H, "  Aceptar"},
    {255, 340, 274, 5, H, "    Cancelar"},
    {240, 341, 275, 5, H, "    Cancelar"},
    {240, 201, 275, 5, H, "  Aceptar"},
};

// The message boxes: one box over (200, 212)-(440, 267), then two lines.
constexpr Caja kCajaMensaje[] = {
    {B(200, 212, 440, 267, 251, 255, 254, 2, 1), 1},
    {B(205, 217, 435, 262, 253, 254, 255, 2, 1), 1},
};

struct Mensaje {
  uint8_t id;
  const char* primera;
  const char* segunda;
};
constexpr Mensaje kMensajes[] = {
    {kMsgErrorAbriendo, "   ERROR ABRIENDO", "      FICHERO"},
    {kMsgErrorBotones, "   ERROR INTENTANDO", "    CARGAR BOTONES"},
    {kMsgNoInstalar, "  EL FICHERO O DIRECTORIO A", "INSTALAR NO SE HA ENCONTRADO"},
    {kMsgNoEjecutar, "  EL FICHERO O DIRECTORIO A", "EJECUTAR NO SE HA ENCONTRADO"},
    {kMsgImpresora, " LA IMPRESORA NO ESTA LISTA", "< << OPERACION  CANCELA >> >"},
    {kMsgImprimiendo, " IMPRIMIENDO...", "                        -QX-"},
};

void Dibuja_Mensaje(const Mensaje& m) {
  Dibuja_Todo(kCajaMensaje);
  setcolor(240);
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  outtextxy(210, 222, m.primera);
  outtextxy(210, 242, m.segunda);
  Frase f;
  Frase_Nueva(&f);
  Frase_Anade(&f, m.primera);
  Frase_Anade(&f, m.segunda);
  Habla(&f);
}

int Crea_Botones() {
  if (Primera_Vez) {
    Primera_Vez = false;
    dos::atexit(Libera_Memoria);
    memoria_asignada = 0;
  }
  if (memoria_asignada == 1) {
    farfree(n_Botones_Secuencia);
    farfree(Botones);
    n_Botones_Secuencia = nullptr;
    Botones = nullptr;
    memoria_asignada = 0;
  }
  Secuencias = kSecuencias;
  n_Botones_Secuencia = static_cast<int16_t*>(farmalloc(sizeof(int16_t) * (Secuencias + 1)));
  if (!n_Botones_Secuencia) {
    closegraph();
    dos::printf("\nNo Hay suficiente Memoria, ni para un Boton\n\n");
    return 5;
  }
  for (int s = 0; s <= Secuencias; ++s) n_Botones_Secuencia[s] = kCuenta[s];
  memoria_asignada = 1;
  Botones = static_cast<Make_Boton*>(farmalloc(sizeof(Make_Boton) * kReservados));
  if (!Botones) return 5;
  int i = 0;
  for (const Make_Boton& b : kBotones) Botones[i++] = b;
  return 1;
}

}  // namespace

void CD_IMG_init() { Primera_Vez = true; }

int Fichero_cd_img(uint8_t Dinamicos_Estaticos) {
  switch (Dinamicos_Estaticos) {
    case kBotonera: return Crea_Botones();
    case kMarcosPrincipal: Dibuja_Todo(kMarcosPrincipal_); break;
    case kTextosPrincipal: Dibuja_Todo(kTextosPrincipal_); break;
    case kOpcionesTextos:
      Dibuja_Todo(kOpcionesTextos_);
      Habla("Configurar");  // the dialog has no title: the name of the button that opens it
      break;
    case kOpcionesBotones: Dibuja_Todo(kOpcionesBotones_); break;
    case kEjecutarMarco: Dibuja_Todo(kEjecutarMarco_); break;
    case kEjecutarTextos:
      Dibuja_Todo(kEjecutarTextos_);
      Habla(kEjecutarTextos_[4].texto);  // the title on the black bar
      break;
    case kInstalarMarco:
      Dibuja(kInstalarCajas[0]);
      Dibuja(kInstalarCajas[1]);
      Dibuja(kInstalarPregunta);
      for (int k = 2; k < 5; ++k) Dibuja(kInstalarCajas[k]);
      Habla(kInstalarPregunta.texto);
      break;
    case kInstalarTextos: Dibuja_Todo(kInstalarTextos_); break;
    default:
      for (const Mensaje& m : kMensajes)
        if (m.id == Dinamicos_Estaticos) Dibuja_Mensaje(m);
      break;
  }
  return 1;
}
