// Which host backend the machine runs on, chosen once from the options: the place a new backend
// (another window system, a browser) is added.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/machine/machine.h"

namespace pc {

// The backend the options ask for: headless, or a window (through the window module beside the
// binary at exe_path). nullptr with the reason when no window can be opened.
std::unique_ptr<host::Backend> choose_backend(const MachineConfig& config,
                                              const std::string& exe_path, std::string* why);

}  // namespace pc
