// Drive Z:'s install tools and host links, run as zumbel runs them on small drives made here,
// with a directory "fuera" beside the drives that nothing may touch: DOS paths that a link
// leads outside their drive refused.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dos_run.h"
#include "tool_fixture.h"

namespace fs = std::filesystem;

namespace {

// Everything below a directory, links not followed: a file as its bytes, a directory as "/",
// a link as "-> target", anything else as "?".
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!fs::is_directory(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).string();
    if (e.is_symlink())
      out[rel] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      out[rel] = "/";
    else if (e.is_regular_file())
      out[rel] = cdtest::slurp(e.path().string());
    else
      out[rel] = "?";
  }
  return out;
}

// Drives E: (a program in Prog) and C:, the directory outside them, and the scratch directory
// the tools get as TMPDIR, which each run must leave empty.
class DosLinks : public ::testing::Test {
 protected:
  cdtest::Scratch tmp;
  fs::path e = tmp.dir / "E", c = tmp.dir / "C", fuera = tmp.dir / "fuera",
           scratch = tmp.dir / "scratch", staging = tmp.dir / "staging";

  void SetUp() override {
    for (const fs::path& d : {e / "Prog", c, fuera, scratch, staging}) fs::create_directories(d);
    cdtest::write((fuera / "CLAVE.TXT").string(), "secreto\n");
  }

  cdtest::DosRun run(const std::string& name, const std::vector<std::string>& args) {
    cdtest::DosChild child;
    child.file = (fs::path(ZUMBEL_TOOL_DIR) / "drive-z" / (name + ".EXE")).string();
    child.args = args;
    child.cwd = (e / "Prog").string();
    child.vars = {{"ZUMBEL_DRIVE_E", e.string()},
                  {"ZUMBEL_DRIVE_C", c.string()},
                  {"ZUMBEL_CWD", "E:\\Prog"},
                  {"TMPDIR", scratch.string()}};
    return cdtest::dos_run(child);
  }

  // Runs a shell command line in staging (to make archives there), failing the test if it fails.
  void make(const std::string& cmd) {
    auto r = cdtest::run("cd '" + staging.string() + "' && " + cmd, tmp);
    ASSERT_EQ(r.status, 0) << cmd << ": " << r.err;
  }
};

bool have(const char* program) { return cdtest::have_program(program); }

// A DOS path whose existing part a link leads outside its drive is refused as a bad drive is
// (as not found for an archive a pattern matches); a link that stays inside is followed.
TEST_F(DosLinks, ADosPathThatALinkLeadsOutsideItsDriveIsRefused) {
  bool zips = have("zip") && have("unzip");
  cdtest::write((e / "Prog/LEEME.TXT").string(), "leeme\n");
  if (zips) {
    make("zip -q " + (e / "Prog/L.ZIP").string() + " -j " + (e / "Prog/LEEME.TXT").string() +
         " && cp " + (e / "Prog/L.ZIP").string() + " " + (fuera / "X.ZIP").string());
  }
  fs::create_directory_symlink(fuera, e / "FUERA");
  fs::create_symlink(fuera / "X.ZIP", e / "Prog/X.ZIP");
  fs::create_directory_symlink("Prog", e / "ATAJO");
  fs::create_directory_symlink(fuera, c / "FUERA");
  fs::create_directory_symlink(fuera / "NADA", c / "NADA");
  fs::create_directories(c / "REAL");
  fs::create_directory_symlink("REAL", c / "ATAJO");

  struct Case {
    const char* tool;
    std::vector<std::string> args;
    int status;
    const char* says;
    const char* lands;  // a file that must then be below C:, or nullptr
    bool can;
  } cases[] = {
      {"XCOPY", {"E:\\FUERA\\*.*", "C:\\D"}, 4, "Ruta no válida: E:\\FUERA\\*.*", nullptr, true},
      {"XCOPY", {"e:\\fuera", "C:\\D", "/s"}, 4, "Ruta no válida", nullptr, true},
      {"XCOPY",
       {"E:\\PROG\\*.*", "C:\\FUERA\\D"},
       4,
       "Ruta no válida: C:\\FUERA\\D",
       nullptr,
       true},
      {"XCOPY", {"E:\\PROG\\*.*", "C:\\NADA"}, 4, "Ruta no válida: C:\\NADA", nullptr, true},
      {"PKUNZIP", {"E:\\FUERA\\*.ZIP", "C:\\D"}, 2, "Ruta no válida", nullptr, zips},
      {"PKUNZIP",
       {"E:\\PROG\\X.ZIP", "C:\\D"},
       9,
       "No se encuentra E:\\PROG\\X.ZIP",
       nullptr,
       zips},
      {"PKUNZIP", {"E:\\PROG\\L.ZIP", "C:\\FUERA"}, 2, "Ruta no válida: C:\\FUERA", nullptr, zips},
      {"ARJ", {"x", "E:\\PROG\\*.ARJ", "c:\\fuera\\t"}, 2, "Ruta no válida", nullptr, have("arj")},
      {"XCOPY",
       {"E:\\ATAJO\\*.*", "C:\\ATAJO"},
       0,
       "archivo(s) copiado(s)",
       "REAL/LEEME.TXT",
       true},
      {"PKUNZIP",
       {"E:\\ATAJO\\L.ZIP", "C:\\ATAJO\\PZ"},
       0,
       "Descomprimiendo",
       "REAL/PZ/LEEME.TXT",
       zips},
  };
  const auto outside = tree(fuera);
  std::string not_run;
  for (const Case& k : cases) {
    std::string what = std::string(k.tool) + " " + k.args[k.args.size() - 2] + " " + k.args.back();
    if (!k.can) {
      not_run += " " + what;
      continue;
    }
    fs::remove_all(c / "D");
    fs::remove_all(c / "REAL");
    fs::create_directories(c / "REAL");
    auto r = run(k.tool, k.args);
    EXPECT_EQ(r.status, k.status) << what << ": " << r.out;
    EXPECT_NE(r.out.find(k.says), std::string::npos) << what << ": " << r.out;
    EXPECT_TRUE(r.err.empty()) << what << ": " << r.err;
    if (k.lands) {
      EXPECT_EQ(cdtest::slurp((c / k.lands).string()), "leeme\n") << what;
    }
    EXPECT_FALSE(fs::exists(c / "D")) << what;
    EXPECT_EQ(tree(fuera), outside) << what;
  }
  if (!not_run.empty()) GTEST_SKIP() << "zip, unzip or arj is not installed for:" << not_run;
}

}  // namespace
