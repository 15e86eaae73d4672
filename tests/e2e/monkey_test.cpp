// The monkey test: 200 seeded random scripts (monkey_script.h) of 50 steps on the demo CD, each
// on a fresh C:, with no DOS or Windows runner. Whatever the keys and clicks do, every run ends
// within the hang guard, with a status docs/script.md lists, and leaves things as a user may
// expect: the CD and drive Z: unchanged, an options file whole when there is one, no half-made
// file on C:, no save file after the program's own end, nothing in the temporary directory.
//
// To replay a seed: its failure prints the seed, a command line and the whole script; save the
// script as s.script in an empty directory and run that line there. A shard alone:
// `ctest --preset default -R seeds_31_to_40`, or build/tests/zumbel_monkey_tests
// --gtest_filter='*seeds_31_to_40'.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "../unit/test_machine.h"
#include "monkey_script.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";
const std::string kDriveZ = std::string(ZUMBEL_BUILD_DIR) + "/lib/zumbel/drive-z";
constexpr int kShards = 20, kSeedsPerShard = 10;
constexpr int kGuard = 300;  // seconds

// Every entry below root with its type, size, mode and modification time: cheap, and any write
// that reaches the tree changes one of them.
using Tree = std::map<std::string, std::tuple<int, uintmax_t, unsigned, int64_t>>;

Tree snapshot(const std::string& root) {
  Tree t;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const auto st = e.symlink_status();
    const bool file = fs::is_regular_file(st);
    t[fs::relative(e.path(), root).string()] = {
        static_cast<int>(st.type()), file ? e.file_size() : 0,
        static_cast<unsigned>(st.permissions()),
        static_cast<int64_t>(fs::last_write_time(e.path()).time_since_epoch().count())};
  }
  return t;
}

