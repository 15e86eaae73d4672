// Spoken output (--speak) of the real program, headless, through a recording speech command:
// the texts a walk through the browser and its dialogs speaks, in order, each cut by the next
// and its process ended; screens and console the same as without speech; a voice not there.
#include <gtest/gtest.h>

#include <cstring>

#include "../unit/speech_recorder.h"
#include "cd_tree.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

class Speech : public ::testing::Test {
 protected:
  TempDir cd, c, work;
  std::string log = work / "spoken.log";
  std::string recorder = write_speech_recorder(work.path());

  void SetUp() override {
    e2e::make_cd_tree(cd.path());
    std::vector<CD_FILE> records = numbered(12);
    CD_FILE& naves = records[2];
    std::memset(naves.Nombre, 0, sizeof naves.Nombre);
    std::strcpy(naves.Nombre, "Naves");
    std::strcpy(naves.Comentario[0], "  Un juego de naves");
    std::strcpy(naves.Comentario[2], "con tres   niveles.");
    std::strcpy(naves.Comentario[22], "Pulse F1 para ayuda.");
    std::strcpy(naves.Dir_P, "E:\\NAVES");
    std::strcpy(naves.N_Exe, "NAVES");
    naves.Typo.Ejecutable = 1;
    write_file(cd / "DATOS/CD_D01.dat", catalog(records));
    write_file(cd / "NAVES/NAVES.EXE", "MZ");
  }

  e2e::Run run(const std::string& script, std::vector<std::string> extra) {
    write_file(work / "s.script", script);
    std::vector<std::string> args = {"--headless",    "--cd",     cd.path(),         "--drive",
                                     "C=" + c.path(), "--script", work / "s.script", "-1",
                                     "-NO_SND"};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::run_zumbel(args);
  }
};

// The list moved, a row picked, the panel scrolled both ways, the run dialog opened and left,
// the options dialog and its printer message.
const char* kWalk =
    "key down\n"
    "key alt+f2\n"
    "key pgdn\n"
    "key pgup\n"
    "key alt+e\n"
    "key alt+c\n"
    "key alt+c\n"
    "key alt+m\n"
    "key esc\n"
    "key alt+a\n"
    "key alt+s\n";

TEST_F(Speech, EachTextIsSpokenInTurnAndCutByTheNextItsProcessEnded) {
  e2e::Run r = run(kWalk, {"--speak-cmd", recorder + " " + log + " 60"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> said = {
      "PROGRAMA 1",                                 // the list as it first shows, row 1
      "PROGRAMA 2",                                 // scrolled down: row 1 now holds record 2
      "Naves Un juego de naves con tres niveles.",  // row 2 picked: name and comment
      "Pulse F1 para ayuda.",                       // PgDn brings comment line 22 into view
      "Un juego de naves",                          // PgUp brings line 0 back
      "Ejecutar desde el CDROM",                    // the run dialog's title
      "Configurar",                                 // the options dialog
      "LA IMPRESORA NO ESTA LISTA < << OPERACION CANCELA >> >",
  };
  std::vector<std::string> expected;
  for (const std::string& s : said) {
    expected.push_back("said " + s);
    expected.push_back("cut " + s);  // by the next text; the last by the end of the program
  }
  EXPECT_EQ(spoken_texts(log), expected);
  for (const Spoken& s : read_spoken(log)) EXPECT_TRUE(process_gone(s.pid)) << s.text;
}

TEST_F(Speech, LeavesTheScreensAndTheConsoleAsTheyAreWithoutIt) {
  const std::string shots[] = {"list", "picked", "scrolled", "options"};
  auto script = [&](const std::string& dir) {
    return "screenshot " + dir + "/list.png\nkey alt+f2\nscreenshot " + dir +
           "/picked.png\nkey pgdn\nscreenshot " + dir + "/scrolled.png\nkey alt+c\nscreenshot " +
           dir + "/options.png\nkey alt+a\nkey alt+s\n";
  };
  std::filesystem::create_directories(work / "plain");
  std::filesystem::create_directories(work / "spoken");
  e2e::Run plain = run(script(work / "plain"), {});
  e2e::Run spoken = run(script(work / "spoken"), {"--speak-cmd", recorder + " " + log + " 0"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(spoken.status, 0) << spoken.err;
  EXPECT_EQ(spoken.out, plain.out);
  for (const std::string& s : shots) {
    std::string a = read_file(work / ("plain/" + s + ".png"));
    ASSERT_FALSE(a.empty()) << s;
    EXPECT_TRUE(a == read_file(work / ("spoken/" + s + ".png"))) << s;
  }
  EXPECT_FALSE(spoken_texts(log).empty());
}

TEST_F(Speech, AHopNamesTheButtonItLandsOnAsTheScreenWroteIt) {
  // From "    Salir" up and left, up onto the comment's arrow (no text on it: nothing said) and
  // back; into the options dialog, whose buttons are named by what it wrote on them.
  e2e::Run r =
      run("pad stick 100 100 120\n"
          "pad hop up\n"
          "pad hop left\n"
          "pad hop up\n"
          "pad hop right\n"
          "pad hop right\n"
          "pad a\n"
          "pad hop up\n"
          "pad hop left\n"
          "pad hop left\n"
          "pad hop up\n"
          "key alt+c\nkey alt+s\n",
          {"--speak-cmd", recorder + " " + log + " 0"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> said;
  for (const Spoken& s : read_spoken(log))
    if (s.what == "said") said.push_back(s.text);
  EXPECT_EQ(said, (std::vector<std::string>{"PROGRAMA 1",  // the list as it first shows
                                            "Configurar", "Instalar", "Instalar", "Configurar",
                                            "Configurar",  // the dialog's own title
                                            "Cancelar", "Salvar", "Anterior",
                                            "Imprimir icono actual sin incluir los comentarios."}));
}

TEST_F(Speech, AVoiceThatIsNotInstalledIsNamedOnceAndTheProgramGoesOn) {
  e2e::Run r = run(kWalk, {"--speak", "--speak-cmd", "zumbel-no-such-voice -v es"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "zumbel: speech command 'zumbel-no-such-voice' not found; nothing is spoken\n");
  EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
}

}  // namespace
