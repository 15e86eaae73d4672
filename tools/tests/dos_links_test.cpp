// Drive Z:'s install tools and host links, run as zumbel runs them on small drives made here,
// with a directory "fuera" beside the drives that nothing may touch: the link members of
// archives left out with a line (the one a first archive made no longer there for a second to
// write through), links met below the target replaced and never written through, XCOPY passing
// over the links of its source, and DOS paths that a link leads outside their drive refused;
// and targets on the drives zumbel keeps read-only (the CD) refused.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tools/tests/dos_run.h"
#include "tools/tests/tool_fixture.h"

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

// What below root is neither a file nor a directory (links, FIFOs), one a line.
std::string strays(const fs::path& root) {
  std::string out;
  for (const auto& [rel, what] : tree(root))
    if (what == "?" || what.rfind("-> ", 0) == 0) out += rel + " " + what + "\n";
  return out;
}

std::set<std::string> entries(const fs::path& dir) {
  std::set<std::string> out;
  if (fs::is_directory(dir))
    for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// The lines of a console output that start with "Se omite ".
std::set<std::string> omitted(const std::string& out) {
  std::set<std::string> lines;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    if (line.rfind("Se omite ", 0) == 0) lines.insert(line);
    at = end + 1;
  }
  return lines;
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

  cdtest::DosRun run(const std::string& name, const std::vector<std::string>& args,
                     const std::string& read_only = "") {
    cdtest::DosChild child;
    child.file = (fs::path(ZUMBEL_TOOL_DIR) / "drive-z" / (name + ".EXE")).string();
    child.args = args;
    child.cwd = (e / "Prog").string();
    child.vars = {{"ZUMBEL_DRIVE_E", e.string()},
                  {"ZUMBEL_DRIVE_C", c.string()},
                  {"ZUMBEL_CWD", "E:\\Prog"},
                  {"TMPDIR", scratch.string()}};
    if (!read_only.empty()) child.vars["ZUMBEL_READ_ONLY"] = read_only;
    return cdtest::dos_run(child);
  }

  // Runs a shell command line in staging (to make archives there), failing the test if it fails.
  void make(const std::string& cmd) {
    auto r = cdtest::run("cd '" + staging.string() + "' && " + cmd, tmp);
    ASSERT_EQ(r.status, 0) << cmd << ": " << r.err;
  }
};

bool have(const char* program) { return cdtest::have_program(program); }

