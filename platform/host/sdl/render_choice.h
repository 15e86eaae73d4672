// Which of SDL's renderers draws the window. Where the display has no direct rendering (Xvfb,
// a VNC or remote X server) SDL's GL renderer runs on a software rasteriser: tens of megabytes
// of compiler and buffers, a slow start and a costly present, where SDL's own software renderer
// blits the frame straight into the window's shared-memory image.
#pragma once

#include "platform/host/host.h"

struct SDL_Window;

namespace host {

// True when the window's display renders in hardware as far as can be told (on X11: the server
// offers DRI3 or DRI2; other video drivers are taken to have a GPU).
bool display_has_gpu(SDL_Window* window);

// Whether the window should draw with SDL's software renderer: the option asked, or, with auto,
// no GPU on the display. A renderer named in SDL_RENDER_DRIVER is SDL's to choose.
bool use_software_renderer(WindowOptions::Renderer asked, SDL_Window* window);

}  // namespace host
