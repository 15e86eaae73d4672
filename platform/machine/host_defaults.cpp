// The defaults the host fills in: the tool directory and the demo CD beside the executable, and
// the runners of DOS and Windows children found among the installed programs.
#include "platform/machine/host_defaults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/posix/process.h"

namespace pc {
namespace {

bool is_dir(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty path fails stat and gives false, which pick_runners relies on when there is no runner
// directory. The regular-file test keeps out directories, which pass X_OK too.
bool is_executable(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::string find_tool_dir(const std::string& exe_path) {
  auto slash = exe_path.rfind('/');
  if (slash == std::string::npos) return "";
  std::string dir = exe_path.substr(0, slash);
  // The build tree's place is tried first. For /usr/bin/zumbel the candidates are
  // /usr/bin/lib/zumbel, then /usr/bin/../lib/zumbel.
  for (const std::string& d : {dir + "/lib/zumbel", dir + "/../lib/zumbel"})
    if (is_dir(d)) return d;
  return "";
}

std::string find_demo_cd(const std::string& exe_path) {
  auto slash = exe_path.rfind('/');
  if (slash == std::string::npos) return "";
  std::string dir = exe_path.substr(0, slash);
  for (const std::string& d : {dir + "/../share/zumbel/demo-cd", dir + "/demo-cd"}) {
    char resolved[PATH_MAX];
    if (is_dir(d) && ::realpath(d.c_str(), resolved)) return resolved;
  }
  return "";
}

void pick_runners(ChildRunners& c) {
  if (!c.dos_runner_given) {
    std::string runner = c.runner_dir.empty() ? "" : c.runner_dir + "/dosbox-runner";
    // Both are needed: the script in runner_dir and DOSBox on the PATH. Otherwise the runner is
    // empty.
    c.dos_runner =
        is_executable(runner) && !host_find_program("dosbox").empty() ? runner : std::string();
  }
  // Comes after the DOS runner is settled, because without wine its value, given or just picked,
  // is copied here.
  if (!c.win_runner_given) {
    std::string wine = host_find_program("wine");
    c.win_runner = !wine.empty() ? wine : c.dos_runner;
  }
}

void host_defaults(MachineConfig& c, const std::string& exe_path) {
  if (c.tool_dir.empty()) c.tool_dir = find_tool_dir(exe_path);
  if (c.demo_cd.empty()) c.demo_cd = find_demo_cd(exe_path);
  // Must follow the search for tool_dir, since pick_runners sees only this copy.
  c.runner_dir = c.tool_dir;
  // With both runners given the hook is not set.
  if (!c.dos_runner_given || !c.win_runner_given) c.pick_defaults = pick_runners;
}

}  // namespace pc
