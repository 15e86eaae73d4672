// The install tools XCOPY, ARJ and PKUNZIP, drive Z:'s and the demo CD's, run as zumbel runs them
// on small drives made here: DOS paths found without regard to case and new directories made in
// capitals, what XCOPY's switches choose, archives unpacked from patterns of any case, and
// failures said and told by the errorlevel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/tests/dos_run.h"
#include "tools/tests/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Copy {
  const char* label;
  fs::path dir;
  bool exe;  // named NAME.EXE (drive Z:), or as the CD has them (xcopy, ARJ, PKUNZIP)
};

std::ostream& operator<<(std::ostream& o, const Copy& c) { return o << c.label; }

std::set<std::string> entries(const fs::path& dir) {
  std::set<std::string> out;
  if (fs::is_directory(dir))
    for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// The directories below root, as relative paths, without looking inside skip.
std::set<std::string> directories(const fs::path& root, const fs::path& skip) {
  std::set<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (!it->is_directory()) continue;
    out.insert(fs::relative(it->path(), root).string());
    if (it->path() == skip) it.disable_recursion_pending();
  }
  return out;
}

// A relative path and each of its parents ("A/B" -> "A", "A/B").
void add_with_parents(std::set<std::string>& to, const fs::path& p) {
  fs::path at;
  for (const fs::path& part : p) to.insert((at /= part).string());
}

// Drives E: (a program in Prog, spelt in mixed case as a host tree may be) and C: (empty).
class DosTools : public ::testing::TestWithParam<Copy> {
 protected:
  cdtest::Scratch tmp;
  fs::path e = tmp.dir / "E", c = tmp.dir / "C";

  void SetUp() override {
    fs::create_directories(e / "Prog" / "Sub" / "Mas");
    fs::create_directories(e / "Prog" / "Vacio");
    fs::create_directories(c);
    cdtest::write((e / "Prog" / "leeme.TXT").string(), "nuevo\n");
    cdtest::write((e / "Prog" / "Sub" / "B.DAT").string(), "b\n");
    cdtest::write((e / "Prog" / "Sub" / "Mas" / "C.DAT").string(), "c\n");
  }

  fs::path tool(const std::string& name) const {
    if (GetParam().exe) return GetParam().dir / (name + ".EXE");
    return GetParam().dir / (name == "XCOPY" ? "xcopy" : name);
  }

  // The host directory of a DOS directory made of existing names.
  fs::path host_of(const std::string& dos) const {
    fs::path p = dos[0] == 'C' ? c : e;
    std::string rest = dos.substr(2);
    for (size_t i = 0; i < rest.size();) {
      size_t j = rest.find('\\', i);
      if (j == std::string::npos) j = rest.size();
      if (j > i) p /= rest.substr(i, j - i);
      i = j + 1;
    }
    return p;
  }

  cdtest::DosRun run(const std::string& name, const std::vector<std::string>& args,
                     const std::string& cwd = "E:\\Prog") {
    cdtest::DosChild child;
    child.file = tool(name).string();
    child.args = args;
    child.cwd = host_of(cwd).string();
    child.vars = {
        {"ZUMBEL_DRIVE_E", e.string()}, {"ZUMBEL_DRIVE_C", c.string()}, {"ZUMBEL_CWD", cwd}};
    return cdtest::dos_run(child);
  }
};

// Where a target typed in any case lands: an existing directory as it is spelt, a new one in
// capitals; ".." stops at the root; a path without a drive or root starts from the current
// directory; and what a path holds is only ever a name.
struct TargetCase {
  const char* what;
  std::vector<const char*> existing;  // directories made in C: first
  const char* cwd;
  const char* target;
  const char* lands;  // where LEEME.TXT must arrive, below the scratch directory
};

