// The picture viewer: 16- and 256-colour pictures full screen, the main screen parked in
// extended memory meanwhile.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// The 128-byte header of a PCX file.
struct PCX_HEADER {
  char indicador;
  char version;
  char codificacion;
  char bits_pixel;  // 4 or less: 16 colours; more: 256
  uint16_t Xmin, Ymin, Xmax, Ymax;
  uint16_t Hres, Vres;
  char paleta_16[48];  // 16 x red, green, blue, 8 bits each
  char reserv1;
  char nplanos;
  uint16_t bytes_linea;
  uint16_t infopal;
  uint16_t anchura;
  uint16_t altura;
  char sobrante[54];
};
#pragma pack(pop)
static_assert(sizeof(PCX_HEADER) == 128);

// The DAC register that shows each pixel value of mode 12h.
extern int colores[16];
// The palette of the main screen, kept while a picture is shown.
extern char Old_Dac[768];
// 1 while the icon-16 picture is shown: a 256-colour picture then comes with its music.
extern char SONIDO;

// Shows the picture file full screen until a key or click, then brings the main screen back
// exactly as it was.
void Carga_PCX(char* Imagen);
// The picture's type: 1 640 x 480 x 16, 2 640 x 480 x 256, 3 640 x 400 x 16, 4 640 x 400 x 256,
// 5 320 x 200 x 256, -1 any other, -2 the file cannot be opened.
int Lee_Cabecera(const char* dibujo);
// INT 10h AH=00h: the BIOS video mode modo.
void asigna_modo_video(char modo);
// A 16-colour picture on the mode 12h screen, with its palette: 0, -1 without memory for it, -2
// the file not opened or not closed.
int lee_dibujo(const char* dibujo);
// The mouse's speed and its range (x1, y1)-(x2, y2), when there is a mouse.
void reinicializa_raton_grafico(int x1, int y1, int x2, int y2);
// An error of any of the five extended-memory banks ends the program with their texts.
void ChkErr();

void PCX16C_init();
