// The speaker as a sample output: TablaSpeaker gives each sample its one-shot count on timer
// channel 2, InitSpeaker and CloseSpeaker set the channel up and back, SpkSendByte plays one.
#include "sound/SPEAKER.h"

#include <array>

#include "platform/bios/dos.h"

namespace {

// The timer count for each sample value: high samples give short counts.
constexpr std::array<uint8_t, 256> Tabla() {
  struct Tramo {
    int hasta;
    uint8_t cuenta;
  };
  constexpr Tramo tramos[] = {{9, 64},   {21, 63},  {31, 62},  {40, 61},  {50, 60},  {60, 59},
                              {70, 58},  {80, 57},  {88, 56},  {93, 55},  {97, 54},  {101, 53},
                              {104, 52}, {106, 51}, {108, 50}, {110, 49}, {112, 48}, {142, 0},
                              {144, 17}, {146, 16}, {148, 15}, {150, 14}, {153, 13}, {157, 12},
                              {161, 11}, {166, 10}, {175, 9},  {187, 8},  {194, 7},  {205, 6},
                              {215, 5},  {225, 4},  {235, 3},  {244, 2},  {255, 1}};
  std::array<uint8_t, 256> t{};
  int s = 0;
  for (const Tramo& tr : tramos)
    for (; s <= tr.hasta; ++s)
      t[s] = tr.cuenta ? tr.cuenta : static_cast<uint8_t>(160 - s);  // 113 ... 142: 160 - s
  return t;
}

}  // namespace

const std::array<uint8_t, 256> TablaSpeaker = Tabla();

void InitSpeaker() {
  disable();
  outportb(0x43, 0x90);  // channel 2, low byte only, mode 0 (one-shot), binary
  outportb(0x61, inportb(0x61) | 3);
  enable();
}

void CloseSpeaker() {
  disable();
  outportb(0x61, inportb(0x61) & ~3);
  outportb(0x43, 0xB6);  // channel 2 back to low then high byte, mode 3
  enable();
}

void SpkSendByte(unsigned char b) { outportb(0x42, TablaSpeaker[b]); }
