// The emulated PC as a whole: its configuration from the host options, power-on, the clock,
// and the input polls through which the host (window or script) reaches the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {
class Backend;
}

namespace pc {

struct MachineConfig {
  std::string cd_dir;     // host directory of the CD drive, or an ISO 9660 image of it
  bool cd_given = false;  // by --cd, else the current directory
  char cd_drive = 'E';
  std::vector<std::pair<char, std::string>> drives;  // --drive L=DIR, in order given
  std::string default_c_dir;                         // C: when no --drive C= (made on first use)
  std::string start_dir;                             // host cwd at start (script names, CD dir)
  bool headless = false;
  std::string script;
  std::string audio_out;
  std::string printer;
  bool printer_raw = false;  // --printer-raw: the sink gets the PC's bytes, not text
  // --speak: a speech synthesiser on COM1, its voice this command (words split at blanks).
  bool speak = false;
  std::string speak_cmd = "espeak-ng -v es";
  // Commands (words split at blanks, no shell) that run DOS and Windows children; empty: none.
  std::string dos_runner;
  std::string win_runner;
  bool dos_runner_given = false;  // else host_defaults() picks them from what is installed
  bool win_runner_given = false;
  std::string dos_path = "Z:\\";  // the DOS environment's PATH
  std::string tool_dir;           // zumbel's tools: dosbox-runner, and drive-z/ (mapped as Z:)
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
bool machine_booted();

// An input poll (kbhit, getch on an empty buffer, the BIOS buffer check, the mouse state) that
// found no key waiting: the host gets up to 1 ms, time passes, host input may arrive. While a
// sound plays it takes half the timer's period instead, and the ticks in it run (host input
// arrives when the host's time passes, as the sound's output lets it).
enum class Poll { Keyboard, Mouse };
void machine_input_poll(Poll from = Poll::Keyboard);
// delay(): time passes without it being an input poll.
void machine_pass_time(uint32_t ms);
// Microseconds since power-on on the machine's clock (virtual when headless).
uint64_t machine_time_us();
// A device the program busy-waits on (the retrace bit of port 3DAh) lets time pass up to its
// next edge at machine time t_us, instead of the host spinning. Not an input poll.
void machine_wait_until_us(uint64_t t_us);

// A read of n bytes from a drive. While a sound plays it lasts as long as a double-speed CD
// drive takes to give them, and the timer's ticks that fall in it run before the bytes reach
// the program, as the routine goes on playing while DOS reads; otherwise it takes no time.
void machine_drive_read(size_t bytes);

// Devices that run on the clock (the timer, the display's retrace) are told when time passed.
using ClockListener = void (*)(uint64_t now_us);
// The display has just shown the first picture of the start-up (the background drawn, its fade-in
// about to start): with exit_at_first_picture the process ends here, so that a benchmark can
// time exec to the first frame.
void machine_picture_shown();

void machine_add_clock_listener(ClockListener listener);

// True while a sound plays (a routine of the program's own is on the timer vector).
bool machine_sound_playing();

host::Backend& machine_backend();

}  // namespace pc
