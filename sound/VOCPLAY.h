// Sample playback from the timer interrupt, and the bank of the 19 sound effects.
#pragma once

#include <atomic>
#include <cstdint>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/bios/dos.h"

extern CD_SND CD_Snd[kEfectos];

// Shared with the interrupt routine (which the platform may run on another thread): the main
// flow changes pMuestra and Tamanyo only while FinVoz is 1 and sets FinVoz to 0 last.
extern std::atomic<char> FinVoz;
extern std::atomic<char*> pMuestra;
extern std::atomic<int32_t> Tamanyo;

extern char* pWav;
extern int32_t T_Real;
extern unsigned Divisor;
extern unsigned Frec;
extern interrupt_handler Antigua8;
extern void (*ByteAlDAC)(unsigned char);
extern char Wav_Mem;
extern char Init;
extern char SB_SPK;  // 0 PC speaker, 1 Sound Blaster, 2 parallel-port DAC
extern char Old_File[80];
extern int32_t Old_Pos;

int InitSB();
void DeInitSB();
int Load_Snd();
// Plays effect n (0 ... 18); -1 and numbers from 19 up play nothing.
void Sonido(char n);

int CargaWav(const char* nombre, int32_t pos, int32_t len);
int PlayWav(const char* fichero, int32_t pos, int32_t len);
int PlayLongWav(const char* fichero, int32_t pos, int32_t len);
void ProgFrec(unsigned* frecuencia);
void ProgTimer0(unsigned divisor);
void Nuestra8();
int Condicion_S00();

void VOCPLAY_init();
