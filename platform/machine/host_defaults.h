// What the host options leave to the machine it runs on: zumbel's own tool directory, and the
// runners of DOS and Windows children chosen from what is installed.
#pragma once

#include <string>

#include "platform/machine/machine.h"

namespace pc {

// The tool directory beside the binary: <dir>/lib/zumbel in the build tree, <dir>/../lib/zumbel
// under an install prefix. "" when neither holds one.
std::string find_tool_dir(const std::string& exe_path);
// The demo CD beside the binary: <dir>/../share/zumbel/demo-cd under an install prefix,
// <dir>/demo-cd in the build tree, as an absolute path without "..". "" when neither is there.
std::string find_demo_cd(const std::string& exe_path);

// Fills tool_dir and demo_cd, and leaves the runners the options did not give to pick_runners,
// at the first child that needs one.
void host_defaults(MachineConfig& config, const std::string& exe_path);
// The runners not given: DOS children through the shipped dosbox-runner (in runner_dir) when
// DOSBox is installed; Windows children through wine when installed, else as DOS ones (a DOS
// machine without Windows runs their DOS stub).
void pick_runners(ChildRunners& runners);

}  // namespace pc
