// The whole program on fuzz bytes: they become its arguments and an input script
// (program_input.h), carried out headless on a copy of the demo CD with a C: of its own
// (program_run.h). A run that does not end within its budget of the machine's time, a file
// touched outside C:, or an options file left at another size than 149 bytes is a finding.
//
// ZUMBEL_FUZZ_PROGRAM_SHOW=1 writes each input's arguments, script and end to standard error
// (to run it again with the real zumbel); ZUMBEL_FUZZ_PROGRAM_TWICE=1 runs each input twice and
// aborts when the second run's console output, end, screen or C: differ from the first's: the
// check that every run starts from the same state.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/program_input.h"
#include "fuzz/program_run.h"

namespace {

bool env_on(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && *v != '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool show = env_on("ZUMBEL_FUZZ_PROGRAM_SHOW");
  static const bool twice = env_on("ZUMBEL_FUZZ_PROGRAM_TWICE");
  const fuzz::ProgramInput in = fuzz::decode_program_input(data, size);
  const fuzz::ProgramRun run = fuzz::run_program(in, twice);
  if (show) {
    std::string args;
    for (const std::string& a : in.args) args += " " + a;
    if (in.options_word >= 0) args += " (C:\\ZUMBEL.CFG: " + std::to_string(in.options_word) + ")";
    std::fprintf(stderr,
                 "--- args:%s\n%s--- status %d at %llu ms (%llu ms without sound, %d playbacks), "
                 "console %016llx%s\n",
                 args.c_str(), in.script.c_str(), run.status,
                 static_cast<unsigned long long>(run.end_us / 1000),
                 static_cast<unsigned long long>(run.silent_us / 1000), run.playbacks,
                 static_cast<unsigned long long>(run.console),
                 run.child_ran ? ", a child ran" : "");
  }
  if (twice) {
    const fuzz::ProgramRun again = fuzz::run_program(in, true);
    std::string what;
    if (again.status != run.status || again.end_us != run.end_us) what += " status or end,";
    // A child's output, on the console and the text screen, is its own.
    const bool own = !run.child_ran && !again.child_ran;
    if (own && again.console != run.console) what += " console,";
    if (own && again.screen != run.screen) what += " screen,";
    if (again.c_files != run.c_files) what += " C:,";
    if (!what.empty()) {
      what.pop_back();
      std::fprintf(stderr, "fuzz_program: the same input ran differently the second time:%s\n",
                   what.c_str());
      std::abort();
    }
  }
  return 0;
}
