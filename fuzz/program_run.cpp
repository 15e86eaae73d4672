// The whole program run per input (program_run.h): boot, the program's main, its end caught
// through the run-time library's exit hook, the checks, and every module's state put back.
#include "fuzz/program_run.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/ZUMBEL.h"
#include "fuzz/tree_state.h"
#include "platform/dos/alloc.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "platform/host/door.h"
#include "platform/host/headless/headless.h"
#include "platform/machine/crt0.h"
#include "platform/machine/machine.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The script's no-progress rule ends a run that takes no line for 10 s of the machine's time
// without sound, or through 1,000 playbacks (docs/script.md). So every run ends within the
// lines' own time plus that much per point, and this margin for the start, the shutdown and
// the program's own delays.
constexpr uint64_t kStuckUs = 10'000'000;
constexpr int kStuckPlaybacks = 1000;
constexpr uint64_t kMarginUs = 60'000'000;
// The longest sound on the demo CD (the picture's music) plays for some 8 s.
constexpr uint64_t kMaxPlaybackUs = 120'000'000;

std::string g_root;
std::vector<TreeNode> g_outside_c;  // the workspace but C: and the script, as made
std::string g_script_text;          // for the message of a finding

struct ProgramExit {
  int status;
};
[[noreturn]] void throw_exit(int status) { throw ProgramExit{status}; }

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "fuzz_program: %s\nThe script:\n%s", what.c_str(), g_script_text.c_str());
  std::abort();
}

uint64_t mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The virtual clock with the run's budget: time without sound (the polls, and delays), the
// playbacks, and how long any one of them plays.
class ProgramClock final : public host::VirtualClock {
 public:
  explicit ProgramClock(const ProgramInput& in)
      : silent_budget_us_(in.lines_us + static_cast<uint64_t>(in.points + 1) * kStuckUs +
                          kMarginUs),
        playback_budget_(static_cast<int>(in.points + 1) * kStuckPlaybacks) {}
  void idle_poll() override {
    account(1000);
    VirtualClock::idle_poll();
  }
  void pass_time(uint32_t ms) override {
    account(static_cast<uint64_t>(ms) * 1000);
    VirtualClock::pass_time(ms);
  }
  void pass_time_us(uint64_t us) override {
    account(us);
    VirtualClock::pass_time_us(us);
  }
  void console_output(const std::string& utf8) override {
    console_hash_ = mix(console_hash_, utf8.data(), utf8.size());
  }
  uint64_t console_hash() const { return console_hash_; }
  uint64_t silent_us() const { return silent_us_; }
  int playbacks() const { return playbacks_; }

 private:
  void account(uint64_t us) {
    const bool playing = pc::machine_sound_playing();
    if (!playing) {
      silent_us_ += us;
      if (silent_us_ > silent_budget_us_)
        finding("the run did not end within its budget of " +
                std::to_string(silent_budget_us_ / 1000) +
                " ms of the machine's time without "
                "sound");
    } else {
      if (!playing_) {
        playback_us_ = 0;
        if (++playbacks_ > playback_budget_)
          finding("the run did not end within its budget of " + std::to_string(playback_budget_) +
                  " playbacks");
      }
      playback_us_ += us;
      if (playback_us_ > kMaxPlaybackUs) finding("a playback did not end in 120 s");
    }
    playing_ = playing;
  }

  const uint64_t silent_budget_us_;
  const int playback_budget_;
  bool playing_ = false;
  uint64_t silent_us_ = 0;
  int playbacks_ = 0;
  uint64_t playback_us_ = 0;
  uint64_t console_hash_ = 14695981039346656037ull;
};

// The workspace but C: and the script. TMPDIR's own times are left out: the install tools make
// their scratch directories there and remove them, and only what they leave counts.
std::vector<TreeNode> outside_c() {
  std::vector<TreeNode> nodes = tree_state(g_root, {"c", "script"});
  for (TreeNode& n : nodes)
    if (n.path == "tmp") n.mtime_ns = n.ctime_ns = 0;
  return nodes;
}

void remove_root() {
  std::error_code ec;
  if (!g_root.empty()) fs::remove_all(g_root, ec);
}

pc::MachineConfig config() {
  pc::MachineConfig c;
  c.cd_dir = g_root + "/cd";
  c.start_dir = c.cd_dir;
  c.drives.emplace_back('C', g_root + "/c");
  c.tool_dir = g_root + "/tools";
  c.headless = true;
  c.script = g_root + "/script";
  c.printer = "/dev/null";
  // No DOS or Windows child can start (DOSBox and wine would be slow and are not under test);
  // the CD's host programs and Z:'s tools run.
  c.dos_runner_given = c.win_runner_given = true;
  return c;
}