TEST_P(DosTools, XcopyFindsTargetsWithoutRegardToCaseAndMakesNewOnesInCapitals) {
  const TargetCase cases[] = {
      {"lower case, made before in capitals",
       {"JUEGOS/NUEVO"},
       "E:\\Prog",
       "c:\\juegos\\nuevo\\*.*",
       "C/JUEGOS/NUEVO"},
      {"new", {}, "E:\\Prog", "c:\\juegos\\otro", "C/JUEGOS/OTRO"},
      {"existing part kept as spelt",
       {"Juegos"},
       "E:\\Prog",
       "C:\\JUEGOS\\Nuevo\\",
       "C/Juegos/NUEVO"},
      {"accented letters", {"AÑO"}, "E:\\Prog", "c:\\año\\menú", "C/AÑO/MENÚ"},
      {"above the root", {}, "E:\\Prog", "c:\\..\\..\\fuera", "C/FUERA"},
      {"relative", {"JUEGOS"}, "C:\\JUEGOS", "destino", "C/JUEGOS/DESTINO"},
      {"drive without root", {"JUEGOS"}, "C:\\JUEGOS", "c:destino", "C/JUEGOS/DESTINO"},
      {"root of the current drive", {"JUEGOS"}, "C:\\JUEGOS", "\\destino", "C/DESTINO"},
      {"up from here", {"JUEGOS/UNO"}, "C:\\JUEGOS\\UNO", "..\\dos", "C/JUEGOS/DOS"},
      {"shell text",
       {},
       "E:\\Prog",
       "c:\\a$(touch HECHO)`touch HECHO`;touch HECHO",
       "C/A$(TOUCH HECHO)`TOUCH HECHO`;TOUCH HECHO"},
  };
  for (const TargetCase& k : cases) {
    fs::remove_all(c);
    fs::create_directories(c);
    for (const char* d : k.existing) fs::create_directories(c / d);
    auto r = run("XCOPY", {"E:\\PROG\\*.*", k.target}, k.cwd);
    EXPECT_EQ(r.status, 0) << k.what << ": " << r.out << r.err;
    EXPECT_EQ(cdtest::slurp((tmp.dir / k.lands / "leeme.TXT").string()), "nuevo\n") << k.what;
    // Nothing beside it: no second spelling of a directory, nothing outside C:.
    std::set<std::string> expected;
    for (const char* d : k.existing) add_with_parents(expected, d);
    add_with_parents(expected, fs::relative(tmp.dir / k.lands, c));
    EXPECT_EQ(directories(c, tmp.dir / k.lands), expected) << k.what;
    EXPECT_EQ(entries(tmp.dir), (std::set<std::string>{"C", "E"})) << k.what;
    EXPECT_EQ(entries(e), (std::set<std::string>{"Prog"})) << k.what;
  }
  EXPECT_FALSE(fs::exists(e / "Prog" / "HECHO"));
  EXPECT_FALSE(fs::exists(c / "HECHO"));
}

// Which files and directories XCOPY copies.
struct SwitchCase {
  std::vector<std::string> args;
  std::vector<const char*> copied, not_copied;  // below C:\D
};

TEST_P(DosTools, XcopyCopiesWhatItsSwitchesAsk) {
  const SwitchCase cases[] = {
      {{"E:\\PROG\\*.*", "C:\\D\\*.*", "/s", "/e", "/y"},
       {"leeme.TXT", "Sub/B.DAT", "Sub/Mas/C.DAT", "Vacio"},
       {}},
      {{"E:\\PROG\\*.*", "C:\\D", "/S/E"}, {"leeme.TXT", "Sub/Mas/C.DAT", "Vacio"}, {}},
      {{"E:\\PROG\\*.*", "C:\\D", "/S"}, {"leeme.TXT", "Sub/B.DAT", "Sub/Mas/C.DAT"}, {"Vacio"}},
      {{"E:\\PROG\\*.*", "C:\\D"}, {"leeme.TXT"}, {"Sub", "Vacio"}},
      {{"e:\\prog", "C:\\D", "/s"}, {"leeme.TXT", "Sub/B.DAT"}, {"Vacio"}},
      {{"e:\\prog\\*.txt", "C:\\D", "/s"}, {"leeme.TXT"}, {"Sub"}},
      {{"*.dat", "C:\\D", "/s"}, {"Sub/B.DAT", "Sub/Mas/C.DAT"}, {"leeme.TXT", "Vacio"}},
  };
  for (const SwitchCase& k : cases) {
    fs::remove_all(c / "D");
    auto r = run("XCOPY", k.args);
    std::string what = k.args[0] + " " + k.args.back();
    EXPECT_EQ(r.status, 0) << what << ": " << r.out << r.err;
    for (const char* f : k.copied) EXPECT_TRUE(fs::exists(c / "D" / f)) << what << ": " << f;
    for (const char* f : k.not_copied) EXPECT_FALSE(fs::exists(c / "D" / f)) << what << ": " << f;
  }
}

