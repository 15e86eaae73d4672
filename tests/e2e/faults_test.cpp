// The program on a host that fails it on purpose (ZUMBEL_FAULTS): every allocation of the far
// heap refused in turn, a full disk, a write cut part-way, files that read short. Each run must
// end with the program's own text and status for that failure, or go on unharmed; never crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <set>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Faults : public ::testing::Test {
 protected:
  TempDir c, work;
  void SetUp() override { write_file(c / "Zumbel.CFG", options_file(0)); }
  // The demo CD with the faults given, the script's lines, its standard output and status.
  e2e::Run run(const std::string& faults, const std::string& script) {
    write_file(work / "s.script", script);
    ::setenv("ZUMBEL_FAULTS", faults.c_str(), 1);
    e2e::Run r = e2e::run_zumbel(
        {"--headless", "--drive", "C=" + c.path(), "--script", work / "s.script", "-1"}, kDemo);
    ::unsetenv("ZUMBEL_FAULTS");
    return r;
  }
};

TEST_F(Faults, EachHeapFailureAtStartUpEndsWithItsText) {
  // Allocation N of the start-up and what the user is told (later ones come after the main
  // screen is up, and the program goes on: effects that cannot load are only not heard).
  struct End {
    int status;
    const char* text;
  };
  const std::map<int, End> ends = {
      {1, {112, "No Hay suficiente Memoria, ni para un Boton\n\n\n\rError en la CARGA DE BOTONES"}},
      {2, {112, "\n\rError en la CARGA DE BOTONES"}},
      {3, {1, "Memoria_Insuficiente para el RATON\n\r"}},
      {7, {1, "Memoria_Insuficiente para el RATON\n\r"}},
      {8, {1, "No se encontró memoria suficiente"}},
  };
  for (int n = 1; n <= 30; ++n) {
    e2e::Run r = run("alloc-fails-at=" + std::to_string(n), "key alt+s\n");
    ASSERT_GE(r.status, 0) << "allocation " << n << ": killed by a signal\n" << r.err;
    auto it = ends.lower_bound(n);
    if (n <= 8) {
      const End& e = (it != ends.end() && it->first == n) ? it->second : std::prev(it)->second;
      EXPECT_EQ(r.status, e.status) << "allocation " << n << "\n" << r.out;
      EXPECT_TRUE(has(r.out, e.text)) << "allocation " << n << "\n" << r.out;
    } else {
      EXPECT_EQ(r.status, 0) << "allocation " << n << "\n" << r.out << r.err;
      EXPECT_TRUE(has(r.out, "Gracias por utilizar mi Software")) << "allocation " << n;
    }
  }
}

// Every allocation after the main screen is up refused in turn while a dialog runs: each run
// ends with one of the texts for that dialog or carries on; the texts all show up.
TEST_F(Faults, HeapFailuresInTheRunAndInstallDialogs) {
  struct Flow {
    const char* what;
    std::string script;
    std::set<int> statuses;             // besides 0
    std::vector<const char*> expected;  // each seen for some allocation
  } flows[] = {
      {"run dialog, cancelled",
       "key right\nkey right\nkey alt+1\nkey alt+f1\nkey alt+e\nkey ctrl+n\nkey alt+s\n",
       {2},
       {"No hay suficiente espacion en el HEAP o C:\\\n",
        "Ha ocurrido un ERROR en el fichero Temporal ZUMBEL.TMP"}},
      {"install dialog",
       "key right\nkey right\nkey alt+1\nkey alt+f1\nkey alt+i\ntype C:\\T\nkey esc\n"
       "key alt+a\nkey alt+s\n",
       {5, 112, 1},
       {"\n\rSALIENDO\n\rImposible encontrar 18Kbytes en el Heap"}},
  };
  for (const Flow& f : flows) {
    std::set<std::string> seen;
    for (int n = 9; n <= 70; ++n) {
      fs::remove_all(c / "T");
      e2e::Run r = run("alloc-fails-at=" + std::to_string(n), f.script);
      ASSERT_GE(r.status, 0) << f.what << ", allocation " << n << "\n" << r.err;
      EXPECT_TRUE(r.status == 0 || f.statuses.count(r.status))
          << f.what << ", allocation " << n << ": status " << r.status << "\n"
          << r.out;
      for (const char* t : f.expected)
        if (has(r.out, t)) seen.insert(t);
    }
    for (const char* t : f.expected) EXPECT_TRUE(seen.count(t)) << f.what << ": never " << t;
  }
}

