// The window backend is a module opened only when a window is asked for: a headless run maps
// none of the window's or the sound's libraries, a window run takes the module from beside the
// binary (and, installed, from the prefix: installed_test.cpp), and a module missing or broken is
// named in the one line of a run that cannot open a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "loaded_libraries.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNoWindowLibrary =
    "SDL|X11|xcb|Xext|Xrandr|Xi\\.|Xcursor|wayland|decor|xkbcommon|pulse|asound|dbus|drm|gbm";

TEST(WindowModule, AHeadlessRunMapsNoWindowOrSoundLibrary) {
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  write_file(work / "s.script", "wait 300\nkey alt+s\n");
  const e2e::LoadedRun r = e2e::run_traced(
      ZUMBEL_BINARY,
      {"--headless", "--drive", "C=" + c.path(), "--script", work / "s.script", "-5"}, cd.path(),
      work.path());
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_FALSE(r.loaded.empty()) << "the loader reported nothing";
  const std::regex window(kNoWindowLibrary);
  for (const auto& lib : r.loaded) EXPECT_FALSE(std::regex_search(lib, window)) << lib;
  // The C run-time and what the program needs on every path, no more.
  EXPECT_LE(r.loaded.size(), 15u) << ::testing::PrintToString(r.loaded);
}

// Without a display the module itself says so: found, loaded, every symbol bound, its entry
// called. Its libraries come with it.
TEST(WindowModule, AWindowRunOpensTheModuleBesideTheBinaryInTheBuildTree) {
  TempDir cd, work;
  e2e::make_cd_tree(cd.path());
  const e2e::LoadedRun r = e2e::run_traced(ZUMBEL_BINARY, {}, cd.path(), work.path());
  EXPECT_EQ(r.run.status, 3);
  EXPECT_EQ(
      r.run.err,
      "zumbel: cannot open a window (no display: neither DISPLAY nor WAYLAND_DISPLAY is set); "
      "to run without one, use --headless with --script FILE\n");
  EXPECT_TRUE(r.has(std::string(ZUMBEL_BUILD_DIR) + "/lib/zumbel/window-sdl.so"))
      << ::testing::PrintToString(r.loaded);
  EXPECT_TRUE(r.has_like("libSDL2")) << ::testing::PrintToString(r.loaded);
}

// A copy of the binary far from the build tree, with the module's place empty or holding a file
// that is no library.
TEST(WindowModule, AMissingOrBrokenModuleIsNamed) {
  struct Case {
    const char* what;
    const char* module;  // nullptr: none
    std::string reason;  // after "cannot open a window (", with @ for the copy's directory
  };
  const Case cases[] = {
      {"missing", nullptr,
       "the window module is missing: neither @/bin/lib/zumbel/window-sdl.so nor "
       "@/bin/../lib/zumbel/window-sdl.so is there"},
      {"no library", "not a library\n",
       "the window module does not load: @/bin/../lib/zumbel/window-sdl.so: "},
  };
  for (const Case& k : cases) {
    TempDir root, cd;
    e2e::make_cd_tree(cd.path());
    fs::create_directories(root / "bin");
    fs::copy_file(ZUMBEL_BINARY, root / "bin/zumbel");
    if (k.module) {
      fs::create_directories(root / "lib/zumbel");
      write_file(root / "lib/zumbel/window-sdl.so", k.module);
    }
    const e2e::Run r = e2e::run_without_display(root / "bin/zumbel", cd.path());
    EXPECT_EQ(r.status, 3) << k.what;
    const std::string reason =
        std::regex_replace(k.reason, std::regex("@"), fs::canonical(root.path()).string());
    EXPECT_EQ(r.err.rfind("zumbel: cannot open a window (" + reason, 0), 0u) << k.what << "\n"
                                                                             << r.err;
    EXPECT_NE(r.err.find("); to run without one, use --headless with --script FILE\n"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
