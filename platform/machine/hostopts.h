// The host options of the zumbel command line (those beginning with "--"), taken out of the
// argument list before the program's own argument loop sees it.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace pc {

struct HostCommand {
  enum Action { Run, Help, Version, Error } action = Run;
  std::string error;
  MachineConfig config;
  std::vector<std::string> program_args;  // argv[0] first, then the program's own arguments
};

// env_home / env_xdg: $HOME and $XDG_DATA_HOME (empty when unset); cwd: the host directory.
HostCommand parse_host_options(const std::vector<std::string>& argv, const std::string& cwd,
                               const std::string& env_home, const std::string& env_xdg);

std::string host_usage();

}  // namespace pc
