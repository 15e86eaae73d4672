// The synthesiser on the serial line: bytes gathered into a line, spoken on CR through the
// host's voice, and CAN emptying the line and cutting the voice.
#include "platform/devices/synth/synth.h"

#include <cstdio>

#include "platform/devices/serial.h"
#include "platform/devices/synth/private/voice.h"
#include "platform/dos/cp850.h"
#include "platform/posix/process.h"

namespace pc {
namespace {

std::string g_line;  // code page 850, up to kSynthLineMax
bool g_on = false;   // a synthesiser is on the line

void receive(uint8_t byte) {
  switch (byte) {
    case kSynthFlush:
      g_line.clear();
      voice::cut();
      return;
    case kSynthSpeak:
      if (!g_line.empty()) voice::say(cp850::to_utf8(g_line));
      g_line.clear();
      return;
    default: break;
  }
  if (byte < 0x20) return;
  if (g_line.size() < kSynthLineMax) g_line += static_cast<char>(byte);
}

}  // namespace

void synth_install(const std::string& command, bool lockstep) {
  synth_shutdown();
  if (command.empty()) return;
  std::vector<std::string> words = host_words(command);
  if (words.empty() || host_find_program(words[0]).empty()) {
    std::fprintf(stderr, "zumbel: speech command '%s' not found; nothing is spoken\n",
                 words.empty() ? command.c_str() : words[0].c_str());
    return;
  }
  voice::start(words, lockstep);
  serial_attach(receive);
  g_on = true;
}

void synth_say(const std::string& text) {
  if (!g_on) return;
  receive(kSynthFlush);
  for (char c : text) receive(static_cast<uint8_t>(c));
  receive(kSynthSpeak);
}

void synth_shutdown() {
  serial_attach(nullptr);
  g_on = false;
  voice::stop();
  g_line.clear();
}

}  // namespace pc
