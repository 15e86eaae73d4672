// The SDL2 backend: a window showing the emulated display, keyboard and mouse, audio out.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace host {

// nullptr (with the reason) when no window can be opened, e.g. there is no display.
std::unique_ptr<Backend> make_sdl_backend(const WindowOptions& options, std::string* error);

}  // namespace host
