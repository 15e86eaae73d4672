// The speech synthesiser on COM1 as the program meets it: INT 14h's status and send, the lines
// it speaks through the speech command (code page 850 turned into UTF-8, on the command's
// input), CAN cutting the utterance that runs and dropping what is held, and a command that
// cannot be found.
#include "platform/devices/synth/synth.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/bios/dos.h"
#include "platform/devices/serial.h"
#include "speech_recorder.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

class Synth : public ::testing::Test {
 protected:
  TempDir cd, work;
  std::string console;
  std::string log = work / "spoken.log";
  std::string recorder = write_speech_recorder(work.path());
  void boot(bool speak, const std::string& command) {
    pc::MachineConfig config;
    config.cd_dir = cd.path();
    config.start_dir = cd.path();
    config.speak = speak;
    config.speak_cmd = command;
    pc::machine_boot(config, std::make_unique<RecordingBackend>(&console));
  }
  void TearDown() override { pc::machine_shutdown(); }
};

REGS com1(uint8_t ah, uint8_t al = 0, uint16_t dx = 0) {
  REGS r{};
  r.h.ah = ah;
  r.h.al = al;
  r.x.dx = dx;
  int86(0x14, &r, &r);
  return r;
}

void send(const std::string& bytes) {
  for (char ch : bytes) com1(pc::kComSend, static_cast<uint8_t>(ch));
}

constexpr uint8_t kReady = pc::kMsrClearToSend | pc::kMsrDataSetReady;

TEST_F(Synth, WithoutSpeechNothingIsOnTheLineAndASendTimesOut) {
  boot(false, recorder + " " + log + " 0");
  REGS r = com1(pc::kComStatus);
  EXPECT_EQ(r.h.al & kReady, 0);
  EXPECT_EQ(com1(pc::kComSend, 'a').h.ah & pc::kLsrTimeOut, pc::kLsrTimeOut);
  send("hola\r");
  pc::machine_shutdown();
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(Synth, ReadyOnComOneOnlyAndEachLineIsSpokenInUtf8InOrder) {
  boot(true, recorder + " " + log + " 0");
  EXPECT_EQ(com1(pc::kComStatus).h.al & kReady, kReady);
  EXPECT_EQ(com1(pc::kComStatus, 0, 1).h.al & kReady, 0) << "COM2 has nothing";
  EXPECT_EQ(com1(pc::kComSend, 'x').h.ah & pc::kLsrTimeOut, 0);
  com1(pc::kComSend, pc::kSynthFlush);  // the 'x' is dropped
  // Two lines without a cut between them: the second waits for the first to end. A text
  // beginning with '-' is text, not an option of the command; control bytes are ignored.
  send("Configuraci\xA2n\r-NO\x07 SE\n\r\r");
  auto s = wait_spoken(log, 2);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].what + " " + s[0].text, "said Configuración");
  EXPECT_EQ(s[1].what + " " + s[1].text, "said -NO SE");
}

TEST_F(Synth, CanEndsTheRunningUtteranceAndDropsTheLineHeldWithoutWaitingForIt) {
  boot(true, recorder + " " + log + " 60");
  auto t0 = std::chrono::steady_clock::now();
  send("uno\r");
  ASSERT_EQ(wait_spoken(log, 1).size(), 1u);
  send("dos");
  send("\x18tres\r");
  auto s = wait_spoken(log, 3);
  // The program went on at once: it did not wait for the minute "uno" speaks.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(spoken_texts(log), (std::vector<std::string>{"said uno", "cut uno", "said tres"}));
  EXPECT_EQ(s[0].pid, s[1].pid);
  EXPECT_TRUE(process_gone(s[0].pid));
  // The end of the machine ends what is being spoken.
  pc::machine_shutdown();
  EXPECT_TRUE(process_gone(s[2].pid));
}

TEST_F(Synth, AnUtteranceThatIgnoresSigtermIsKilled) {
  boot(true, recorder + " " + log + " 60 deaf");
  send("uno\r");
  auto s = wait_spoken(log, 1);
  ASSERT_EQ(s.size(), 1u);
  send("\x18");
  EXPECT_TRUE(process_gone(s[0].pid));
}

TEST_F(Synth, ACommandThatIsNotThereIsNamedOnceAndTheLineStaysEmpty) {
  testing::internal::CaptureStderr();
  boot(true, "zumbel-no-such-voice -v es");
  send("hola\r");
  REGS r = com1(pc::kComStatus);
  pc::machine_shutdown();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "zumbel: speech command 'zumbel-no-such-voice' not found; nothing is spoken\n");
  EXPECT_EQ(r.h.al & kReady, 0);
}

}  // namespace
