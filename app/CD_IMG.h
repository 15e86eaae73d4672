// The screen layouts: the button set of every screen (layout 0), and the static frames, boxes
// and labels of the main screen, the dialogs and the message boxes.
#pragma once

#include <cstdint>

// Layout ids.
enum : uint8_t {
  kBotonera = 0,            // builds the button set
  kMarcosPrincipal = 1,     // main screen frames
  kTextosPrincipal = 2,     // main screen labels
  kOpcionesTextos = 4,      // options dialog: option labels
  kOpcionesBotones = 5,     // options dialog: button labels
  kEjecutarMarco = 10,      // run dialog: frame
  kEjecutarTextos = 11,     // run dialog: title, note and cancel bar labels
  kInstalarMarco = 20,      // install dialog: box, prompt, input field, button frames
  kInstalarTextos = 21,     // install dialog: button labels
  kMsgErrorAbriendo = 108,  // 'l': the file cannot be opened
  kMsgErrorBotones = 112,   // 'p': the buttons cannot be loaded
  kMsgNoInstalar = 113,     // 'q': the program to install is not found
  kMsgNoEjecutar = 114,     // 'r': the program to run is not found
  kMsgImpresora = 115,      // 's': the printer is not ready
  kMsgImprimiendo = 116,    // 't': printing
};

// 1 done; 5 when layout 0 ran out of memory. Ids without a layout draw nothing and give 1.
int Fichero_cd_img(uint8_t Dinamicos_Estaticos);

// Back to the state at load: the next layout 0 registers the set's release with atexit again.
void CD_IMG_init();