// The escape this guards against: A.ZIP leaves LNK -> fuera, then B.ZIP writes LNK/PWNED.TXT
// through it; and ZUMBEL.TMP -> a file outside, left at the root of C:, is one zumbel itself
// later writes through. Every link member is left out, each with its line.
TEST_F(DosLinks, ZipLinkMembersAreLeftOutAndALaterArchiveCannotWriteThroughThem) {
  for (const char* p : {"zip", "unzip"})
    if (!have(p)) GTEST_SKIP() << p << " is not installed";
  fs::create_directories(staging / "a");
  fs::create_directory_symlink(fuera, staging / "a/LNK");
  fs::create_symlink(fuera / "CLAVE.TXT", staging / "a/ZUMBEL.TMP");
  fs::create_symlink("LEEME.TXT", staging / "a/DENTRO.TXT");  // inside, but a link all the same
  cdtest::write((staging / "a/LEEME.TXT").string(), "leeme\n");
  fs::create_directories(staging / "b/LNK");
  cdtest::write((staging / "b/LNK/PWNED.TXT").string(), "pwned\n");
  make("cd a && zip -q --symlinks " + (e / "Prog/A.ZIP").string() + " LNK ZUMBEL.TMP DENTRO.TXT" +
       " LEEME.TXT && cd ../b && zip -q -r " + (e / "Prog/B.ZIP").string() + " LNK");

  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* lands;                        // the target, below C:
    std::map<std::string, std::string> made;  // what the target must hold, below it
  } cases[] = {
      {"two archives, with their directories",
       {"-$", "-d", "E:\\PROG\\*.ZIP", "C:\\JUEGOS\\PZ"},
       "JUEGOS/PZ",
       {{"LEEME.TXT", "leeme\n"}, {"LNK", "/"}, {"LNK/PWNED.TXT", "pwned\n"}}},
      {"two archives, flat",
       {"e:\\prog\\*.zip", "C:\\JUEGOS\\PZ"},
       "JUEGOS/PZ",
       {{"LEEME.TXT", "leeme\n"}, {"PWNED.TXT", "pwned\n"}}},
      {"one archive at the root of C:",
       {"-d", "E:\\PROG\\A.ZIP", "C:\\"},
       "",
       {{"LEEME.TXT", "leeme\n"}}},
  };
  const auto outside = tree(fuera);
  for (const Case& k : cases) {
    fs::remove_all(c);
    fs::create_directories(c);
    auto r = run("PKUNZIP", k.args);
    EXPECT_EQ(r.status, 0) << k.what << ": " << r.out;
    EXPECT_EQ(omitted(r.out), (std::set<std::string>{"Se omite LNK: es un enlace",
                                                     "Se omite ZUMBEL.TMP: es un enlace",
                                                     "Se omite DENTRO.TXT: es un enlace"}))
        << k.what << ": " << r.out;
    EXPECT_EQ(tree(c / k.lands), k.made) << k.what;
    EXPECT_EQ(strays(c), "") << k.what;
    EXPECT_EQ(tree(fuera), outside) << k.what;
    EXPECT_EQ(entries(scratch), std::set<std::string>{}) << k.what << ": scratch left behind";
  }
}

// An ARJ's link members (arj -a1 stores them: relative, absolute, or climbing out) and a FIFO
// are left out, each with its line, with directories (x) or without (e).
TEST_F(DosLinks, ArjLinkMembersAndOtherNodesAreLeftOut) {
  if (!have("arj")) GTEST_SKIP() << "arj is not installed (scripts/install-deps.sh installs it)";
  fs::create_directories(staging / "a/DIR");
  cdtest::write((staging / "a/LEEME.TXT").string(), "leeme\n");
  cdtest::write((staging / "a/DIR/F.DAT").string(), "f\n");
  fs::create_symlink("LEEME.TXT", staging / "a/LNK");
  fs::create_symlink("F.DAT", staging / "a/DIR/OTRO.LNK");
  fs::create_symlink("/etc/passwd", staging / "a/ABS.LNK");
  fs::create_symlink("../../../fuera", staging / "a/DIR/SUBE.LNK");
  make("cd a && mkfifo FIFO && arj a -r -y -a1 " + (e / "Prog/R.ARJ").string() +
       " '*' >/dev/null && arj v " + (e / "Prog/R.ARJ").string() + " | grep -q SymLink");

  struct Case {
    std::vector<std::string> args;
    std::set<std::string> says;
    std::map<std::string, std::string> made;  // below C:\T
  } cases[] = {
      {{"x", "-va", "E:\\PROG\\*.ARJ", "C:\\T"},
       {"Se omite LNK: es un enlace", "Se omite DIR\\OTRO.LNK: es un enlace",
        "Se omite ABS.LNK: es un enlace", "Se omite DIR\\SUBE.LNK: es un enlace",
        "Se omite FIFO: no es un archivo"},
       {{"LEEME.TXT", "leeme\n"}, {"DIR", "/"}, {"DIR/F.DAT", "f\n"}}},
      {{"e", "E:\\prog\\r", "C:\\T"},
       {"Se omite LNK: es un enlace", "Se omite DIR\\OTRO.LNK: es un enlace",
        "Se omite ABS.LNK: es un enlace", "Se omite DIR\\SUBE.LNK: es un enlace",
        "Se omite FIFO: no es un archivo"},
       {{"LEEME.TXT", "leeme\n"}, {"F.DAT", "f\n"}}},
  };
  for (const Case& k : cases) {
    fs::remove_all(c);
    fs::create_directories(c);
    auto r = run("ARJ", k.args);
    EXPECT_EQ(r.status, 0) << k.args[0] << ": " << r.out;
    EXPECT_EQ(omitted(r.out), k.says) << k.args[0] << ": " << r.out;
    EXPECT_EQ(tree(c / "T"), k.made) << k.args[0];
    EXPECT_EQ(strays(c), "") << k.args[0];
    EXPECT_EQ(entries(scratch), std::set<std::string>{}) << k.args[0] << ": scratch left behind";
  }
}

