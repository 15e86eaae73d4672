// Checks of the host directories the drives are mapped to, made before the PC is powered on, so
// that a wrong path is named to the user instead of showing as a failure of the program.
#pragma once

#include <string>

#include "platform/machine/machine.h"

namespace pc {

// The CD must be a directory or an ISO 9660 image: false, with the line to show, when it is
// missing or neither.
bool check_cd_path(const MachineConfig& config, std::string* error);

// Warnings, one line each (empty when all is well): a CD (directory or image) that holds neither
// DATOS nor ZUMBEL2.IMG; a C: drive that cannot be made or written. The program goes on after them.
std::string drive_warnings(const MachineConfig& config);

// Started without --cd in a directory that is no CD of ours (the program then ends at its first
// picture): the line that names the demo CD, for when the program has ended. Empty otherwise, or
// without a demo CD.
std::string outside_cd_note(const MachineConfig& config);

}  // namespace pc
