// The modules' side of speech: the pieces a screen shows put together as one text, and Habla
// sending it to the synthesiser, or nothing when there is none.
#include <gtest/gtest.h>

#include "app/CD_VOZ.h"
#include "speech_recorder.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

TEST(Frase, PiecesAreJoinedByOneBlankAndTheirLayoutBlanksDropped) {
  struct Case {
    std::vector<const char*> pieces;
    std::string text;
  } cases[] = {
      {{"   ERROR ABRIENDO", "      FICHERO"}, "ERROR ABRIENDO FICHERO"},
      {{"  a  b\t c  ", "", "   ", "d"}, "a b c d"},
      {{"uno", "dos"}, "uno dos"},
      {{"", "  "}, ""},
  };
  for (const Case& c : cases) {
    Frase f;
    Frase_Nueva(&f);
    for (const char* p : c.pieces) Frase_Anade(&f, p);
    EXPECT_EQ(std::string(f.Texto), c.text);
    EXPECT_EQ(f.Largo, static_cast<int>(c.text.size()));
  }
}

TEST(Frase, ATextTooLongForItIsCutAtItsEnd) {
  Frase f;
  Frase_Nueva(&f);
  std::string linea(35, 'x');
  for (int i = 0; i < 100; ++i) Frase_Anade(&f, linea.c_str());
  EXPECT_EQ(f.Largo, static_cast<int>(sizeof f.Texto) - 1);
  EXPECT_EQ(std::string(f.Texto).size(), sizeof f.Texto - 1);
}

TEST(Habla, SaysTheTextOnlyWhenASynthesiserIsOnTheLine) {
  TempDir cd, work;
  std::string log = work / "spoken.log";
  pc::MachineConfig config;
  config.cd_dir = cd.path();
  config.speak_cmd = write_speech_recorder(work.path()) + " " + log + " 60";
  {
    Machine off(config);
    EXPECT_EQ(Voz_Presente(), 0);
    Habla("  no se oye  ");
  }
  config.speak = true;
  {
    Machine on(config);
    EXPECT_EQ(Voz_Presente(), 1);
    Habla("   ERROR ABRIENDO      FICHERO");
    wait_spoken(log, 1);
    Habla("");  // only stops it
    wait_spoken(log, 2);
    Habla("otra");
    wait_spoken(log, 3);
  }  // the end of the machine ends "otra"
  EXPECT_EQ(spoken_texts(log),
            (std::vector<std::string>{"said ERROR ABRIENDO FICHERO", "cut ERROR ABRIENDO FICHERO",
                                      "said otra", "cut otra"}));
}

}  // namespace
