// The host's options on zumbel's command line: taken out before the program sees its arguments,
// their defaults, --help and --version, and what is refused.
#include "platform/machine/hostopts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/machine/host_defaults.h"
#include "test_machine.h"

namespace {

// Puts the program's name in front, since the parser takes a whole argument vector, and fixes what
// its results depend on: working directory /work/here, home /home/u and, unless a test passes one,
// no XDG data directory. Expected paths can therefore be literals on whatever machine runs the
// test.
pc::HostCommand parse(std::vector<std::string> args, const std::string& xdg = "") {
  args.insert(args.begin(), "zumbel");
  return pc::parse_host_options(args, "/work/here", "/home/u", xdg);
}

TEST(HostOptions, AreTakenOutBeforeTheProgramSeesItsArguments) {
  // Host options are mixed in between the program's own, in both spellings (`--drive D=/data`,
  // `--xms-kb=0`). A parser that stopped at the first word it did not know, or left a host
  // option's value behind as an argument, would fail here.
  auto c = parse({"-3", "--cd", "cd", "--headless", "-NO_SND", "--drive", "D=/data", "--xms-kb=0",
                  "--cd-drive", "f", "-N:fondo.pcx", "--sound-card", "none", "--no-mouse"});
  ASSERT_EQ(c.action, pc::HostCommand::Run) << c.error;
  EXPECT_EQ(c.program_args, (std::vector<std::string>{"zumbel", "-3", "-NO_SND", "-N:fondo.pcx"}));
  EXPECT_EQ(c.config.cd_dir, "/work/here/cd");
  EXPECT_EQ(c.config.cd_drive, 'F');
  EXPECT_TRUE(c.config.headless);
  // Zero is a real amount, not a mark for unset: without the option the value is 16384.
  EXPECT_EQ(c.config.xms_kb, 0u);
  EXPECT_FALSE(c.config.sound_blaster);
  EXPECT_FALSE(c.config.mouse);
  ASSERT_EQ(c.config.drives.size(), 1u);
  EXPECT_EQ(c.config.drives[0], (std::pair<char, std::string>{'D', "/data"}));
  EXPECT_EQ(c.config.start_dir, "/work/here");
}

// Only the first `--` is swallowed. What follows is the program's, even words that would be host
// options: --no-mouse leaves config.mouse true, --help does not change the action, and the second
// `--` is passed on as an ordinary argument.
TEST(HostOptions, ALoneDoubleDashEndsThem) {
  auto c = parse({"--headless", "--", "-2", "--no-mouse", "--", "--help"});
  ASSERT_EQ(c.action, pc::HostCommand::Run) << c.error;
  EXPECT_TRUE(c.config.headless);
  EXPECT_TRUE(c.config.mouse);
  EXPECT_EQ(c.program_args,
            (std::vector<std::string>{"zumbel", "-2", "--no-mouse", "--", "--help"}));
  EXPECT_EQ(parse({"--"}).program_args, (std::vector<std::string>{"zumbel"}));
}

TEST(HostOptions, Defaults) {
  auto c = parse({});
  EXPECT_EQ(c.config.cd_dir, "/work/here");
  EXPECT_EQ(c.config.cd_drive, 'E');
  EXPECT_EQ(c.config.xms_kb, 16384u);
  EXPECT_TRUE(c.config.sound_blaster);
  // Zero cannot come from the command line, where `--scale 0` is refused, so it is free to mean
  // that no scale was asked for.
  EXPECT_EQ(c.config.scale, 0);  // fitted to the screen when the window opens
  EXPECT_EQ(parse({"--scale", "3"}).config.scale, 3);
  EXPECT_EQ(parse({"--scale", "1.5"}).config.scale, 1.5);
  EXPECT_EQ(parse({"--scale=3/2"}).config.scale, 1.5);
  EXPECT_EQ(parse({"--scale", "8"}).config.scale, 8);
  EXPECT_EQ(c.config.default_c_dir, "/home/u/.local/share/zumbel/C");
  EXPECT_EQ(parse({}, "/xdg").config.default_c_dir, "/xdg/zumbel/C");
  // --dos-runner fills the Windows runner as well: win_runner is dosbox here though no other
  // option was given.
  EXPECT_EQ(parse({"--dos-runner", "dosbox"}).config.win_runner, "dosbox");
  // A leading bar marks a command, kept word for word; out.prn is a file name and is joined to the
  // working directory.
  EXPECT_EQ(parse({"--printer", "|lpr"}).config.printer, "|lpr");
  EXPECT_EQ(parse({"--printer", "out.prn"}).config.printer, "/work/here/out.prn");
  EXPECT_FALSE(c.config.printer_raw);  // readable text unless asked
  EXPECT_TRUE(parse({"--printer-raw", "--printer", "|lp"}).config.printer_raw);
}

TEST(HostOptions, HelpVersionAndRefusals) {
  EXPECT_EQ(parse({"-1", "--help"}).action, pc::HostCommand::Help);
  EXPECT_EQ(parse({"--version"}).action, pc::HostCommand::Version);
  EXPECT_EQ(parse({"-h"}).action, pc::HostCommand::Help);
  EXPECT_EQ(parse({"--", "-h"}).program_args, (std::vector<std::string>{"zumbel", "-h"}));
  // For --scale, 8 and 1.5 pass in Defaults while 8.5 and 0.5 are out of range. The other refused
  // scales are matters of form: no digit before the point, nothing or zero after the slash, a
  // second point, a comma.
  for (auto bad : std::vector<std::vector<std::string>>{{"--cd"},
                                                        {"--cd-drive", "EE"},
                                                        {"--drive", "C"},
                                                        {"--drive", "CC=/x"},
                                                        {"--xms-kb", "-1"},
                                                        {"--xms-kb", "70000"},
                                                        {"--sound-card", "gus"},
                                                        {"--scale", "0"},
                                                        {"--scale", "0.5"},
                                                        {"--scale", "8.5"},
                                                        {"--scale", "3/0"},
                                                        {"--scale", "1.5.2"},
                                                        {"--scale", ".5"},
                                                        {"--scale", "2/"},
                                                        {"--scale", "1,5"},
                                                        {"--frobnicate"}}) {
    auto c = parse(bad);
    EXPECT_EQ(c.action, pc::HostCommand::Error) << bad[0];
    EXPECT_FALSE(c.error.empty());
  }
}

}  // namespace