// A CD's files are read-only; their copies must not be, as DOS's XCOPY leaves them.
TEST_P(DosTools, XcopyOverwritesTheFileOfAnyCaseAndLeavesCopiesWritable) {
  fs::create_directories(c / "D" / "sub");
  cdtest::write((c / "D" / "Leeme.Txt").string(), "viejo\n");
  fs::permissions(e / "Prog" / "Sub" / "B.DAT", fs::perms::owner_read | fs::perms::group_read);
  auto r = run("XCOPY", {"E:\\PROG\\*.*", "c:\\d\\*.*", "/s", "/y"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(entries(c / "D"), (std::set<std::string>{"Leeme.Txt", "sub"}));
  EXPECT_EQ(cdtest::slurp((c / "D" / "Leeme.Txt").string()), "nuevo\n");
  EXPECT_NE(fs::status(c / "D" / "sub" / "B.DAT").permissions() & fs::perms::owner_write,
            fs::perms::none);
}

// Archives made here, named in another case than the pattern gives them.
struct ArchiveCase {
  const char* tool;
  std::vector<std::string> args;
  std::vector<const char*> files;  // below the root of C:
};

TEST_P(DosTools, ArchivesUnpackFromPatternsOfAnyCase) {
  for (const char* p : {"arj", "zip"})
    if (!cdtest::have_program(p)) GTEST_SKIP() << p << " is not installed";
  fs::path src = tmp.dir / "contenido";
  fs::create_directories(src / "Dir");
  cdtest::write((src / "Dir" / "F.TXT").string(), "f\n");
  cdtest::write((src / "TOP.TXT").string(), "arriba\n");
  auto made =
      cdtest::run("cd " + src.string() + " && arj a -r -y " + (e / "Prog/naval.arj").string() +
                      " '*' >/dev/null && zip -q -r " + (e / "Prog/Serp.Zip").string() + " .",
                  tmp);
  ASSERT_EQ(made.status, 0) << made.err;

  const ArchiveCase cases[] = {
      {"ARJ",
       {"x", "-va", "e:\\PROG\\*.ARJ", "c:\\destino"},
       {"DESTINO/Dir/F.TXT", "DESTINO/TOP.TXT"}},
      {"ARJ", {"e", "E:\\prog\\NAVAL", "c:\\plano"}, {"PLANO/F.TXT", "PLANO/TOP.TXT"}},
      {"PKUNZIP",
       {"-$", "-d", "e:\\prog\\*.zip", "c:\\destino"},
       {"DESTINO/Dir/F.TXT", "DESTINO/TOP.TXT"}},
      {"PKUNZIP", {"E:\\PROG\\serp", "c:\\plano"}, {"PLANO/F.TXT", "PLANO/TOP.TXT"}},
  };
  for (const ArchiveCase& k : cases) {
    fs::remove_all(c);
    fs::create_directories(c / "DESTINO");
    cdtest::write((c / "DESTINO" / "TOP.TXT").string(), "viejo\n");
    auto r = run(k.tool, k.args);
    std::string what = std::string(k.tool) + " " + k.args[k.args.size() - 2];
    EXPECT_EQ(r.status, 0) << what << ": " << r.out << r.err;
    for (const char* f : k.files) EXPECT_TRUE(fs::exists(c / f)) << what << ": " << f;
    EXPECT_EQ(cdtest::slurp((c / k.files[1]).string()), "arriba\n") << what;
    // One line for the one archive: the archiver's own report stays off the screen.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << what << ": " << r.out;
  }
}

// Failures: the errorlevel DOS's tools give, a line that says why, and for a drive zumbel did
// not hand over nothing written.
struct FailCase {
  const char* tool;
  std::vector<std::string> args;
  int status;
  const char* says;
  const char* needs;  // host program the case needs to get that far, or nullptr
};

TEST_P(DosTools, FailuresAreSaidAndTold) {
  fs::create_directories(e / "Prog" / "Malo");
  cdtest::write((e / "Prog" / "Malo" / "MALO.ARJ").string(), "\x60\xEA no es ARJ");
  cdtest::write((e / "Prog" / "Malo" / "MALO.ZIP").string(), "PK no es ZIP");
  const FailCase cases[] = {
      {"XCOPY", {"X:\\PROG\\*.*", "C:\\D"}, 4, "Unidad X: no disponible", nullptr},
      {"XCOPY", {"E:\\PROG\\*.*", "x:\\d"}, 4, "Unidad X: no disponible", nullptr},
      {"ARJ", {"x", "X:\\*.ARJ", "C:\\D"}, 2, "Unidad X: no disponible", nullptr},
      {"PKUNZIP", {"-d", "X:\\*.ZIP", "C:\\D"}, 2, "Unidad X: no disponible", nullptr},
      {"XCOPY", {"E:\\PROG\\*.XYZ", "C:\\D"}, 1, "0 archivo(s)", nullptr},
      {"XCOPY", {"E:\\NADA\\*.*", "C:\\D"}, 1, "No se encuentra", nullptr},
      {"XCOPY", {}, 4, "Uso:", nullptr},
      {"XCOPY", {"E:\\PROG\\*.*", "E:\\PROG\\SUB\\COPIA", "/s"}, 4, "dentro de s", nullptr},
      {"ARJ", {"x", "E:\\PROG\\*.ARJ", "C:\\D"}, 6, "No se encuentra", nullptr},
      {"ARJ",
       {"x", "E:\\PROG\\MALO\\*.ARJ", "C:\\D"},
       3,
       "No se puede descomprimir MALO.ARJ: damaged or not an archive",
       nullptr},
      {"PKUNZIP",
       {"E:\\PROG\\MALO\\*.ZIP", "C:\\D"},
       3,
       "No se puede descomprimir MALO.ZIP: damaged or not an archive",
       nullptr},
      {"ARJ", {"l", "E:\\PROG\\NAVAL.ARJ"}, 7, "sólo extrae", nullptr},
      {"PKUNZIP", {"E:\\PROG\\NADA", "C:\\D"}, 9, "No se encuentra E:\\PROG\\NADA.ZIP", nullptr},
  };
  for (const FailCase& k : cases) {
    if (k.needs && !cdtest::have_program(k.needs)) continue;
    fs::remove_all(c);
    fs::create_directories(c);
    auto r = run(k.tool, k.args);
    std::string what = std::string(k.tool) + (k.args.empty() ? "" : " " + k.args[0]);
    EXPECT_EQ(r.status, k.status) << what << ": " << r.out << r.err;
    EXPECT_NE(r.out.find(k.says), std::string::npos) << what << ": " << r.out;
    EXPECT_TRUE(r.err.empty()) << what << ": " << r.err;  // one console: all on standard output
    if (std::string(k.says).rfind("Unidad", 0) == 0) {
      EXPECT_TRUE(entries(c).empty()) << what;
    }
  }
  EXPECT_FALSE(fs::exists(e / "Prog" / "Sub" / "COPIA"));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DosTools,
    ::testing::Values(Copy{"DriveZ", fs::path(ZUMBEL_TOOL_DIR) / "drive-z", true},
                      Copy{"DemoCd", fs::path(ZUMBEL_DEMO_CD) / "zumbel/compress", false}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
