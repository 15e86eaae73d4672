// The process entry point: host options, the emulated PC, then the program's main.
#include "platform/machine/crt0.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/cp850.h"
#include "platform/dos/faults.h"
#include "platform/dos/rtl.h"
#include "platform/machine/backend_choice.h"
#include "platform/machine/drive_checks.h"
#include "platform/machine/host_defaults.h"
#include "platform/machine/hostopts.h"
#include "platform/machine/machine.h"
#include "platform/posix/signals.h"

#undef main

int main(int argc, char* argv[]) {
  std::vector<std::string> args(argv, argv + argc);
  char cwd[PATH_MAX];
  std::string here = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  pc::HostCommand cmd = pc::parse_host_options(args, here, home ? home : "", xdg ? xdg : "");

  switch (cmd.action) {
    case pc::HostCommand::Help: std::fputs(pc::host_usage().c_str(), stdout); return 0;
    case pc::HostCommand::Version: std::printf("zumbel %s\n", ZUMBEL_VERSION); return 0;
    case pc::HostCommand::Error:
      std::fprintf(stderr, "zumbel: %s\nTry 'zumbel --help' for the options.\n", cmd.error.c_str());
      return 2;
    case pc::HostCommand::Run: break;
  }

  char exe[PATH_MAX];
  ssize_t exe_len = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string exe_path = exe_len > 0 ? std::string(exe, static_cast<size_t>(exe_len)) : "";
  pc::host_defaults(cmd.config, exe_path);

  std::string why_not;
  if (!pc::check_cd_path(cmd.config, &why_not)) {
    std::fprintf(stderr, "zumbel: %s\n", why_not.c_str());
    return 2;
  }

  std::unique_ptr<host::Backend> backend = pc::choose_backend(cmd.config, exe_path, &why_not);
  if (!backend) {
    std::fprintf(stderr,
                 "zumbel: cannot open a window (%s); to run without one, use --headless "
                 "with --script FILE\n",
                 why_not.c_str());
    return 3;
  }
  // Faults made on purpose, for tests of how the program meets a failing host.
  if (const char* faults = std::getenv("ZUMBEL_FAULTS")) {
    std::string why;
    if (!pc::faults_configure(faults, &why)) {
      std::fprintf(stderr, "zumbel: ZUMBEL_FAULTS: %s\n", why.c_str());
      return 2;
    }
  }
  // For runs that must choose the same pictures at random (the page's tests against the native
  // program).
  if (const char* v = std::getenv("ZUMBEL_SEED"); v && *v)
    pc::rtl_fix_seed(true, static_cast<unsigned>(std::strtoul(v, nullptr, 10)));
  // For the start-up benchmark: the process ends once the first picture is shown.
  if (const char* v = std::getenv("ZUMBEL_EXIT_AT_FIRST_PICTURE"))
    cmd.config.exit_at_first_picture = *v != 0;
  std::fputs(pc::drive_warnings(cmd.config).c_str(), stderr);
  cmd.config.end_note = pc::outside_cd_note(cmd.config);
  // Before the script is read: a request while a long one loads is then taken at the first wait.
  pc::signals_install();
  pc::machine_boot(cmd.config, std::move(backend));

  // The program sees its arguments as DOS does, in code page 850.
  for (auto& a : cmd.program_args) {
    std::string bytes;
    if (cp850::from_utf8(a, bytes)) a = bytes;
  }
  std::vector<char*> program_argv;
  for (auto& a : cmd.program_args) program_argv.push_back(a.data());
  program_argv.push_back(nullptr);
  int status = dos_main(static_cast<int>(cmd.program_args.size()), program_argv.data());
  dos::exit(status);
}