namespace {

TEST(HostOptions, DosPathAndRunners) {
  auto c = parse({"--dos-path", "C:\\DOS;Z:\\", "--dos-runner", ""});
  ASSERT_EQ(c.action, pc::HostCommand::Run) << c.error;
  EXPECT_EQ(c.config.dos_path, "C:\\DOS;Z:\\");
  EXPECT_TRUE(c.config.dos_runner_given);
  EXPECT_EQ(c.config.dos_runner, "") << "given empty: no DOS runner";
  EXPECT_FALSE(c.config.win_runner_given);
  EXPECT_EQ(parse({}).config.dos_path, "Z:\\");
  EXPECT_EQ(parse({"--dos-path", std::string(128, 'x')}).action, pc::HostCommand::Error);
}

TEST(HostOptions, SpeechIsOffUnlessAskedForAndItsCommandImpliesIt) {
  auto off = parse({});
  EXPECT_FALSE(off.config.speak);
  EXPECT_EQ(off.config.speak_cmd, "espeak-ng -v es");
  auto on = parse({"--speak", "-1"});
  ASSERT_EQ(on.action, pc::HostCommand::Run) << on.error;
  EXPECT_TRUE(on.config.speak);
  EXPECT_EQ(on.program_args, (std::vector<std::string>{"zumbel", "-1"}));
  for (auto given : std::vector<std::vector<std::string>>{{"--speak-cmd", "say -r 200"},
                                                          {"--speak-cmd=say -r 200"}}) {
    auto c = parse(given);
    ASSERT_EQ(c.action, pc::HostCommand::Run) << c.error;
    EXPECT_TRUE(c.config.speak) << given[0];
    EXPECT_EQ(c.config.speak_cmd, "say -r 200") << given[0];
  }
  // A command of nothing but blanks is refused like a missing one, so speech cannot be switched on
  // with no command to start.
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--speak-cmd"}, {"--speak-cmd", " \t"}, {"--speak-cmd", ""}})
    EXPECT_EQ(parse(bad).action, pc::HostCommand::Error) << bad.size();
}

// The runners a user gets from what is installed, beside a binary laid out as the build tree or
// an install prefix lays it out.
TEST(HostDefaults, ToolDirectoryAndRunnersFromWhatIsInstalled) {
  testing_support::TempDir t;
  namespace fs = std::filesystem;
  fs::create_directories(t / "build/lib/zumbel/drive-z");
  fs::create_directories(t / "prefix/bin");
  fs::create_directories(t / "prefix/lib/zumbel");
  fs::create_directories(t / "hostbin");
  // The tool directory is lib/zumbel beside the binary (build tree) or ../lib/zumbel from it
  // (install prefix). The answer is the joined path as it stands: the `..` is not resolved, so the
  // comparison has to spell it. With neither directory present the result is empty.
  EXPECT_EQ(pc::find_tool_dir(t / "build/zumbel"), t / "build/lib/zumbel");
  EXPECT_EQ(pc::find_tool_dir(t / "prefix/bin/zumbel"), t / "prefix/bin/../lib/zumbel");
  EXPECT_EQ(pc::find_tool_dir(t / "hostbin/zumbel"), "");

  auto program = [](const std::string& p) {
    testing_support::write_file(p, "#!/bin/sh\n");
    ::chmod(p.c_str(), 0755);
  };
  program(t / "build/lib/zumbel/dosbox-runner");
  // Copied into a string before PATH is changed, because setenv may invalidate the pointer getenv
  // returned.
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  // dosbox alone serves both kinds of program through dosbox-runner; wine, when present, takes the
  // Windows ones and leaves the DOS ones as they were. With nothing installed both stay empty,
  // although dosbox-runner itself is in the tool directory in every case.
  struct Case {
    std::vector<const char*> installed;
    std::string dos, win;
  } cases[] = {
      {{}, "", ""},
      {{"dosbox"}, t / "build/lib/zumbel/dosbox-runner", t / "build/lib/zumbel/dosbox-runner"},
      {{"wine"}, "", t / "hostbin/wine"},
      {{"dosbox", "wine"}, t / "build/lib/zumbel/dosbox-runner", t / "hostbin/wine"},
  };
  for (const Case& k : cases) {
    // Emptied for each case, with PATH narrowed to it: a dosbox left from the second case, or one
    // installed on the host, would otherwise give the wine case a DOS runner.
    fs::remove_all(t / "hostbin");
    fs::create_directories(t / "hostbin");
    for (const char* p : k.installed) program(t / ("hostbin/" + std::string(p)));
    ::setenv("PATH", (t / "hostbin").c_str(), 1);
    pc::MachineConfig c;
    pc::host_defaults(c, t / "build/zumbel");
    EXPECT_EQ(c.tool_dir, t / "build/lib/zumbel");
    // An assertion, since the picker is called through this pointer below. It is a plain function
    // pointer, so the configuration has to be passed to it.
    ASSERT_EQ(c.pick_defaults, &pc::pick_runners);
    EXPECT_EQ(c.dos_runner, "") << "picked at the first child only";
    c.pick_defaults(c);
    EXPECT_EQ(c.dos_runner, k.dos) << k.installed.size();
    EXPECT_EQ(c.win_runner, k.win) << k.installed.size();
  }
  // What the user gives stays, even empty.
  pc::MachineConfig given;
  given.dos_runner_given = given.win_runner_given = true;
  pc::host_defaults(given, t / "build/zumbel");
  // No picker is left behind to fill the runners in later.
  EXPECT_EQ(given.pick_defaults, nullptr);
  EXPECT_EQ(given.dos_runner, "");
  EXPECT_EQ(given.win_runner, "");
  ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
