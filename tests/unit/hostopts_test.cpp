#include "platform/machine/hostopts.h"

#include <gtest/gtest.h>

namespace {

pc::HostCommand parse(std::vector<std::string> args, const std::string& xdg = "") {
  args.insert(args.begin(), "zumbel");
  return pc::parse_host_options(args, "/work/here", "/home/u", xdg);
}

TEST(HostOptions, AreTakenOutBeforeTheProgramSeesItsArguments) {
  auto c = parse({"-3", "--cd", "cd", "--headless", "-NO_SND", "--drive", "D=/data", "--xms-kb=0",
                  "--cd-drive", "f", "-N:fondo.pcx", "--sound-card", "none", "--no-mouse"});
  ASSERT_EQ(c.action, pc::HostCommand::Run) << c.error;
  EXPECT_EQ(c.program_args, (std::vector<std::string>{"zumbel", "-3", "-NO_SND", "-N:fondo.pcx"}));
  EXPECT_EQ(c.config.cd_dir, "/work/here/cd");
  EXPECT_EQ(c.config.cd_drive, 'F');
  EXPECT_TRUE(c.config.headless);
  EXPECT_EQ(c.config.xms_kb, 0u);
  EXPECT_FALSE(c.config.sound_blaster);
  EXPECT_FALSE(c.config.mouse);
  ASSERT_EQ(c.config.drives.size(), 1u);
  EXPECT_EQ(c.config.drives[0], (std::pair<char, std::string>{'D', "/data"}));
  EXPECT_EQ(c.config.start_dir, "/work/here");
}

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
  EXPECT_EQ(c.config.scale, 0);  // fitted to the screen when the window opens
  EXPECT_EQ(parse({"--scale", "3"}).config.scale, 3);
  EXPECT_EQ(c.config.default_c_dir, "/home/u/.local/share/zumbel/C");
  EXPECT_EQ(parse({}, "/xdg").config.default_c_dir, "/xdg/zumbel/C");
  EXPECT_EQ(parse({"--dos-runner", "dosbox"}).config.win_runner, "dosbox");
  EXPECT_EQ(parse({"--printer", "|lpr"}).config.printer, "|lpr");
  EXPECT_EQ(parse({"--printer", "out.prn"}).config.printer, "/work/here/out.prn");
}

TEST(HostOptions, HelpVersionAndRefusals) {
  EXPECT_EQ(parse({"-1", "--help"}).action, pc::HostCommand::Help);
  EXPECT_EQ(parse({"--version"}).action, pc::HostCommand::Version);
  EXPECT_EQ(parse({"-h"}).action, pc::HostCommand::Help);
  EXPECT_EQ(parse({"--", "-h"}).program_args, (std::vector<std::string>{"zumbel", "-h"}));
  for (auto bad : std::vector<std::vector<std::string>>{{"--cd"},
                                                        {"--cd-drive", "EE"},
                                                        {"--drive", "C"},
                                                        {"--drive", "CC=/x"},
                                                        {"--xms-kb", "-1"},
                                                        {"--xms-kb", "70000"},
                                                        {"--sound-card", "gus"},
                                                        {"--scale", "0"},
                                                        {"--frobnicate"}}) {
    auto c = parse(bad);
    EXPECT_EQ(c.action, pc::HostCommand::Error) << bad[0];
    EXPECT_FALSE(c.error.empty());
  }
}

}  // namespace
