// Whether the display renders directly, and so whether SDL's software renderer is chosen over
// its default one when the options leave it open.
#include "platform/host/sdl/render_choice.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace host {

bool display_has_gpu(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  int opcode = 0, event = 0, error = 0;
  Display* d = info.info.x11.display;
  return XQueryExtension(d, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(d, "DRI2", &opcode, &event, &error);
}

bool use_software_renderer(WindowOptions::Renderer asked, SDL_Window* window) {
  if (asked != WindowOptions::Auto) return asked == WindowOptions::Software;
  const char* named = std::getenv("SDL_RENDER_DRIVER");
  if (named && *named) return false;
  return !display_has_gpu(window);
}

}  // namespace host
