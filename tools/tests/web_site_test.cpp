// zumbel-cd web: the site holds the page, the program and the CD's files, the manifest says
// every directory and file with its size and executable bit, links are left out, and a missing
// program refuses the whole site.
#include "tools/web_site.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/atomic_file.h"
#include "tools/tests/tool_fixture.h"

namespace fs = std::filesystem;
using cdtest::Scratch;

namespace {

// A CD with a subdirectory, a file with blanks and capitals in its name, an executable, an
// empty file and a link that leads out of it; and a program directory with the page's files.
struct WebSite : ::testing::Test {
  Scratch s;
  std::string cd = s / "cd", program = s / "program", out = s / "site";
  void SetUp() override {
    fs::create_directories(cd + "/JUEGOS/Damas");
    cdtest::write(cd + "/DATOS.DAT", "catalog");
    cdtest::write(cd + "/JUEGOS/Damas/Leeme Ya.TXT", "hola");
    cdtest::write(cd + "/JUEGOS/Damas/DAMAS", "#!/bin/sh\n");
    ::chmod((cd + "/JUEGOS/Damas/DAMAS").c_str(), 0755);
    cdtest::write(cd + "/VACIO", "");
    fs::create_directory_symlink("/etc", cd + "/ETC");
    fs::create_directories(program);
    for (const char* f : cdtools::kWebProgramFiles) cdtest::write(program + "/" + f, f);
  }
};

TEST_F(WebSite, TheManifestListsTheTreeWithSizesAndExecutables) {
  cdtools::WebSiteReport r = cdtools::make_web_site(cd, program, out);
  EXPECT_EQ(r.dirs, 2);
  EXPECT_EQ(r.files, 4);
  EXPECT_EQ(r.bytes, 7u + 4u + 10u);
  EXPECT_EQ(r.links_left_out, 1);
  const auto m = nlohmann::json::parse(cdtest::slurp(out + "/manifest.json"));
  EXPECT_EQ(m["dirs"], nlohmann::json({"JUEGOS", "JUEGOS/Damas"}));
  const nlohmann::json files = {
      {{"p", "DATOS.DAT"}, {"s", 7}, {"x", 0}},
      {{"p", "JUEGOS/Damas/DAMAS"}, {"s", 10}, {"x", 1}},
      {{"p", "JUEGOS/Damas/Leeme Ya.TXT"}, {"s", 4}, {"x", 0}},
      {{"p", "VACIO"}, {"s", 0}, {"x", 0}},
  };
  EXPECT_EQ(m["files"], files);
  // The files beside the page as they are on the CD, the page's own at the top.
  EXPECT_EQ(cdtest::slurp(out + "/cd/JUEGOS/Damas/Leeme Ya.TXT"), "hola");
  EXPECT_TRUE(fs::exists(out + "/cd/VACIO"));
  EXPECT_FALSE(fs::exists(out + "/cd/ETC"));
  for (const char* f : cdtools::kWebProgramFiles) EXPECT_EQ(cdtest::slurp(out + "/" + f), f);
}

TEST_F(WebSite, AMissingProgramFileOrCdRefusesTheSite) {
  fs::remove(program + "/zumbel.wasm");
  try {
    cdtools::make_web_site(cd, program, out);
    FAIL() << "made without the program";
  } catch (const cdtools::Error& e) {
    EXPECT_NE(std::string(e.what()).find("zumbel.wasm"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(out)) << "nothing written";
  cdtest::write(program + "/zumbel.wasm", "zumbel.wasm");
  EXPECT_THROW(cdtools::make_web_site(s / "none", program, out), cdtools::Error);
}

}  // namespace
