// The demo CD's programs as a user meets them: without a keyboard (standard input at its end,
// as zumbel starts a child today) each shows its output and ends; on a terminal each waits for
// one key before it ends, the interactive ones play with what is typed and the screen savers
// move until a key; the programs' own installers work on a copy of the CD whose names are in
// lower case, and say on the screen why they fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tools/tests/demo_cd.h"
#include "tools/tests/dos_run.h"
#include "tools/tests/on_terminal.h"
#include "tools/tests/tool_fixture.h"

namespace fs = std::filesystem;
using cdtest::kCd;
using cdtest::Terminal;

namespace {

const std::string kPrompt = "Pulse una tecla para volver a ZUMBEL...";

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// What it has written so far, without the blanks and line ends at its end.
std::string shown(Terminal& t) {
  std::string out = t.output();
  while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
  return out;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Waits up to ms for it to end or to show text; whether it has.
bool wait_for(Terminal& t, const std::string& text, bool at_end, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const bool ran = t.running();
    const std::string out = shown(t);
    if (at_end ? ends_with(out, text) : out.find(text) != std::string::npos) return true;
    if (!ran || std::chrono::steady_clock::now() >= until) return false;
    pause_ms(20);
  }
}

// The programs a user can run from the CD or install from it: every executable of a program's
// directory but the own installers, and those packed in the CD's archives, unpacked below dir.
std::vector<fs::path> programs(const fs::path& unpacked) {
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator(kCd)) {
    const fs::path p = e.path();
    const std::string rel = fs::relative(p, kCd).string();
    const std::string ext = cdtest::upper(p.extension().string());
    if (ext == ".ZIP" || ext == ".ARJ") {
      const fs::path to = unpacked / rel;
      fs::create_directories(to);
      const std::string cmd =
          ext == ".ZIP" ? "unzip -q -o '" + p.string() + "' -d '" + to.string() + "'"
                        : "cd '" + to.string() + "' && arj x -y '" + p.string() + "' >/dev/null";
      if (cdtest::have_program(ext == ".ZIP" ? "unzip" : "arj")) {
        EXPECT_EQ(std::system(cmd.c_str()), 0) << rel;
      }
      continue;
    }
    if (cdtest::executable(p) && rel.rfind("zumbel/", 0) != 0 && p.filename() != "INSTALAR")
      out.push_back(p);
  }
  for (auto& e : fs::recursive_directory_iterator(unpacked))
    if (cdtest::executable(e.path())) out.push_back(e.path());
  return out;
}

std::map<std::string, std::string> drives(const fs::path& c) {
  return {{"ZUMBEL_DRIVE_E", kCd.string()}, {"ZUMBEL_DRIVE_C", c.string()}};
}

TEST(DemoPrograms, WithoutAKeyboardEachShowsItsOutputAndEnds) {
  cdtest::Scratch tmp;
  const std::vector<fs::path> all = programs(tmp.dir / "unpacked");
  EXPECT_GE(all.size(), 50u);
  for (const fs::path& p : all) {
    const std::string what = p.filename().string();
    auto r = cdtest::run(
        "cd '" + p.parent_path().string() + "' && timeout 10 ./" + what + " </dev/null", tmp);
    EXPECT_EQ(r.status, 0) << what << ": " << r.err;
    EXPECT_NE(r.out.find("==="), std::string::npos) << what;
    EXPECT_NE(r.out.find(kPrompt), std::string::npos) << what << ": " << r.out;
    EXPECT_TRUE(r.err.empty()) << what << ": " << r.err;
  }
}

// All side by side, each on its own terminal: running with nothing typed; the end of the input
// (Ctrl+D on an empty line) ends what they ask for and what moves on the screen, and then
// whatever still runs is waiting on the key prompt, which one key, without Enter, ends.
TEST(DemoPrograms, OnATerminalEachWaitsForOneKeyBeforeItEnds) {
  cdtest::Scratch tmp;
  fs::create_directories(tmp.dir / "C");
  std::vector<std::unique_ptr<Terminal>> runs;
  const std::vector<fs::path> all = programs(tmp.dir / "unpacked");
  for (const fs::path& p : all) {
    runs.push_back(
        std::make_unique<Terminal>(p.string(), p.parent_path().string(), drives(tmp.dir / "C")));
    ASSERT_TRUE(runs.back()->started()) << p;
  }
  pause_ms(800);
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_TRUE(runs[i]->running()) << all[i].filename() << ": ended with nothing typed\n"
                                    << runs[i]->output();
  for (auto& t : runs) t->type("\x04");
  for (size_t i = 0; i < all.size(); ++i) {
    if (!wait_for(*runs[i], kPrompt, true, 10000) && !runs[i]->running()) continue;
    EXPECT_TRUE(ends_with(shown(*runs[i]), kPrompt))
        << all[i].filename() << ": waits on something else\n"
        << runs[i]->output();
    runs[i]->type("x");
  }
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(runs[i]->wait_end(3000), 0) << all[i].filename() << "\n" << runs[i]->output();
    EXPECT_NE(runs[i]->output().find("Pulse una tecla"), std::string::npos) << all[i].filename();
  }
}