// Links already in the target (a directory, a file in another case, one that leads nowhere
// yet) are replaced by what the program brings; what they lead to stays as it was.
TEST_F(DosLinks, NothingIsWrittenThroughALinkBelowTheTarget) {
  fs::path src = e / "Prog/Fuente";
  fs::create_directories(src / "SUB");
  cdtest::write((src / "SUB/B.DAT").string(), "b\n");
  cdtest::write((src / "LEEME.TXT").string(), "nuevo\n");
  cdtest::write((src / "NUEVO.TXT").string(), "n\n");
  bool zips = have("zip") && have("unzip"), arj = have("arj");
  if (zips) make("cd " + src.string() + " && zip -q -r ../P.ZIP .");
  if (arj) make("cd " + src.string() + " && arj a -r -y ../P.ARJ '*' >/dev/null");

  struct Case {
    const char* tool;
    std::vector<std::string> args;
    bool can;
  } cases[] = {
      {"XCOPY", {"E:\\PROG\\FUENTE\\*.*", "C:\\T\\*.*", "/s", "/e", "/y"}, true},
      {"PKUNZIP", {"-$", "-d", "E:\\PROG\\P.ZIP", "C:\\T"}, zips},
      {"ARJ", {"x", "-va", "E:\\PROG\\P.ARJ", "C:\\T"}, arj},
  };
  const auto outside = tree(fuera);
  std::string not_run;
  for (const Case& k : cases) {
    if (!k.can) {
      not_run += std::string(" ") + k.tool;
      continue;
    }
    fs::remove_all(c);
    fs::create_directories(c / "T");
    fs::create_directory_symlink(fuera, c / "T/sub");
    fs::create_symlink(fuera / "CLAVE.TXT", c / "T/Leeme.txt");
    fs::create_symlink(fuera / "NUEVO.TXT", c / "T/NUEVO.TXT");
    auto r = run(k.tool, k.args);
    EXPECT_EQ(r.status, 0) << k.tool << ": " << r.out;
    EXPECT_EQ(
        tree(c / "T"),
        (std::map<std::string, std::string>{
            {"Leeme.txt", "nuevo\n"}, {"NUEVO.TXT", "n\n"}, {"sub", "/"}, {"sub/B.DAT", "b\n"}}))
        << k.tool << ": " << r.out;
    EXPECT_EQ(tree(fuera), outside) << k.tool;
    EXPECT_EQ(entries(scratch), std::set<std::string>{}) << k.tool << ": scratch left behind";
  }
  if (!not_run.empty()) GTEST_SKIP() << "the archiver is not installed for" << not_run;
}

