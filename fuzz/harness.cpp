// The fuzz targets' shared machine: booted once per process, reset between inputs.
#include "fuzz/harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_CFG.h"
#include "app/CD_EDIT.h"
#include "app/CD_EXE.h"
#include "app/CD_IMG.h"
#include "app/CD_INST.h"
#include "app/ZUMBEL.h"
#include "platform/bios/bios_data.h"
#include "platform/bios/dos.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "platform/host/headless/headless.h"
#include "platform/machine/machine.h"
#include "sound/DAC.h"
#include "sound/SB.h"
#include "sound/VOCPLAY.h"
#include "video/CD_ICONS.h"
#include "video/CD_PCX.h"
#include "video/PCX16C.h"
#include "video/SUPERVGA.h"

namespace fuzz {
namespace {

constexpr uint16_t kKeyEscape = 0x011B;

// The headless virtual clock, with every wait bounded: console output is dropped (a fuzzer
// prints nothing per input), a playing sound is stopped by a key, and a wait that goes on too
// long ends the program as a script that has run out does.
class Backend final : public host::VirtualClock {
 public:
  void idle_poll() override {
    VirtualClock::idle_poll();
    if (pc::machine_sound_playing()) {
      if (++sound_polls_ >= waits_.sound_polls && pc::kbd_empty()) pc::kbd_push(kKeyEscape);
    } else {
      sound_polls_ = 0;
      if (waits_.key_after_polls > 0 && ++idle_polls_ >= waits_.key_after_polls) {
        idle_polls_ = 0;
        if (pc::kbd_empty()) pc::kbd_push(kKeyEscape);
      }
    }
    if (++polls_ > waits_.max_polls) dos::exit(90);
  }
  void console_output(const std::string&) override {}
  void start(const Waits& waits) {
    waits_ = waits;
    polls_ = idle_polls_ = sound_polls_ = 0;
  }

 private:
  Waits waits_;
  int polls_ = 0;
  int idle_polls_ = 0;
  int sound_polls_ = 0;
};

Backend* g_backend = nullptr;
std::string g_dir;
interrupt_handler g_timer_vector = nullptr;

[[noreturn]] void throw_exit(int status) { throw ProgramExit{status}; }

void remove_dir() {
  std::error_code ec;
  if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ec);
}

// Every module's globals as at load, but the extended-memory banks: a target that uses them
// allocates them once for the whole process, as the program does at start.
void reset_modules() { ZUMBEL_init_sin_bancos(); }

}  // namespace

void boot() {
  if (g_backend) return;
  std::string tmpl = "/dev/shm/zumbel-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    std::perror("zumbel fuzz: mkdtemp in /dev/shm");
    std::abort();
  }
  g_dir = tmpl;
  std::atexit(remove_dir);

  pc::MachineConfig config;
  config.cd_dir = g_dir;
  config.start_dir = g_dir;
  config.drives.emplace_back('C', g_dir);
  config.xms_kb = 16384;
  config.sound_blaster = true;
  config.mouse = true;
  config.printer = "/dev/null";  // the printer answers, so the catalog's printout runs
  // Not the headless flag: with it an empty script ends the process at the first wait. The
  // backend bounds the waits instead, through dos::exit.
  config.headless = false;
  auto backend = std::make_unique<Backend>();
  g_backend = backend.get();
  pc::machine_boot(config, std::move(backend));
  pc::rtl_set_exit_hook(throw_exit);
  pc::rtl_fix_seed(true, 1);
  g_timer_vector = getvect(8);
}

const std::string& dir() { return g_dir; }

void put_file(const std::string& rel, const uint8_t* data, size_t size) {
  const std::filesystem::path path = g_dir + "/" + rel;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
}

void put_file(const std::string& rel, const std::string& bytes) {
  put_file(rel, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void remove_file(const std::string& rel) {
  std::error_code ec;
  std::filesystem::remove(g_dir + "/" + rel, ec);
}

void clear_dir() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(g_dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

void graphics_on() {
  SUPERVGA_init();
  InicializaSVGA();
}

void begin_input(const Waits& waits) {
  g_backend->start(waits);
  // The exit list starts empty, as at load (a module registers its handler once per run).
  pc::rtl_reset();
  pc::rtl_set_exit_hook(throw_exit);
  reset_modules();
  while (!pc::kbd_empty()) pc::kbd_pop();
  pc::conio_reset();
}

void end_input() {
  // A playback cut short by the program's end leaves its routine on the timer.
  if (getvect(8) != g_timer_vector) {
    setvect(8, g_timer_vector);
    ProgTimer0(0);
  }
  enable();
  dos::close_all_files();
  // The modules free what they hold, then whatever a path that ended mid-way left behind.
  reset_modules();
  pc::far_heap_release_all();
  while (!pc::kbd_empty()) pc::kbd_pop();
  clear_dir();
}

}  // namespace fuzz
