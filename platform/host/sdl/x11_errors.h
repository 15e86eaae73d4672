// The X display going away under the window: the window destroyed from outside, or the
// connection to the X server lost. Xlib's own handlers print the error and end the process; these
// take note instead, so that the program leaves through its shutdown without the display.
#pragma once

struct SDL_Window;

namespace host {

// Installs the handlers for the display of window (nothing when it is not on X11).
void x11_errors_watch(SDL_Window* window);
// True once the window or the connection to its display is gone.
bool x11_display_lost();

}  // namespace host