struct Play {
  const char* program;  // its directory on the CD, and its name
  std::string keys;     // typed at once: the terminal hands them over line by line
  std::vector<std::string> shows;
};

std::string count_to_100() {
  std::string s;
  for (int n = 1; n <= 100; ++n) s += std::to_string(n) + "\n";
  return s;
}

// What is typed is what they play with, on a terminal as in zumbel's window.
TEST(DemoPrograms, TheInteractiveOnesPlayWithWhatIsTyped) {
  cdtest::Scratch tmp;
  fs::create_directories(tmp.dir / "C/JUEGOS");
  // A file carrying the test virus's signature, for the antivirus to find on C:.
  cdtest::write(tmp / "C/JUEGOS/RARO.EXE", "MZ...ZUMBEL-VIRUS-DE-PRUEBA...");
  const Play plays[] = {
      {"JUEGOS/ADIVINA/ADIVINA", count_to_100(), {"¡Acertaste en "}},
      // The word is drawn at random: a letter said twice is told, and the game goes to its end.
      {"JUEGOS/AHORCADO/AHORCADO",
       "e\ne\na\no\nr\nd\nt\nm\ni\ns\nc\nl\np\nn\nq\nu\n",
       {"Esa ya la dijo.", "Palabra: "}},
      {"EDUCA/CAPITAL/CAPITAL",
       "madrid\nParís\nlisboa\nOslo\nLima\n",
       {"No: es Roma.", "Aciertos: 4 de 5."}},
      {"EDUCA/TABLAS/TABLAS", "9\n", {" 9 x  7 =  63"}},
      {"PROGRAMA/RPN/RPN", "3 4 + 2 *\n1 +\nFIN\n", {"= 14", "Faltan operandos"}},
      {"UTILES/CALCULA/CALCULA", "12*(3+4)\n2^3\nFIN\n", {"= 84", "Sólo números enteros"}},
      {"UTILES/CALENDA/CALENDA", "2 1994\n", {"Febrero de 1994", "\n     1  2  3  4  5  6"}},
      {"COMUNICA/MORSE/MORSE", "SOS ñ\n\n", {"... --- ... / --.--"}},
      {"TEXTO/PALABRAS/PALABRAS", "uno dos tres\ncuatro\n\n", {"Líneas: 2   Palabras: 4"}},
      {"BASES/AGENDA/AGENDA",
       "jim\nzzz\n\n",
       {"Inés Jiménez", "976 55 51 23", "Nadie se llama así."}},
      {"HOJAS/GASTOS/GASTOS",
       "Cine 10 20 30\nLibros 5\n\n",
       {"60.00", "2282.20", "Hacen falta tres"}},
      {"CIENCIA/ELEMENTO/ELEMENTO",
       "fe\nNA\n\n",
       {"No está entre", "Na: Sodio, número atómico 11"}},
      {"ANTIVIR/VIGIA/VIGIA", "c\n", {"¡Atención!", "JUEGOS/RARO.EXE"}},
      {"LETRAS/GIGANTE/GIGANTE", "hola\n", {"█   █   ███   █       ███"}},
      {"WIN/MECANO/MECANO",
       "asdf jklñ asdf jklñ\nla casa del ladp\nel sol sale a las seis\n",
       {"Total: 1 fallos en 57 letras"}},
      {"WIN/ESPIRO/ESPIRO", "3\n", {"Una rosa de 3 pétalos."}},
      {"WIN/AFINADOR/AFINADOR", "5\n", {"Traste 5: Re    146.83 Hz"}},
      {"WIN/CORREO/CORREO", "2\n", {"El torneo empieza el sábado."}},
      {"WIN/BASES/BASES", "0255\n99999999999\n\n", {"255 = binario 11111111", "Demasiado grande."}},
      {"WIN/BIBLIO/BIBLIO", "soto\n\n", {"El último tranvía", "Viaje al centro del disco"}},
      {"WIN/PRESTAMO/PRESTAMO", "10000 0 2\n", {"cuota de 416.67 al mes"}},
      {"WIN/CAIDA/CAIDA", "45\n", {"Tierra      9.81 m/s2   3.03 s"}},
      {"WIN/MUESTRA/MUESTRA", "Año nuevo\n", {"AÑO NUEVO", "║ Año nuevo ║"}},
  };
  std::vector<std::unique_ptr<Terminal>> runs;
  for (const Play& p : plays) {
    const fs::path file = kCd / p.program;
    runs.push_back(std::make_unique<Terminal>(file.string(), file.parent_path().string(),
                                              drives(tmp.dir / "C")));
  }
  pause_ms(300);
  for (size_t i = 0; i < runs.size(); ++i) runs[i]->type(plays[i].keys);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_TRUE(wait_for(*runs[i], kPrompt, true, 10000) || !runs[i]->running())
        << plays[i].program << ": not at the key prompt\n"
        << runs[i]->output();
    runs[i]->type("x");
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i]->wait_end(3000), 0) << plays[i].program << "\n" << runs[i]->output();
    for (const std::string& s : plays[i].shows)
      EXPECT_NE(runs[i]->output().find(s), std::string::npos)
          << plays[i].program << ": no \"" << s << "\"\n"
          << runs[i]->output();
  }
}

