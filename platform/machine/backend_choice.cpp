// The backend chosen from the options: the headless one linked in, the window's loaded from its
// module only when a window is asked for (host/window_module.h).
#include "platform/machine/backend_choice.h"

#include "platform/host/headless/headless.h"
#include "platform/host/window_module.h"
#ifdef ZUMBEL_HAVE_WEB
#include "platform/host/web/web_backend.h"
#endif

namespace pc {

std::unique_ptr<host::Backend> choose_backend(const MachineConfig& config,
                                              const std::string& exe_path, std::string* why) {
  if (config.headless) return host::make_headless_backend();
  const auto renderer = config.renderer == "software" ? host::WindowOptions::Software
                        : config.renderer == "gpu"    ? host::WindowOptions::Gpu
                                                      : host::WindowOptions::Auto;
#if defined(ZUMBEL_HAVE_WEB)
  // In a page the canvas is the window, and the page's backend is part of the program.
  (void)exe_path, (void)renderer, (void)why;
  return host::make_web_backend();
#elif defined(ZUMBEL_WINDOW_MODULE)
  return host::open_window_module(exe_path, {config.scale, config.fullscreen, renderer}, why);
#else
  (void)exe_path, (void)renderer;
  if (why) *why = "this zumbel was built without a window backend";
  return nullptr;
#endif
}

}  // namespace pc
