// Runs of the program that cannot open a window (no display in their environment), and runs
// whose shared libraries the dynamic loader reports (LD_DEBUG=files): which libraries a run
// maps, and from where it took the window module.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_zumbel.h"

namespace e2e {

// Our environment without a display: a window run can only say why it opens none.
inline std::vector<std::string> environment_without_display() {
  std::vector<std::string> env = pc::host_environment();
  std::erase_if(env, [](const std::string& v) {
    return v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
           v.rfind("SDL_VIDEODRIVER=", 0) == 0;
  });
  return env;
}

// The program at bin, without --headless and without a display, in cwd.
inline Run run_without_display(const std::string& bin, const std::string& cwd) {
  pc::HostChild child = program(bin, {}, cwd);
  child.env = environment_without_display();
  return run_child(child);
}

struct LoadedRun {
  Run run;
  std::vector<std::string> loaded;  // each shared object as the loader names it
  bool has(const std::string& name) const {
    return std::find(loaded.begin(), loaded.end(), name) != loaded.end();
  }
  bool has_like(const std::string& part) const {
    return std::any_of(loaded.begin(), loaded.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

// The program at bin with args in cwd (without a display), the loader's report written under
// scratch: every shared object it mapped, once, the NEEDED ones by their names, those opened at
// run time by the path they were opened at.
inline LoadedRun run_traced(const std::string& bin, const std::vector<std::string>& args,
                            const std::string& cwd, const std::string& scratch) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(scratch) / "loader";
  fs::create_directories(dir);
  pc::HostChild child = program(bin, args, cwd);
  child.env = environment_without_display();
  child.env.push_back("LD_DEBUG=files");
  child.env.push_back("LD_DEBUG_OUTPUT=" + (dir / "ld").string());
  LoadedRun r;
  r.run = run_child(child);
  for (const auto& f : fs::directory_iterator(dir)) {
    std::ifstream in(f.path());
    for (std::string line; std::getline(in, line);) {
      const auto at = line.find("file=");
      const auto end = line.find(" [", at);
      if (at == std::string::npos || end == std::string::npos) continue;
      const std::string name = line.substr(at + 5, end - at - 5);
      if (!r.has(name)) r.loaded.push_back(name);
    }
  }
  return r;
}

}  // namespace e2e