// What moves on the screen moves until a key: frame after frame (each fills the 25 lines of the
// screen), the metronome beat after beat, the shield telling what changes on C: meanwhile.
TEST(DemoPrograms, WhatMovesOnTheScreenMovesUntilAKey) {
  cdtest::Scratch tmp;
  fs::create_directories(tmp.dir / "C");
  cdtest::write(tmp / "C/VIEJO.TXT", "uno");
  const std::pair<const char*, const char*> movers[] = {
      {"SALVA/ESTRELLA/ESTRELLA", "=== CIELO ESTRELLADO ==="},
      {"WIN/ACUARIO/ACUARIO", "=== ACUARIO ==="},
      {"WIN/ONDAS/ONDAS", "=== DEMO DE ONDAS ==="},
      {"MUSICA/METRONO/METRONO", "tac "},
  };
  std::vector<std::unique_ptr<Terminal>> runs;
  for (auto [program, mark] : movers) {
    const fs::path file = kCd / program;
    runs.push_back(std::make_unique<Terminal>(file.string(), file.parent_path().string(),
                                              drives(tmp.dir / "C")));
  }
  const fs::path shield = kCd / "WIN/ESCUDO/ESCUDO";
  Terminal escudo(shield.string(), shield.parent_path().string(), drives(tmp.dir / "C"));
  ASSERT_TRUE(wait_for(escudo, "Pulse una tecla para dejar de vigilar.", false, 10000))
      << escudo.output();
  cdtest::write(tmp / "C/NUEVO.TXT", "dos");
  cdtest::write(tmp / "C/VIEJO.TXT", "tres");
  EXPECT_TRUE(wait_for(escudo, "Modificado: C:\\VIEJO.TXT", false, 10000)) << escudo.output();
  pause_ms(1500);
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::string& out = runs[i]->output();
    size_t frames = 0;
    for (size_t at = out.find(movers[i].second); at != std::string::npos;
         at = out.find(movers[i].second, at + 1))
      ++frames;
    EXPECT_GE(frames, 2u) << movers[i].first << "\n" << out;
    EXPECT_TRUE(runs[i]->running()) << movers[i].first;
    runs[i]->type("q");
    EXPECT_EQ(runs[i]->wait_end(3000), 0) << movers[i].first;
  }
  EXPECT_TRUE(escudo.running());
  escudo.type("q");
  EXPECT_EQ(escudo.wait_end(3000), 0);
  for (const char* s : {"Vigilando 1 ficheros", "Nuevo:      C:\\NUEVO.TXT",
                        "Modificado: C:\\VIEJO.TXT", "Escudo desactivado."})
    EXPECT_NE(escudo.output().find(s), std::string::npos) << s << "\n" << escudo.output();
}

// --- The programs' own installers ------------------------------------------------------------

// A copy of the CD's directory of a program with every name in lower case, as some copies of a
// CD come.
fs::path lower_case_copy(const std::string& dir, const fs::path& to) {
  fs::path copy = to;
  std::string rest = dir;
  for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  copy /= rest;
  fs::create_directories(copy);
  for (auto& e : fs::directory_iterator(kCd / dir)) {
    std::string name = e.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fs::copy(e.path(), copy / name, fs::copy_options::recursive);
  }
  return copy;
}

struct Installer {
  const char* dir;   // on the CD
  const char* name;  // what it installs, to C:\<name>\<name>
};

const Installer kInstallers[] = {
    {"JUEGOS/TRESRAYA", "TRESRAYA"}, {"UTILES/RELOJ", "RELOJ"}, {"WIN/ARCHIVOS", "ARCHIVOS"}};

