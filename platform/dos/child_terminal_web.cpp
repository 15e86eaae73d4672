// The web build's child terminal: no child ever runs in a page (posix/process_web.cpp), so there
// is no terminal to draw nor keys to send it (libvterm is not built for the browser).
#include "platform/dos/child_terminal.h"

namespace pc {

struct ChildTerminal::State {};

ChildTerminal::ChildTerminal() : s_(std::make_unique<State>()) {}
ChildTerminal::~ChildTerminal() = default;

void ChildTerminal::output(const char* bytes, size_t n) {
  (void)bytes;
  (void)n;
}

std::string ChildTerminal::key(uint16_t key_word) {
  (void)key_word;
  return "";
}

}  // namespace pc
