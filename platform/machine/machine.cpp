// The machine's life: power-on installs the devices and services from the configuration,
// input polls, time and sound waits go through it, and shutdown takes them down.
#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/mixer.h"
#include "platform/bios/bios_data.h"
#include "platform/bios/interrupts.h"
#include "platform/bios/ports.h"
#include "platform/bios/realmem.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/lpt.h"
#include "platform/devices/mouse.h"
#include "platform/devices/pic.h"
#include "platform/devices/pit.h"
#include "platform/devices/printer.h"
#include "platform/devices/sb_dsp.h"
#include "platform/devices/serial.h"
#include "platform/devices/speaker.h"
#include "platform/devices/synth/synth.h"
#include "platform/devices/vga/vga.h"
#include "platform/devices/xms_driver.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/environ.h"
#include "platform/dos/process.h"
#include "platform/dos/rtl.h"
#include "platform/host/door.h"
#include "platform/host/host.h"
#include "platform/machine/script.h"
#include "platform/posix/signals.h"

namespace pc {
namespace {

MachineConfig g_config;
std::unique_ptr<host::Backend> g_backend;
std::unique_ptr<Script> g_script;
std::vector<ClockListener> g_listeners;
bool g_booted = false;

// A screen left alone (no input, no change shown for half a second) is looked at ten times a
// second instead of at every frame: a program polling for input in a loop then costs a window a
// wake-up every 100 ms, and one playing a sound a look at its picture every 100 ms. Input wakes
// the window at once and brings the frame rate back.
constexpr uint64_t kQuietAfterUs = 500000;
constexpr uint64_t kQuietWaitUs = 100000;
uint64_t g_last_activity_us = 0;
uint32_t g_seen_inputs = 0;
uint32_t g_seen_generation = 0;
uint64_t g_sound_look_us = 0;  // when a sound's wait next looks at the screen

uint64_t next_look_us(uint64_t now) {
  const uint32_t inputs = door::input_count(), generation = vga_generation();
  if (inputs != g_seen_inputs || generation != g_seen_generation) {
    g_seen_inputs = inputs;
    g_seen_generation = generation;
    g_last_activity_us = now;
  }
  const uint64_t frame = vga_next_frame_start(now);
  if (now - g_last_activity_us < kQuietAfterUs) return frame;
  return vga_next_frame_start(now + kQuietWaitUs);
}

// The program has taken input since its last poll (a key out of the buffer, or the mouse
// buttons it reads changed): it is acting on it (emptying the key buffer before an effect, say),
// not waiting, so this poll gives the host 1 ms at most instead of waiting for a frame.
uint16_t g_seen_head = 0;
uint8_t g_seen_buttons = 0;
bool input_just_taken() {
  const uint8_t* d = bios_data();
  const uint16_t head = static_cast<uint16_t>(d[kKbdHead] | (d[kKbdHead + 1] << 8));
  const uint8_t buttons = door::pointer_buttons_held();
  const bool taken = head != g_seen_head || buttons != g_seen_buttons;
  g_seen_head = head;
  g_seen_buttons = buttons;
  return taken;
}

// Closing the window is the host's Ctrl-Break: at the program's next wait the INT 23h
// routine runs (the program's own, set with ctrlbrk, leads it out through its shutdown),
// once. Without one the program ends as DOS ends it.
bool g_break_delivered = false;

void deliver_break() {
  if (g_break_delivered) return;
  g_break_delivered = true;
  if (!run_ctrlbrk_handler()) dos::exit(0);
}

void notify_clock() {
  uint64_t now = g_backend->now_us();
  for (ClockListener l : g_listeners) l(now);
}

// A read takes as long as a double-speed CD drive gives its bytes, where the streamed clips lie.
constexpr uint64_t kDriveBytesPerSecond = 300 * 1024;

// Time on the program's own clock while a sound plays (timer input clocks): the ticks in it run
// here, and when they are as far ahead of the host's output as they may go, the host's time
// passes first (*waited_us says how long). False when the ticks do not run on it (no sound, or
// the host's pulls run them).
bool pass_sound_time(uint64_t clocks, uint64_t* waited_us = nullptr) {
  audio::Ahead a = audio::pass_program_time(clocks);
  if (!a.on_clock) return false;
  if (a.wait_us == 0) return true;  // the common case: no look at the host's clock
  const uint64_t start = g_backend->now_us();
  while (a.wait_us > 0) {
    g_backend->sound_wait(g_backend->now_us() + a.wait_us);
    // The screen is looked at as an idle program's is, not at every wait of the sound's.
    const uint64_t now = g_backend->now_us();
    if (now >= g_sound_look_us) {
      notify_clock();
      g_sound_look_us = next_look_us(now);
    }
    a = audio::pass_program_time(0);
  }
  if (waited_us) *waited_us = g_backend->now_us() - start;
  return true;
}

}  // namespace

void machine_boot(const MachineConfig& config, std::unique_ptr<host::Backend> backend) {
  g_config = config;
  g_backend = std::move(backend);
  g_listeners.clear();
  ports_reset();
  interrupts_reset();
  realmem_reset();
  bios_data_reset();
  rtl_reset();
  conio_reset();
  environ_reset();
  // The program's own start-up finds no Sound Blaster there and takes the DAC the environment
  // names (SONIDO=DAC), as a user of a DOS PC sets it.
  if (config.parallel_dac) environ_set("SONIDO", "DAC");
  environ_set("PATH", config.dos_path);
  drives_setup(config);
  process_setup(config);
  rtl_set_shutdown(machine_shutdown);
  vga_install();
  xms_install(config.xms_kb);
  pit_install();
  pic_install();
  speaker_install();
  lpt_install();
  printer_install(config.printer, config.printer_raw);
  serial_install();
  synth_install(config.speak ? config.speak_cmd : "", config.headless);
  sb_install(config.sound_blaster);
  keyboard_install();
  mouse_install(config.mouse);
  door::reset();
  audio::mixer_reset(config.audio_out, g_backend->sound_rate());

  g_script.reset();
  if (!config.script.empty() || config.headless) {
    g_script = std::make_unique<Script>();
    std::string error;
    if (!config.script.empty() && !g_script->load_file(config.script, config.start_dir, &error)) {
      std::fprintf(stderr, "zumbel: script %s: %s\n", config.script.c_str(), error.c_str());
      std::exit(2);
    }
  }
  g_break_delivered = false;
  g_last_activity_us = g_backend->now_us();
  g_sound_look_us = 0;
  g_seen_head = 0;
  g_seen_buttons = 0;
  g_booted = true;
}

void machine_shutdown() {
  if (!g_booted) return;
  g_booted = false;
  std::fflush(stdout);
  if (g_backend) g_backend->console_end();
  // What may take a moment (a printer's command finishing its job, speech cut short) while the
  // window is still there: the process ends when the window goes, not seconds after.
  printer_shutdown();
  synth_shutdown();
  if (g_backend) g_backend->shutdown();  // the host's audio first: no pull comes after this
  std::fputs(g_config.end_note.c_str(), stderr);
  audio::mixer_finish();
}

const MachineConfig& machine_config() { return g_config; }
bool machine_booted() { return g_booted; }
bool machine_in_window() { return g_booted && !g_config.headless; }
host::Backend& machine_backend() { return *g_backend; }
bool machine_window_area(int& x, int& y, int& w, int& h) {
  return g_booted && g_backend && g_backend->window_area(x, y, w, h);
}

void machine_child_windows(int session) {
  if (g_booted && g_backend) g_backend->child_windows(session);
}

void signals_deliver() {
  for (unsigned n = signals_take(); n > 0; --n) door::request_quit();
}

void machine_display_changed() { g_backend->display_changed(); }

bool machine_times_first_picture() { return g_config.exit_at_first_picture; }

void machine_console_output(const std::string& utf8) {
  if (g_booted)
    g_backend->console_output(utf8);
  else
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

bool machine_end_requested() {
  signals_deliver();
  return door::quit_requested();
}

void machine_input_poll(Poll from) {
  uint64_t elapsed = 0;
  if (!machine_sound_playing() || !pass_sound_time(audio::poll_clocks(), &elapsed)) {
    const uint64_t before = g_backend->now_us();
    const uint64_t look = next_look_us(before);
    g_backend->idle_until(input_just_taken() ? std::min(look, before + 1000) : look);
    notify_clock();
    elapsed = g_backend->now_us() - before;
  }
  signals_deliver();
  if (door::quit_requested()) deliver_break();
  if (g_script) {
    g_script->on_poll(elapsed, !kbd_empty(), machine_sound_playing(), from == Poll::Mouse);
    if (g_config.headless && g_script->ended()) {
      std::fflush(stdout);
      const std::string& stall = g_script->stall();
      std::fprintf(stderr, "zumbel: script ended while waiting for input%s%s\n",
                   stall.empty() ? "" : ": ", stall.c_str());
      machine_shutdown();
      rtl_end_without_list(90);
    }
  }
}

void machine_pass_time(uint32_t ms) {
  for (uint32_t i = 0; i < ms; ++i) {
    g_backend->pass_time(1);
    notify_clock();
  }
}

uint64_t machine_time_us() { return g_backend ? g_backend->now_us() : 0; }

void machine_wait_until_us(uint64_t t_us) {
  if (!g_backend) return;
  uint64_t now = g_backend->now_us();
  if (t_us <= now) return;
  g_backend->pass_time_us(t_us - now);
  notify_clock();
}

void machine_drive_read(size_t bytes) {
  if (machine_sound_playing()) pass_sound_time(bytes * kPitHz / kDriveBytesPerSecond);
}

void machine_picture_shown() {
  if (!g_config.exit_at_first_picture) return;
  std::fflush(stdout);
  std::fprintf(stderr, "zumbel: first picture shown at %llu us of the machine's clock\n",
               static_cast<unsigned long long>(machine_time_us()));
  std::_Exit(0);
}

void machine_add_clock_listener(ClockListener listener) { g_listeners.push_back(listener); }

bool machine_sound_playing() { return timer_vector() != nullptr; }

}  // namespace pc

void delay(unsigned ms) { pc::machine_pass_time(ms); }