cdtest::DosRun install(const fs::path& from, const std::map<std::string, std::string>& vars) {
  cdtest::DosChild child;
  child.file = cdtest::on_cd("INSTALAR", from).string();
  child.arg0 = child.file;  // as zumbel starts a program it names by its path
  child.cwd = from.string();
  child.vars = vars;
  return cdtest::dos_run(child);
}

TEST(DemoInstallers, InstallFromALowerCaseCopyOfTheCd) {
  for (const Installer& in : kInstallers) {
    cdtest::Scratch tmp;
    const fs::path from = lower_case_copy(in.dir, tmp.dir / "cd");
    fs::create_directories(tmp.dir / "C");
    const cdtest::DosRun r = install(from, {{"ZUMBEL_DRIVE_C", (tmp.dir / "C").string()},
                                            {"ZUMBEL_DRIVE_E", (tmp.dir / "cd").string()}});
    EXPECT_EQ(r.status, 0) << in.dir << ": " << r.out << r.err;
    const fs::path got = tmp.dir / "C" / in.name / in.name;
    EXPECT_TRUE(cdtest::executable(got)) << in.dir << ": " << r.out << r.err;
    EXPECT_EQ(cdtest::slurp(got.string()), cdtest::slurp((kCd / in.dir / in.name).string()));
    EXPECT_NE(r.out.find("Instalación terminada."), std::string::npos) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

// A directory of that name already on C:, spelt in lower case, is the one installed into.
TEST(DemoInstallers, InstallIntoTheDirectoryAlreadyOnCWhateverItsCase) {
  cdtest::Scratch tmp;
  const Installer& in = kInstallers[0];
  fs::create_directories(tmp.dir / "C/tresraya");
  cdtest::write(tmp / "C/tresraya/tresraya", "una versión vieja");
  const cdtest::DosRun r = install(kCd / in.dir, {{"ZUMBEL_DRIVE_C", (tmp.dir / "C").string()}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(fs::exists(tmp.dir / "C/TRESRAYA"));
  EXPECT_EQ(cdtest::slurp(tmp / "C/tresraya/tresraya"),
            cdtest::slurp((kCd / in.dir / in.name).string()));
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir / "C/tresraya"), {}), 1);
}

// A failure is said on the screen, with nothing left half made, and stays there to be read:
// until a key on a terminal, for some seconds without a keyboard.
TEST(DemoInstallers, AFailureIsSaidAndStaysOnTheScreen) {
  struct Case {
    const char* what;
    const char* remove;  // from the copy of the CD
    const char* c_file;  // a file on C: in the way, or none
    bool c_drive;        // ZUMBEL_DRIVE_C given
    const char* says;
  } cases[] = {
      {"the program missing from the CD", "tresraya", nullptr, true,
       "No se ha podido instalar: falta el fichero TRESRAYA en el CD."},
      {"a file in the way on C:", nullptr, "TRESRAYA", true,
       "No se ha podido instalar: no se puede escribir en C:\\TRESRAYA."},
      {"no drive C:", nullptr, nullptr, false,
       "No se ha podido instalar: no se encuentra la unidad C:"},
  };
  for (const Case& k : cases) {
    cdtest::Scratch tmp;
    const fs::path from = lower_case_copy("JUEGOS/TRESRAYA", tmp.dir / "cd");
    if (k.remove) fs::remove(from / k.remove);
    fs::create_directories(tmp.dir / "C");
    if (k.c_file) cdtest::write(tmp / ("C/" + std::string(k.c_file)), "");
    std::map<std::string, std::string> vars;
    vars["ZUMBEL_DRIVE_C"] = k.c_drive ? (tmp.dir / "C").string() : "";
    const auto start = std::chrono::steady_clock::now();
    const cdtest::DosRun r = install(from, vars);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 1) << k.what << ": " << r.out;
    EXPECT_NE(r.out.find(k.says), std::string::npos) << k.what << ": " << r.out;
    EXPECT_NE(r.out.find(kPrompt), std::string::npos) << k.what;
    EXPECT_GE(took, std::chrono::seconds(4)) << k.what << ": gone before it could be read";
    if (!k.c_file) {
      EXPECT_TRUE(fs::is_empty(tmp.dir / "C")) << k.what << ": left something on C:";
    }

    Terminal t((from / "instalar").string(), from.string(), vars);
    EXPECT_TRUE(wait_for(t, kPrompt, true, 10000)) << k.what << ": " << t.output();
    pause_ms(300);
    EXPECT_TRUE(t.running()) << k.what << ": " << t.output();
    EXPECT_NE(t.output().find(k.says), std::string::npos) << k.what << ": " << t.output();
    t.type("x");
    EXPECT_EQ(t.wait_end(2000), 1) << k.what;
  }
}

}  // namespace
