// Directories and drives, as the DOS run-time library offers them (the names of its dir.h).
#pragma once

#include <cstdint>

// File attributes of find-first.
// clang-format off
enum : uint8_t {
  FA_RDONLY = 0x01, FA_HIDDEN = 0x02, FA_SYSTEM = 0x04, FA_LABEL = 0x08, FA_DIREC = 0x10,
  FA_ARCH = 0x20,
};
// clang-format on

// The find-first block; ff_reserved holds the search's state between calls.
struct ffblk {
  char ff_reserved[21];
  char ff_attrib;
  uint16_t ff_ftime;
  uint16_t ff_fdate;
  int32_t ff_fsize;
  char ff_name[13];
};

// Wildcards * and ? with DOS's rules: "NAME.*" also matches NAME without an extension, a
// pattern without a dot matches only names without one. Attribute 0 finds normal files only;
// FA_DIREC adds directories. 0 when found, -1 when not.
int findfirst(const char* pathname, ffblk* ff, int attrib);
int findnext(ffblk* ff);

namespace dos {
int chdir(const char* path);  // sets the directory of the path's drive; 0 or -1
int mkdir(const char* path);  // 0 or -1
int rmdir(const char* path);
}  // namespace dos
int getdisk();           // current drive, 0 = A:
int setdisk(int drive);  // makes it current if it exists; returns the number of drives
// Current directory of drive (0 = current, 1 = A:) without drive and leading backslash.
int getcurdir(int drive, char* directory);

// The full DOS path ("Z:\XCOPY.EXE") of file in the current directory or else in the first
// directory of the DOS environment's PATH (";"-separated) that holds it; nullptr when none does.
// The text stays until the next call.
char* searchpath(const char* file);

// True when name (upper case, 8.3 or shorter) matches pattern the way DOS matches.
bool dos_wildcard_match(const char* pattern, const char* name);
