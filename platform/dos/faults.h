// Faults made on purpose in the file and memory layers, for tests that show what the program
// does when the host fails it: set from the environment variable ZUMBEL_FAULTS, a list of
// NAME=VALUE separated by commas:
//   write-fails-after=N  the writes to files, counted together, fail once N bytes have been
//                        written (the write that crosses N is refused, whole or nothing)
//   disk-full=L          every write to a file on drive L fails as on a full disk
//   short-read=N         every file reads as if it ended after N bytes
//   alloc-fails-at=N     the Nth allocation of the far heap (from 1) fails
#pragma once

#include <cstddef>
#include <string>

namespace pc {

// Takes the list; false (with the reason) when a part of it is not understood.
bool faults_configure(const std::string& spec, std::string* why);
void faults_clear();

// The file layer asks: may n bytes be written to a file on drive now? The bytes that may go
// before the write fails, and its error (0: all of them).
size_t fault_write_allowed(int drive, size_t n, int* error);
// True when files are cut short; then the bytes a file may still give from position pos. Asked
// at every byte a stream gives, so the answer is read without a call.
extern bool g_fault_read_cut;
inline bool fault_read_cut() { return g_fault_read_cut; }
size_t fault_read_left(long pos);

}  // namespace pc
