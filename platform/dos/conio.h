// The console: conio's calls over the BIOS keyboard buffer and the text screen, and the
// console output that goes to standard output (code page 850 turned into UTF-8).
#pragma once

#include <cstddef>

void clrscr();
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int cputs(const char* s);
int putch(int c);
// Waits for a key and takes it: a character code, or 0 followed (next call) by the scan code
// of an extended key.
int getch();
int kbhit();
// Puts a character back so that the next getch returns it (and kbhit sees it).
int ungetch(int ch);

namespace pc {

// Writes bytes to the console: to standard output, converted, and to the text screen.
// text_stream: written through the standard output stream, whose text mode turns each line
// feed into CR LF on the screen (standard output itself keeps the bytes as they are).
void console_write(const char* bytes, size_t n, bool text_stream = false);
// Output of a host program the system runs (UTF-8, lines ending in LF): to standard output as
// it is, and to the text screen in code page 850 (characters it lacks shown as "?"), each LF
// as CR LF. A character split between two calls is kept until the rest comes.
void console_write_host(const char* utf8, size_t n);
void conio_reset();

}  // namespace pc