// XCOPY never copies a link nor what it leads to; those it would have taken are named.
TEST_F(DosLinks, XcopyLeavesOutTheLinksOfItsSourceWithALine) {
  fs::path p = e / "Prog";
  fs::create_directories(p / "SUB");
  cdtest::write((p / "LEEME.TXT").string(), "leeme\n");
  cdtest::write((p / "SUB/REAL.TXT").string(), "real\n");
  fs::create_symlink(fuera / "CLAVE.TXT", p / "CLAVE.TXT");
  fs::create_symlink(fuera / "CLAVE.TXT", p / "DATOS.DAT");
  fs::create_directory_symlink(fuera, p / "FUERA");
  fs::create_symlink(fuera / "NADA.TXT", p / "SUB/NADA.TXT");  // leads nowhere

  struct Case {
    std::vector<std::string> args;
    std::set<std::string> says;
    const char* copied;
    std::map<std::string, std::string> made;  // below C:\D
  } cases[] = {
      {{"E:\\PROG\\*.*", "C:\\D", "/s"},
       {"Se omite CLAVE.TXT: es un enlace", "Se omite DATOS.DAT: es un enlace",
        "Se omite FUERA: es un enlace", "Se omite SUB\\NADA.TXT: es un enlace"},
       "2 archivo(s) copiado(s)",
       {{"LEEME.TXT", "leeme\n"}, {"SUB", "/"}, {"SUB/REAL.TXT", "real\n"}}},
      {{"E:\\PROG\\*.TXT", "C:\\D", "/s"},
       {"Se omite CLAVE.TXT: es un enlace", "Se omite FUERA: es un enlace",
        "Se omite SUB\\NADA.TXT: es un enlace"},
       "2 archivo(s) copiado(s)",
       {{"LEEME.TXT", "leeme\n"}, {"SUB", "/"}, {"SUB/REAL.TXT", "real\n"}}},
      {{"E:\\PROG\\*.*", "C:\\D"},
       {"Se omite CLAVE.TXT: es un enlace", "Se omite DATOS.DAT: es un enlace"},
       "1 archivo(s) copiado(s)",
       {{"LEEME.TXT", "leeme\n"}}},
  };
  for (const Case& k : cases) {
    fs::remove_all(c);
    fs::create_directories(c);
    auto r = run("XCOPY", k.args);
    std::string what = k.args[0] + (k.args.size() > 2 ? " /s" : "");
    EXPECT_EQ(r.status, 0) << what << ": " << r.out;
    EXPECT_EQ(omitted(r.out), k.says) << what << ": " << r.out;
    EXPECT_NE(r.out.find(k.copied), std::string::npos) << what << ": " << r.out;
    EXPECT_EQ(tree(c / "D"), k.made) << what;
  }
}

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

// An install typed as E:\ or E:\INSTE would copy into the CD's own directory, over its files.
TEST_F(DosLinks, ATargetOnADriveKeptReadOnlyIsRefused) {
  bool zips = have("zip") && have("unzip");
  cdtest::write((e / "Prog/LEEME.TXT").string(), "leeme\n");
  cdtest::write((e / "ZUMBEL2.IMG").string(), "icons\n");
  if (zips) {
    make("zip -q " + (e / "Prog/L.ZIP").string() + " -j " + (e / "Prog/LEEME.TXT").string());
  }
  struct Case {
    const char* tool;
    std::vector<std::string> args;
    int status;
    bool can;
  } cases[] = {
      {"XCOPY", {"E:\\PROG\\*.*", "E:\\*.*", "/s"}, 4, true},
      {"XCOPY", {"E:\\PROG\\*.*", "e:\\inste\\*.*"}, 4, true},
      {"XCOPY", {"E:\\PROG\\*.*", "\\INSTE"}, 4, true},  // the current drive, E:
      {"PKUNZIP", {"-d", "E:\\PROG\\*.ZIP", "E:\\"}, 2, zips},
      {"ARJ", {"x", "E:\\PROG\\*.ARJ", "E:\\INSTE"}, 2, have("arj")},
  };
  const auto cd = tree(e);
  for (const Case& k : cases) {
    if (!k.can) continue;
    const std::string what = std::string(k.tool) + " " + k.args[k.args.size() - 1];
    auto r = run(k.tool, k.args, "EZ");
    EXPECT_EQ(r.status, k.status) << what << ": " << r.out;
    EXPECT_NE(r.out.find("Unidad E: protegida contra escritura"), std::string::npos)
        << what << ": " << r.out;
    EXPECT_EQ(tree(e), cd) << what;
  }
  // The same copy onto C: goes ahead: only the read-only drives are refused.
  auto r = run("XCOPY", {"E:\\PROG\\*.*", "C:\\T\\*.*"}, "EZ");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cdtest::slurp((c / "T/LEEME.TXT").string()), "leeme\n");
}

}  // namespace