// C: as it is left: every node's name and kind, a file's bytes, a link's target.
uint64_t c_hash() {
  uint64_t h = 0;
  std::vector<fs::path> paths;
  for (const auto& e : fs::recursive_directory_iterator(g_root + "/c")) paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());
  for (const fs::path& p : paths) {
    const fs::file_status st = fs::symlink_status(p);
    std::string node = p.string() + '\0' + std::to_string(static_cast<int>(st.type())) + '\0';
    if (st.type() == fs::file_type::regular) {
      std::ifstream in(p, std::ios::binary);
      node.append(std::istreambuf_iterator<char>(in), {});
    } else if (st.type() == fs::file_type::symlink) {
      node += fs::read_symlink(p).string();
    }
    h = mix(h, node.data(), node.size());
  }
  return h;
}

// The page faults of the children waited for so far: any program started from a file has
// hundreds.
long children_faults() {
  rusage r{};
  ::getrusage(RUSAGE_CHILDREN, &r);
  return r.ru_minflt;
}

uint64_t screen_hash() {
  pc::Snapshot s;
  pc::door::picture(s);
  uint64_t h = mix(0, s.index.data(), s.index.size());
  return mix(h, s.palette, sizeof s.palette);
}

void check_options_file() {
  for (const auto& e : fs::directory_iterator(g_root + "/c")) {
    std::string name = e.path().filename().string();
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (name == "ZUMBEL.CFG" && e.is_regular_file() && e.file_size() != 149)
      finding("C:\\ZUMBEL.CFG left at " + std::to_string(e.file_size()) + " bytes");
  }
}

}  // namespace

void program_setup() {
  if (!g_root.empty()) return;
  std::string tmpl = "/dev/shm/zumbel-fuzz-program-" + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    std::perror("fuzz_program: mkdtemp in /dev/shm");
    std::abort();
  }
  g_root = tmpl;
  std::atexit(remove_root);
  fs::copy(ZUMBEL_DEMO_CD, g_root + "/cd", fs::copy_options::recursive);
  fs::create_directories(g_root + "/tools");
  fs::copy(ZUMBEL_DRIVE_Z, g_root + "/tools/drive-z", fs::copy_options::recursive);
  fs::create_directory(g_root + "/c");
  fs::create_directory(g_root + "/tmp");
  std::ofstream(g_root + "/script").flush();  // made now, so that writing it later moves no node
  // The install tools' scratch directories, and anything else a child leaves, land here, where
  // the check after each run sees them.
  ::setenv("TMPDIR", (g_root + "/tmp").c_str(), 1);
  g_outside_c = outside_c();
}

const std::string& program_root() { return g_root; }

ProgramRun run_program(const ProgramInput& in, bool fingerprints) {
  program_setup();
  g_script_text = in.script;
  std::ofstream(g_root + "/script", std::ios::binary | std::ios::trunc) << in.script;

  if (in.options_word >= 0) {
    // A header of any bytes (the program keeps what it finds there), then the word.
    std::string cfg;
    for (int i = 0; i < 147; ++i) cfg += static_cast<char>(i * 7 + 3);
    cfg += static_cast<char>(in.options_word & 0xFF);
    cfg += static_cast<char>(in.options_word >> 8);
    std::ofstream(g_root + "/c/Zumbel.CFG", std::ios::binary) << cfg;
  }

  ProgramRun run;
  auto owned = std::make_unique<ProgramClock>(in);
  ProgramClock* clock = owned.get();
  pc::machine_boot(config(), std::move(owned));
  pc::rtl_set_exit_hook(throw_exit);
  pc::rtl_fix_seed(true, 1);

  // The arguments as crt0 hands them: the program's name first, in code page 850.
  std::vector<std::string> args{"zumbel"};
  for (const std::string& a : in.args) {
    std::string bytes;
    args.push_back(cp850::from_utf8(a, bytes) ? bytes : a);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const long faults = children_faults();
  try {
    dos::exit(dos_main(static_cast<int>(args.size()), argv.data()));
  } catch (const ProgramExit& e) {
    run.status = e.status;
  }
  run.end_us = clock->now_us();
  run.silent_us = clock->silent_us();
  run.playbacks = clock->playbacks();
  run.console = clock->console_hash();
  run.child_ran = children_faults() != faults;
  if (fingerprints) {
    run.screen = screen_hash();
    run.c_files = c_hash();
  }

  // Back to the state at load: the machine down, the files closed, the modules' globals (which
  // free what they hold) and then whatever the far heap still holds. The next boot does the
  // platform's part.
  pc::machine_shutdown();
  dos::close_all_files();
  ZUMBEL_init();
  pc::far_heap_release_all();

  const std::string moved = tree_difference(g_outside_c, outside_c());
  if (!moved.empty()) finding("a file outside C: was touched (" + moved + ")");
  check_options_file();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g_root + "/c")) fs::remove_all(e.path(), ec);
  return run;
}

}  // namespace fuzz
