// conio at work: cprintf, cputs and putch written to the text screen and to standard output as
// UTF-8, and getch, kbhit and ungetch reading the BIOS keyboard buffer.
#include "platform/dos/conio.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bios/bios_data.h"
#include "platform/bios/textscreen.h"
#include "platform/clock/clock.h"
#include "platform/dos/cp850.h"

namespace pc {
namespace {

// The scan code of an extended key whose 0 getch has already returned.
int g_pending_scan = -1;

}  // namespace

void console_write(const char* bytes, size_t n, bool text_stream) {
  std::string utf8 = cp850::to_utf8(std::string_view(bytes, n));
  machine_console_output(utf8);
  for (size_t i = 0; i < n; ++i) {
    if (text_stream && bytes[i] == '\n') text_put('\r');
    text_put(static_cast<uint8_t>(bytes[i]));
  }
}

void console_write_host(const char* utf8, size_t n) {
  static std::string pending;
  std::string text = pending + std::string(utf8, n);
  // Keep an unfinished UTF-8 sequence at the end for the next call.
  size_t cut = text.size();
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    auto c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (static_cast<size_t>(len) > back) cut = text.size() - back;
    break;
  }
  pending = text.substr(cut);
  text.resize(cut);
  if (text.empty()) return;
  machine_console_output(text);
  for (size_t i = 0; i < text.size();) {
    char32_t cp = cp850::next_utf8(text, i);
    if (cp == '\n') text_put('\r');
    int b = cp850::from_unicode(cp);
    text_put(static_cast<uint8_t>(b < 0 ? '?' : b));
  }
}

void conio_reset() {
  g_pending_scan = -1;
  text_clear();
}

}  // namespace pc

void clrscr() { pc::text_clear(); }

int cprintf(const char* format, ...) {
  va_list ap, copy;
  va_start(ap, format);
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string s(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(s.data(), s.size(), format, ap);
  va_end(ap);
  if (n > 0) pc::console_write(s.data(), static_cast<size_t>(n));
  return n;
}

int cputs(const char* s) {
  pc::console_write(s, std::strlen(s));
  return 0;
}

int putch(int c) {
  char b = static_cast<char>(c);
  pc::console_write(&b, 1);
  return c & 0xFF;
}

int getch() {
  if (pc::g_pending_scan >= 0) {
    int s = pc::g_pending_scan;
    pc::g_pending_scan = -1;
    return s;
  }
  while (pc::kbd_empty()) pc::machine_input_poll();
  uint16_t key = pc::kbd_pop();
  uint8_t ch = static_cast<uint8_t>(key & 0xFF);
  if (ch == 0 || ch == 0xE0) {
    // The grey cursor keys give E0h; DOS hands both kinds out as 0 + scan code.
    if (ch == 0xE0 && (key >> 8) == 0) return 0xE0;
    pc::g_pending_scan = key >> 8;
    return 0;
  }
  return ch;
}

int kbhit() {
  if (pc::g_pending_scan >= 0) return 1;
  if (pc::kbd_empty()) pc::machine_input_poll();
  return pc::kbd_empty() ? 0 : 1;
}

int ungetch(int ch) {
  pc::kbd_unget(static_cast<uint16_t>(ch & 0xFF));
  return ch & 0xFF;
}
