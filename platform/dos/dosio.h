// File streams and console output of the DOS run-time library, over the DOS file system
// (dosfs.h). The names clash with the host's C library, so they live in namespace dos.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

struct FILE;

// Binary modes "rb", "r+b", "wb" (and "ab", "w+b"); a DOS path. nullptr when it cannot be opened.
FILE* fopen(const char* path, const char* mode);
int fclose(FILE* f);  // 0, or EOF (-1) on failure
size_t fread(void* buf, size_t size, size_t n, FILE* f);
size_t fwrite(const void* buf, size_t size, size_t n, FILE* f);
int fseek(FILE* f, long offset, int whence);  // SEEK_SET 0, SEEK_CUR 1, SEEK_END 2
long ftell(FILE* f);
void rewind(FILE* f);
int fgetc(FILE* f);  // a byte, or EOF
int getw(FILE* f);   // a 16-bit little-endian word, or EOF
int fputc(int c, FILE* f);
int feof(FILE* f);
int fflush(FILE* f);
int fileno(FILE* f);
int fprintf(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The standard output stream (the console) and the printer (PRN).
extern FILE* const stdout_stream;
extern FILE* const stdprn;

// Standard output: code page 850 text, written to the console.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int puts(const char* s);

int access(const char* path, int mode);  // 0 when it exists (mode 0), else -1
int unlink(const char* path);

// Closes every file still open, as DOS does when a program ends (used inside platform/ only).
void close_all_files();

// Registers where printer bytes go (used inside platform/ only).
using PrinterSink = void (*)(const char* bytes, size_t n);
void set_printer_sink(PrinterSink sink);

}  // namespace dos

// The length of an open file by its handle (dos::fileno), or -1.
long filelength(int handle);

constexpr int DOS_SEEK_SET = 0;
constexpr int DOS_SEEK_CUR = 1;
constexpr int DOS_SEEK_END = 2;
