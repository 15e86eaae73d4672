// ALSA's error handler replaced by one that drops what it would print.
#include "platform/host/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace host {
namespace {

// snd_lib_error_handler_t, as libasound declares it.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);
using SetHandler = int (*)(ErrorHandler);

void drop(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void alsa_errors_quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  // The name SDL loads it by; not linked, so a machine without ALSA runs as before.
  void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler"))) set(drop);
}

}  // namespace host
