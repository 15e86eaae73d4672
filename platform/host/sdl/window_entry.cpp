// The window module's entry (host/window_module.h): the SDL backend for the program that
// opened the module, when both come from the same build.
#include <cstring>
#include <string>

#include "platform/host/sdl/sdl_backend.h"
#include "platform/host/window_module.h"

extern "C" __attribute__((visibility("default"))) host::Backend* zumbel_window_open(
    const char* version, const host::WindowOptions& options, std::string* error) {
  static_assert(std::is_same_v<decltype(&zumbel_window_open), host::WindowModuleOpen>);
  if (std::strcmp(version, ZUMBEL_VERSION) != 0) {
    if (error)
      *error = std::string("the window module is of zumbel ") + ZUMBEL_VERSION + ", not " + version;
    return nullptr;
  }
  return host::make_sdl_backend(options, error).release();
}
