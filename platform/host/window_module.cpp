// The window module found beside the binary and opened: its libraries (SDL, X11, Wayland, the
// sound servers') are mapped only now, when a window is asked for.
#include "platform/host/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

namespace host {

std::vector<std::string> window_module_paths(const std::string& exe_path) {
  const auto slash = exe_path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : exe_path.substr(0, slash);
  return {dir + "/lib/zumbel/" + kWindowModuleFile, dir + "/../lib/zumbel/" + kWindowModuleFile};
}

std::unique_ptr<Backend> open_window_module(const std::string& exe_path,
                                            const WindowOptions& options, std::string* error) {
  const auto paths = window_module_paths(exe_path);
  std::string tried;
  for (const auto& path : paths) {
    if (::access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : " nor ") + path;
      continue;
    }
    // Never closed: the backend's code lives in it until the process ends. Every symbol bound
    // now, so that a module that does not fit this program says so here, not at a later call.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      if (error) *error = std::string("the window module does not load: ") + ::dlerror();
      return nullptr;
    }
    auto open = reinterpret_cast<WindowModuleOpen>(::dlsym(module, kWindowModuleEntry));
    if (!open) {
      if (error) *error = "the window module " + path + " has no " + kWindowModuleEntry;
      return nullptr;
    }
    return std::unique_ptr<Backend>(open(ZUMBEL_VERSION, options, error));
  }
  if (error) *error = "the window module is missing: neither " + tried + " is there";
  return nullptr;
}

}  // namespace host
