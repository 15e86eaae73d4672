// A headless PC for the tests of the button toolkit, the layouts and the icons: virtual time,
// input that arrives at chosen moments of that time, the graphics mode on.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_IMG.h"
#include "platform/bgi/graphics.h"
#include "platform/bios/bios_data.h"
#include "platform/devices/mouse.h"
#include "platform/devices/vga/vga.h"
#include "platform/host/headless/headless.h"
#include "platform/host/host.h"
#include "platform/machine/machine.h"
#include "test_machine.h"
#include "video/CD_ICONS.h"
#include "video/SUPERVGA.h"

namespace testing_support {

// Virtual time as headless (the sound pulled as it passes); each action runs at the first poll
// or delay at or after its time.
class TimedBackend final : public host::VirtualClock {
 public:
  void idle_poll() override {
    advance(1000);
    ++polls_;
    run_due();
  }
  void pass_time(uint32_t ms) override {
    advance(ms * 1000ull);
    run_due();
  }
  // The display's waits in whole milliseconds, as these tests have always had them.
  void pass_time_us(uint64_t us) override { host::Backend::pass_time_us(us); }
  void at_ms(uint64_t ms, std::function<void()> action) {
    actions_.emplace_back(ms * 1000, std::move(action));
  }
  // Steps of a test one after another, 100 ms of virtual time apart.
  void next(std::function<void()> action) {
    at_ms(next_ms_, std::move(action));
    next_ms_ += 100;
  }
  void next_key(uint16_t word) {
    next([word] { pc::kbd_push(word); });
  }
  int polls() const { return polls_; }
  // echo: also to standard error, where death tests look for a fatal message.
  void console_output(const std::string& utf8) override {
    console += utf8;
    if (echo) std::fputs(utf8.c_str(), stderr);
  }
  std::string console;
  bool echo = false;

 private:
  void run_due() {
    for (size_t i = 0; i < actions_.size();) {
      if (actions_[i].first <= now_us()) {
        auto act = std::move(actions_[i].second);
        actions_.erase(actions_.begin() + static_cast<long>(i));
        act();
      } else {
        ++i;
      }
    }
  }
  int polls_ = 0;
  uint64_t next_ms_ = 100;
  std::vector<std::pair<uint64_t, std::function<void()>>> actions_;
};

// Boots the PC with the CD at cd, with or without a mouse driver, and resets the toolkit,
// the layouts and the icons.
struct UiMachine {
  TempDir cd, c;
  TimedBackend* backend = nullptr;

  // printer: the --printer sink (a file, given the PC's bytes as they are), or none; xms_kb:
  // the XMS driver's memory.
  explicit UiMachine(bool mouse = true, const std::string& printer = "", unsigned xms_kb = 16384) {
    pc::MachineConfig config;
    config.xms_kb = xms_kb;
    config.printer = printer;
    config.printer_raw = true;
    config.cd_dir = cd.path();
    config.start_dir = cd.path();
    config.drives.emplace_back('C', c.path());
    config.mouse = mouse;
    auto b = std::make_unique<TimedBackend>();
    backend = b.get();
    pc::machine_boot(config, std::move(b));
    MAKE_BOT_init();
    CD_IMG_init();
    CD_ICONS_init();
  }
  ~UiMachine() {
    MAKE_BOT_init();
    CD_ICONS_init();
    pc::machine_shutdown();
  }
};

// The screen the UI tests look at.
inline uint8_t px(int x, int y) { return pc::vga_framebuffer()[y * 640 + x]; }

inline void fondo(int c) {
  setfillstyle(SOLID_FILL, c);
  bar(0, 0, 639, 479);
}

// The 640 x 480 x 256 mode on, as the program enters it.
inline void graphics_on() {
  SUPERVGA_init();
  InicializaSVGA();
}

}  // namespace testing_support
