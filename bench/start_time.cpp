// Start-up times of programs run side by side: each command is started RUNS times, in turn with
// the others (so that a change of the machine's load meets them alike), and timed from before its
// start to its end, which for zumbel with ZUMBEL_EXIT_AT_FIRST_PICTURE is its first picture.
//   start_time RUNS NAME [VAR=VALUE...] PROGRAM [ARG...] [::: NAME ...]...
// VAR=VALUE words go into that command's environment. Prints "start NAME MIN MEDIAN MAX" in ms,
// a line per command in the order given; status 1 when a run did not end with status 0.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string name;
  std::vector<std::string> env, argv;
  std::vector<double> ms;
};

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (auto& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: start_time RUNS NAME [VAR=VALUE...] PROGRAM [ARG...] [::: ...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<Command> commands(1);
  for (int i = 2; i < argc; ++i) {
    Command& c = commands.back();
    if (std::strcmp(argv[i], ":::") == 0)
      commands.emplace_back();
    else if (c.name.empty())
      c.name = argv[i];
    else if (c.argv.empty() && std::strchr(argv[i], '=') && argv[i][0] != '/')
      c.env.push_back(argv[i]);
    else
      c.argv.push_back(argv[i]);
  }
  for (Command& c : commands) {
    if (c.argv.empty()) {
      std::fprintf(stderr, "start_time: %s has no program\n", c.name.c_str());
      return 2;
    }
    for (char** e = environ; *e; ++e) c.env.emplace_back(*e);  // the command's own come first
  }
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  int failed = 0;
  for (int r = 0; r < runs; ++r)
    for (Command& c : commands) {
      auto args = pointers(c.argv);
      auto env = pointers(c.env);
      const auto t0 = std::chrono::steady_clock::now();
      pid_t pid = 0;
      int status = 0;
      if (posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), env.data()) != 0 ||
          waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ++failed;
      const auto t1 = std::chrono::steady_clock::now();
      c.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
  for (Command& c : commands) {
    std::sort(c.ms.begin(), c.ms.end());
    std::printf("start %s %.2f %.2f %.2f\n", c.name.c_str(), c.ms.front(), c.ms[c.ms.size() / 2],
                c.ms.back());
  }
  if (failed) std::fprintf(stderr, "start_time: %d runs did not end with status 0\n", failed);
  return failed ? 1 : 0;
}