std::string differences(const Tree& before, const Tree& after) {
  std::string d;
  for (const auto& [name, what] : before) {
    auto it = after.find(name);
    if (it == after.end())
      d += "  gone: " + name + "\n";
    else if (it->second != what)
      d += "  changed: " + name + "\n";
  }
  for (const auto& [name, what] : after)
    if (!before.count(name)) d += "  new: " + name + "\n";
  return d;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string tail(const std::string& text, size_t n = 3000) {
  return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

// The statuses docs/script.md and tests/FAILURES.md list for a run that is sent no signal: the
// normal end, the program's own failures (1; 2 for the save file; 5 for the install dialog's
// heap; 112 for the button set), and 90 for a script used up.
const std::set<int> kListed = {0, 1, 2, 5, 90, 112};

class Monkey : public ::testing::TestWithParam<int> {
 protected:
  const Tree cd_ = snapshot(kDemo), z_ = snapshot(kDriveZ);

  // What went wrong in the run of s, one line each; empty when nothing did.
  std::vector<std::string> run_seed(const monkey::Seeded& s, e2e::Run& r) {
    TempDir run;
    const std::string c = run / "c", tmp = run / "tmp";
    fs::create_directories(c);
    fs::create_directories(tmp);
    write_file(run / "s.script", s.script);
    // Temporary files go where the test can see them: the install tools' scratch directories
    // ($TMPDIR) and the CD image's copies ($XDG_RUNTIME_DIR).
    std::vector<std::string> args = {"TMPDIR=" + tmp, "XDG_RUNTIME_DIR=" + tmp};
    // The hang guard: SIGTERM after 300 s (status 124), SIGKILL 10 s later. Generous: a run
    // the program ends itself takes a second at most, but one held in an effect loop until the
    // thousandth playback takes 3 s here and a minute in the sanitizer build.
    args.insert(args.end(),
                {"/usr/bin/timeout", "-k", "10", std::to_string(kGuard), ZUMBEL_BINARY});
    args.insert(args.end(), {"--headless", "--cd", kDemo, "--drive", "C=" + c, "--script",
                             "s.script", "--dos-runner", "", "--win-runner", ""});
    args.insert(args.end(), s.options.begin(), s.options.end());
    // Read to the end of a run the guard lets go on (a child left holding the output is let go
    // soon after the guard).
    r = e2e::run_program("/usr/bin/env", args, run.path(), (kGuard + 20) * 1000);

    std::vector<std::string> bad;
    if (r.status == 124)
      bad.push_back("hung: killed by the hang guard after " + std::to_string(kGuard) + " s");
    else if (r.status == -1)
      bad.push_back("killed by a signal");
    else if (!kListed.count(r.status))
      bad.push_back("exit status " + std::to_string(r.status) + ", not a listed one");
    if (r.status == 2 && has(r.err, "zumbel: script"))
      bad.push_back("the generator wrote a line zumbel does not understand");
    if (has(r.err, "Sanitizer") || has(r.err, "runtime error:"))
      bad.push_back("a sanitizer report on standard error");
    if (r.status == 0 && !has(r.out, "Gracias por utilizar mi Software"))
      bad.push_back("status 0 without the shutdown's farewell");
    // 90: the host cut the run short in whatever the program was doing; every other status is
    // the program's own end, which takes its save file away.
    const bool own_end = r.status >= 0 && r.status != 90 && r.status != 124;
    for (const auto& e : fs::recursive_directory_iterator(c)) {
      const std::string name = e.path().filename().string();
      const bool top = e.path().parent_path() == fs::path(c);
      if (top && lower(name) == "zumbel.cfg" && (!e.is_regular_file() || e.file_size() != 149))
        bad.push_back("C:\\" + name + " is not a file of 149 bytes");
      if (top && lower(name) == "zumbel.tmp" && own_end)
        bad.push_back("C:\\" + name + " left after the program's own end");
      if (name.size() > 1 && name[0] == '.' && has(name, ".zumbel-"))
        bad.push_back("a file half made left on C: " + fs::relative(e.path(), c).string());
    }
    for (const auto& e : fs::directory_iterator(tmp))
      bad.push_back("left in the temporary directory: " + e.path().filename().string());
    const std::string cd = differences(cd_, snapshot(kDemo));
    if (!cd.empty()) bad.push_back("the CD changed:\n" + cd);
    const std::string z = differences(z_, snapshot(kDriveZ));
    if (!z.empty()) bad.push_back("drive Z: changed:\n" + z);
    return bad;
  }
};

TEST_P(Monkey, EveryScriptEndsWithAListedStatusAndLeavesNothingBehind) {
  std::map<int, int> statuses;
  for (int i = 1; i <= kSeedsPerShard; ++i) {
    const uint32_t seed = static_cast<uint32_t>(GetParam() * kSeedsPerShard + i);
    const monkey::Seeded s = monkey::generate(seed);
    e2e::Run r;
    const std::vector<std::string> bad = run_seed(s, r);
    ++statuses[r.status];
    if (bad.empty()) continue;
    std::ostringstream m;
    m << "seed " << seed << ", exit status " << r.status << ":\n";
    for (const std::string& b : bad) m << "  " << b << "\n";
    m << "replay: mkdir -p c && " << ZUMBEL_BINARY << " --headless --cd " << kDemo
      << " --drive C=c --script s.script --dos-runner '' --win-runner ''";
    for (const std::string& o : s.options) m << " " << o;
    m << "\n--- s.script\n"
      << s.script << "--- standard error\n"
      << tail(r.err) << "--- standard output (its end)\n"
      << tail(r.out);
    ADD_FAILURE() << m.str();
  }
  std::ostringstream line;
  for (const auto& [status, n] : statuses) line << " status " << status << " x" << n;
  std::printf("exit statuses:%s\n", line.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "seeds_" + std::to_string(p.param * kSeedsPerShard + 1) + "_to_" +
                                  std::to_string((p.param + 1) * kSeedsPerShard);
                         });

}  // namespace
