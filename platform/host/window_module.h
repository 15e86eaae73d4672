// The window backend as a module of its own, opened at run time only when a window is asked
// for: a run without one (--headless, the tests' and scripts' runs) maps none of the window's
// and sound's libraries, and one program serves both. The module and the loader share this
// header: the file's name, its entry and what the entry takes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host {

// The module's file, in zumbel's tool directory: <dir>/lib/zumbel beside the binary in the build
// tree, <dir>/../lib/zumbel under an install prefix.
inline constexpr const char* kWindowModuleFile = "window-sdl.so";

// Its entry (extern "C", so that the loader finds it by this name): the backend with its window
// open, or nullptr with the reason. `version` is the program's; a module of another version says
// so and opens nothing.
using WindowModuleOpen = Backend* (*)(const char* version, const WindowOptions& options,
                                      std::string* error);
inline constexpr const char* kWindowModuleEntry = "zumbel_window_open";

// Where the module is looked for, for the binary at exe_path, in that order.
std::vector<std::string> window_module_paths(const std::string& exe_path);

// Opens the module beside the binary at exe_path and through it the window; nullptr with the
// reason (the module missing or unloadable, or the window's own) in error.
std::unique_ptr<Backend> open_window_module(const std::string& exe_path,
                                            const WindowOptions& options, std::string* error);

}  // namespace host
