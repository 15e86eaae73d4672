// For bench/key_sound.py: SDL's disk audio driver writes through a buffered stdio stream, two
// callbacks to a write. Preloaded (LD_PRELOAD), this library makes the stream of
// SDL_DISKAUDIOFILE unbuffered, so that each callback's samples come out when it made them.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" FILE* fopen64(const char* path, const char* mode) {
  using Open = FILE* (*)(const char*, const char*);
  static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen64"));
  FILE* f = real(path, mode);
  const char* disk = std::getenv("SDL_DISKAUDIOFILE");
  if (f && disk && path && std::strcmp(path, disk) == 0) std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

extern "C" FILE* fopen(const char* path, const char* mode) { return fopen64(path, mode); }
