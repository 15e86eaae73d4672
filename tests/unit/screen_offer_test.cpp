// The buttons the screen offers, as the button toolkit tells the platform while it runs, read
// through the door; and a game controller's hops going between them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/devices/offer.h"
#include "platform/devices/synth/synth.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/host/door.h"
#include "platform/host/gamepad.h"
#include "platform/host/pc_keys.h"
#include "speech_recorder.h"
#include "ui_machine.h"

using namespace testing_support;

namespace {

// Two sequences of the test's own, in no layout of the program: a "main screen" of two buttons
// at the left edge, and a "dialog" of three buttons and a round one elsewhere.
const Make_Boton kSet[] = {
    {60, 0, 80, 20, 253, 255, 254, 2, 1, 0, 0x20},     // 1.1: Alt+D
    {300, 0, 330, 20, 253, 255, 254, 2, 1, 'Q', 0},    // 1.2: Q
    {60, 50, 80, 90, 253, 255, 254, 2, 1, 'A', 0},     // 2.1: A
    {60, 300, 80, 340, 253, 255, 254, 2, 2, 0, 0x2E},  // 2.2: Alt+C
    {300, 300, 330, 340, 253, 255, 254, 2, 1, 0, 0},   // 2.3: a click only
    {200, 500, -1, 12, 253, 255, 254, 2, 1, 0, 0x1F},  // 2.4: round, centre (500, 200)
};

class Offer : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<UiMachine>();
    graphics_on();
    fondo(7);
    PunteroRaton = 100;
    inicializa_raton_grafico(0, 0, 618, 460);
    n_Botones_Secuencia = static_cast<int16_t*>(farmalloc(2 * sizeof(int16_t)));
    Botones = static_cast<Make_Boton*>(farmalloc(sizeof kSet));
    n_Botones_Secuencia[0] = 2;
    n_Botones_Secuencia[1] = 4;
    std::memcpy(Botones, kSet, sizeof kSet);
    Secuencias = 1;
    memoria_asignada = 1;
  }
  uint64_t now_ms() const { return m->backend->now_us() / 1000; }
  // Runs fn 50 ms into the wait that follows, then ends that wait with a key no button has.
  void during_wait(std::function<void()> fn) {
    m->backend->at_ms(now_ms() + 50, [fn] {
      fn();
      pc::kbd_push(pc::key_word(pc::kScanZ, 'z'));
    });
  }
  std::unique_ptr<UiMachine> m;
};

std::string rects(const std::vector<pc::door::ScreenButton>& v) {
  std::string s;
  for (const auto& b : v)
    s += std::to_string(b.left) + "," + std::to_string(b.up) + "," + std::to_string(b.right) + "," +
         std::to_string(b.down) + " ";
  return s;
}