TEST_F(Faults, TheSaveFileOnAFullDiskOrReadShort) {
  struct Case {
    const char* faults;
    const char* keys;
    int status;
    const char* text;
  } cases[] = {
      {"disk-full=C", "key ctrl+n\n", 2, "Ha ocurrido un ERROR en el fichero Temporal ZUMBEL.TMP"},
      // Calendario asks a month (Enter: this one) and a key at its end.
      {"disk-full=C", "key enter\nkey enter\nkey space\n", 1, "No se regresera a ZUMBEL"},
      {"write-fails-after=40000", "key ctrl+n\n", 2,
       "Ha ocurrido un ERROR en el fichero Temporal ZUMBEL.TMP"},
      // Every file ends at 40,000 bytes: the save file's second block comes back short.
      {"short-read=40000", "key ctrl+n\n", 2,
       "Ha ocurrido un ERROR en el fichero Temporal ZUMBEL.TMP"},
  };
  for (const Case& k : cases) {
    e2e::Run r = run(k.faults, std::string("key right\nkey right\nkey alt+1\nkey alt+f1\n"
                                           "key alt+e\n") +
                                   k.keys + "key alt+s\n");
    EXPECT_EQ(r.status, k.status) << k.faults << " " << k.keys << r.out;
    EXPECT_TRUE(has(r.out, k.text)) << k.faults << r.out;
    EXPECT_FALSE(fs::exists(c / "ZUMBEL.TMP")) << k.faults << ": no file left half-written";
    if (std::string(k.faults).rfind("short", 0) != 0) {
      EXPECT_TRUE(has(r.err, "ZUMBEL.TMP")) << "the host file is named: " << r.err;
    }
  }
}

TEST_F(Faults, TheOptionsFileOnAFailingDiskIsNeverLeftHalfWritten) {
  const std::string before = options_file(0x0004);
  for (const char* faults : {"write-fails-after=1", "write-fails-after=0", "disk-full=C"}) {
    write_file(c / "Zumbel.CFG", before);
    // Options: a box ticked and saved, the dialog left, the program left.
    e2e::Run r = run(faults, "key alt+c\nkey alt+e\nkey alt+s\nkey alt+a\nkey alt+s\n");
    EXPECT_EQ(r.status, 0) << faults << r.err;
    EXPECT_EQ(read_file(c / "Zumbel.CFG"), before) << faults;
    EXPECT_TRUE(has(r.err, "Zumbel.CFG")) << faults << ": " << r.err;
  }
}

TEST_F(Faults, TheFirstOptionsFileIsMadeWholeOrNotAtAll) {
  // Cut within the header, at its end, and within the option word: a part-made file would be
  // short for good, and every later run would go without the options dialog.
  for (const char* faults : {"write-fails-after=100", "write-fails-after=147", "disk-full=C"}) {
    fs::remove(c / "Zumbel.CFG");
    e2e::Run r = run(faults, "key alt+s\n");
    EXPECT_EQ(r.status, 0) << faults << r.err;
    EXPECT_FALSE(fs::exists(c / "Zumbel.CFG")) << faults;
    EXPECT_TRUE(has(r.err, "Zumbel.CFG")) << faults << r.err;
    EXPECT_TRUE(has(r.err, "; the file is not made\n")) << faults << r.err;
    EXPECT_FALSE(has(r.err, "left as it was")) << faults << r.err;
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(c.path())) entries += e.exists();
    EXPECT_EQ(entries, 0u) << faults << ": nothing left on C: under another name";
    // The next run makes it.
    r = run("", "key alt+s\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string made = read_file(c / "Zumbel.CFG");
    ASSERT_EQ(made.size(), 149u) << faults;
    EXPECT_EQ(made.substr(147), std::string("\x0D\x00", 2)) << faults;
  }
}

TEST_F(Faults, AFaultListNotUnderstoodStopsBeforeTheProgram) {
  e2e::Run r = run("disk-full=CC", "key alt+s\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "zumbel: ZUMBEL_FAULTS: 'disk-full=CC' is not a fault")) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
