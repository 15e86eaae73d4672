// The short form of the soak (bench/soak.sh runs the long one): programs run from the demo CD
// and pictures viewed, cycle after cycle in one headless process, without the memory growing;
// in the sanitizer build LeakSanitizer checks the end too.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

TEST(Soak, RunsAndViewsCycleAfterCycleWithoutGrowing) {
  const std::string cmd =
      std::string(ZUMBEL_SOURCE_DIR) + "/bench/soak.sh " + ZUMBEL_BINARY + " 60 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int rc = ::pclose(p);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("cycles: 60 in"), std::string::npos) << out;
  std::smatch m1, m60;
  const std::string text = out;
  ASSERT_TRUE(std::regex_search(text, m1, std::regex("cycle 1: RSS ([0-9]+) kB"))) << out;
  ASSERT_TRUE(std::regex_search(text, m60, std::regex("cycle 60: RSS ([0-9]+) kB"))) << out;
  if (out.find("leaks: 0 (LeakSanitizer)") != std::string::npos) return;  // its own check
  EXPECT_LE(std::stol(m60[1]) - std::stol(m1[1]), 1024) << out;
}

}  // namespace
