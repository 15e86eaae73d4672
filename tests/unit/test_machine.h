// A headless emulated PC for unit tests: a temporary CD and C: drive, console output recorded.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless/headless.h"
#include "platform/host/host.h"
#include "platform/machine/machine.h"

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/zumbel-test-XXXXXX";
    path_ = ::mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The headless backend's virtual time (and its sound pull); console output kept for the test to
// read.
class RecordingBackend final : public host::VirtualClock {
 public:
  explicit RecordingBackend(std::string* out, bool echo = false) : out_(out), echo_(echo) {}
  // echo: also to standard error, where death tests look for a fatal message.
  void console_output(const std::string& utf8) override {
    *out_ += utf8;
    if (echo_) std::fputs(utf8.c_str(), stderr);
  }

 private:
  std::string* out_;
  bool echo_;
};

// Boots the machine with the CD at cd (current drive E:) and C: at c.
struct Machine {
  std::string console;
  pc::MachineConfig config;

  Machine(const std::string& cd, const std::string& c, unsigned xms_kb = 16384, bool sb = true,
          bool echo = false) {
    config.cd_dir = cd;
    config.start_dir = cd;
    if (!c.empty()) config.drives.emplace_back('C', c);
    config.xms_kb = xms_kb;
    config.sound_blaster = sb;
    config.headless = false;  // no script: an empty poll never ends the process
    pc::machine_boot(config, std::make_unique<RecordingBackend>(&console, echo));
  }
  // A configuration of the test's own (headless stays off, as above).
  explicit Machine(const pc::MachineConfig& given) : config(given) {
    config.headless = false;
    pc::machine_boot(config, std::make_unique<RecordingBackend>(&console, false));
  }
  ~Machine() { pc::machine_shutdown(); }
};

}  // namespace testing_support