TEST_F(Offer, DrawingASequenceOrWaitingOverItOffersItsButtonsAnyOtherWaitNone) {
  EXPECT_TRUE(pc::door::screen_buttons().empty()) << "nothing offered at power-on";

  Imprime_Secuencia(2);
  auto b = pc::door::screen_buttons();
  // The round button by the square around it.
  EXPECT_EQ(rects(b), "50,60,90,80 300,60,340,80 300,300,340,330 488,188,512,212 ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].key_word, pc::key_for_char('A'));
  EXPECT_EQ(b[1].key_word, pc::key_word(0x2E, 0));
  EXPECT_EQ(b[2].key_word, 0);
  EXPECT_EQ(b[3].key_word, pc::key_word(0x1F, 0));

  // The wait over sequence 1 offers it, though sequence 2 was drawn last; the offer stands
  // once the wait is over, until the next.
  std::string seen;
  during_wait([&] { seen = rects(pc::door::screen_buttons()); });
  EXPECT_EQ(Comprueba_Secuencia(1), -2);
  getch();
  EXPECT_EQ(seen, "0,60,20,80 0,300,20,330 ");
  EXPECT_EQ(rects(pc::door::screen_buttons()), seen);

  // A wait for any key or click (a message, a picture) offers none, in either pointer mode.
  for (int mode : {100, 1}) {
    PunteroRaton = static_cast<uint8_t>(mode);
    seen = "not asked";
    during_wait([&] { seen = rects(pc::door::screen_buttons()); });
    Espera_Tecla_o_Raton();
    getch();
    EXPECT_EQ(seen, "") << mode;
  }
  PunteroRaton = 100;

  // A sequence the set does not hold, and the set freed: none.
  Imprime_Secuencia(2);
  Ofrece_Secuencia(3);
  EXPECT_TRUE(pc::door::screen_buttons().empty());
  Imprime_Secuencia(2);
  Libera_Memoria();
  EXPECT_TRUE(pc::door::screen_buttons().empty());
}

TEST_F(Offer, PadHopsGoBetweenTheButtonsTheDialogOffersAndAChoosesOne) {
  // The pointer on the dialog's first button; sequence 1's buttons lie to its left, but the
  // dialog is what the screen offers.
  Imprime_Secuencia(1);
  Imprime_Secuencia(2);
  pc::mouse_host_move(70, 70);
  host::Gamepad pad;
  std::vector<std::string> at;
  auto where = [&] {
    int x, y;
    pc::door::pointer_position(x, y);
    at.push_back(std::to_string(x) + " " + std::to_string(y));
  };
  const uint64_t t0 = now_ms() + 50;
  m->backend->at_ms(t0, [&] {
    const uint64_t us = t0 * 1000;
    for (auto [axis, v] : {std::pair{host::PadAxis::kRightX, -1.0f},  // left: nothing there
                           std::pair{host::PadAxis::kRightX, 1.0f},   // right: 2.2
                           std::pair{host::PadAxis::kRightY, 1.0f}})  // down: 2.3
    {
      pad.axis(0, axis, v, us);
      pad.axis(0, axis, 0, us + 1000);
      where();
    }
    pad.button(0, host::PadButton::kA, true, us + 2000);
  });
  m->backend->at_ms(t0 + 40, [&] { pad.button(0, host::PadButton::kA, false, (t0 + 40) * 1000); });
  EXPECT_EQ(Comprueba_Secuencia(2), 3);
  EXPECT_EQ(at, (std::vector<std::string>{"70 70", "320 70", "320 315"}));
}

TEST_F(Offer, ALabelIsWhatTheScreenWroteOnTheButtonLast) {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  setcolor(0);
  Imprime_Secuencia(1);
  outtextxy(2, 66, "Main");
  Imprime_Secuencia(2);
  outtextxy(55, 66, " Uno ");
  outtextxy(56, 67, " Uno ");  // its shadow
  outtextxy(57, 70, " _");     // the line under its hot key's letter
  outtextxy(305, 72, "todo");  // lower, though written first
  outtextxy(305, 62, "Abrir");
  outtextxy(305, 305, "viejo");
  setfillstyle(SOLID_FILL, 253);
  bar(301, 301, 339, 329);  // the face cleared
  outtextxy(305, 312, "nuevo");
  outtextxy(20, 200, "Fuera");  // on no button
  std::vector<std::string> labels;
  for (int i = 0; i < pc::offered_count(); ++i) labels.push_back(pc::offered_label(i));
  EXPECT_EQ(labels, (std::vector<std::string>{"Uno", "Abrir todo", "nuevo", ""}));
  // Back on the main screen, its label as the dialog found it.
  Ofrece_Secuencia(1);
  EXPECT_EQ(pc::offered_label(0), "Main");
  EXPECT_EQ(pc::offered_label(1), "");
}

TEST_F(Offer, AHopHasTheSynthesiserNameTheButtonItLandsOn) {
  TempDir work;
  const std::string log = work / "spoken.log";
  pc::synth_install(write_speech_recorder(work.path()) + " " + log + " 0", true);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  Imprime_Secuencia(2);
  outtextxy(55, 66, "Uno");
  outtextxy(305, 66, "Dos");
  outtextxy(305, 312, "Tres");
  pc::mouse_host_move(70, 70);
  host::Gamepad pad;
  const uint64_t t0 = now_ms() + 50;
  m->backend->at_ms(t0, [&] {
    const uint64_t us = t0 * 1000;
    for (auto [axis, v] : {std::pair{host::PadAxis::kRightX, 1.0f},   // 2.2
                           std::pair{host::PadAxis::kRightY, 1.0f},   // 2.3
                           std::pair{host::PadAxis::kRightX, 1.0f},   // the round one: no label
                           std::pair{host::PadAxis::kRightX, 1.0f}})  // nothing that way
    {
      pad.axis(0, axis, v, us);
      pad.axis(0, axis, 0, us + 1000);
    }
    pc::kbd_push(pc::key_word(pc::kScanZ, 'z'));
  });
  EXPECT_EQ(Comprueba_Secuencia(2), -2);
  getch();
  pc::synth_shutdown();
  std::vector<std::string> said;
  for (const Spoken& s : read_spoken(log))
    if (s.what == "said") said.push_back(s.text);
  EXPECT_EQ(said, (std::vector<std::string>{"Dos", "Tres"}));
}

}  // namespace
