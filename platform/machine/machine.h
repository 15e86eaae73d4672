// The emulated PC as a whole: its configuration from the host options, power-on and shutdown,
// over the services it powers. The clock and the input polls, which the services use too, are
// in clock/clock.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/process.h"

namespace host {
class Backend;
}

namespace pc {

// The drives (DriveConfig: the CD, --drive, C:'s default, the start directory) and the
// children's runners (ChildRunners) are the services' parts of it, handed to them at power-on.
struct MachineConfig : DriveConfig, ChildRunners {
  bool cd_given = false;  // the CD by --cd, else the current directory
  bool headless = false;
  std::string script;
  std::string audio_out;
  std::string printer;
  bool printer_raw = false;  // --printer-raw: the sink gets the PC's bytes, not text
  // --speak: a speech synthesiser on COM1, its voice this command (words split at blanks).
  bool speak = false;
  std::string speak_cmd = "espeak-ng -v es";
  std::string dos_path = "Z:\\";  // the DOS environment's PATH
  std::string demo_cd;            // the demo CD beside the binary, "" when there is none
  std::string end_note;           // a line for standard error when the program has ended
  unsigned xms_kb = 16384;
  bool sound_blaster = true;
  bool parallel_dac = false;  // --sound-card lpt: the DAC on LPT1, chosen in the DOS environment
  bool mouse = true;
  double scale = 0;  // --scale: 0 the largest that fits the screen, at most 2; fractions too
  bool fullscreen = false;
  std::string renderer = "auto";       // --renderer: auto, software or gpu
  bool exit_at_first_picture = false;  // ZUMBEL_EXIT_AT_FIRST_PICTURE, for start-up benchmarks
};

// Powers the machine on: drives, BIOS data, devices and drivers, with the given host backend.
void machine_boot(const MachineConfig& config, std::unique_ptr<host::Backend> backend);
// Flushes the console and closes the host side. Safe to call more than once.
void machine_shutdown();
const MachineConfig& machine_config();

// Hands the host's requests to end that came since the last look (posix/signals.h) to the door.
void signals_deliver();

host::Backend& machine_backend();

}  // namespace pc
