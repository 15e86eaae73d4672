// The PC speaker as a sample output: timer channel 2 as a one-shot whose count follows the
// sample, restarted for every sample.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<uint8_t, 256> TablaSpeaker;

void InitSpeaker();
void CloseSpeaker();
void SpkSendByte(unsigned char b);
