// Xlib's error and I/O error handlers replaced by ones that note the display lost, so that the
// window's backend can end the program through its shutdown.
#include "platform/host/sdl/x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace host {
namespace {

bool g_lost = false;

// A request on a window or drawable that is no more: ours was destroyed. Other errors are
// SDL's to meet (it sets handlers of its own around the calls that may fail).
int on_error(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) g_lost = true;
  return 0;
}

// The connection is gone: nothing is printed, and returning from the exit handler keeps the
// process (Xlib then refuses every further request on the display).
int on_io_error(Display*) {
  g_lost = true;
  return 0;
}
void on_io_exit(Display*, void*) { g_lost = true; }

}  // namespace

void x11_errors_watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_lost = false;
  XSetErrorHandler(on_error);
  XSetIOErrorHandler(on_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, on_io_exit, nullptr);
}

bool x11_display_lost() { return g_lost; }

}  // namespace host
